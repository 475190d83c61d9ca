// Draws the program's icon, cursors, splash screen and bitmaps into the folder given as argument,
// where the resource script finds them.

#include "Drawings.h"

#include <cstdio>
#include <string>

using namespace artwork;

namespace {

using Drawing = void (*)(Canvas&);

// Cursors are 32 x 32 with the hot spot in the middle.
struct CursorPicture {
    // File name relative to the output folder; the folder prefix is added when the file is
    // written.
    const char* file;
    Drawing draw;
};

// One bitmap: the name of its file, its size in pixels, the colour the canvas is filled with
// before the drawing is painted over it, and that drawing.
struct BitmapPicture {
    const char* file;
    int width;
    int height;
    COLORREF background;
    Drawing draw;
};

} // namespace

int main(int argc, char** argv)
{
    // Exactly one argument is accepted; anything else prints the usage line and exits with 2,
    // which keeps it apart from the 1 returned when a file could not be written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: artwork OUTPUT-FOLDER\n");
        return 2;
    }
    // A slash is always appended, so each output path is built by plain concatenation, e.g. folder
    // + "/" + "Plastiq.ico".
    const std::string out = std::string(argv[1]) + "/";
    bool ok = true;

    // Both icon sizes start filled with the transparency key, so pixels the drawing leaves
    // untouched become the icon's transparent area.
    Canvas icon32(32, 32, transparentKey);
    Canvas icon16(16, 16, transparentKey);
    drawAppIcon(icon32);
    drawAppIcon(icon16);
    // ok is and-ed with each result, so one failed file makes the exit code 1 while every later
    // file is still attempted.
    ok &= writeIcon(out + "Plastiq.ico", {&icon32, &icon16}, transparentKey);

    const CursorPicture cursors[] = {
        {"MovePoint.cur", drawMoveCursor},
        {"PlacePoint.cur", drawPlaceCursor},
        {"Rotate.cur", drawRotateCursor},
    };
    for (const CursorPicture& cursor : cursors) {
        Canvas canvas(32, 32, transparentKey);
        cursor.draw(canvas);
        // The hot spot (16, 16) is the middle of the 32 x 32 cursor.
        ok &= writeCursor(out + cursor.file, canvas, transparentKey, 16, 16);
    }

    // The button bitmaps are filled with the system button-face colour as it is on the machine
    // running this tool.
    const COLORREF button = GetSysColor(COLOR_BTNFACE);
    const COLORREF paper = RGB(255, 255, 255);
    // The splash starts on background 0, which is black, before drawSplash paints it. The profile
    // entries wrap their call in lambdas because a Drawing takes only the canvas, and each lambda
    // supplies the facing direction.
    const BitmapPicture bitmaps[] = {
        {"Splash.bmp", 480, 300, 0, drawSplash},
        {"ClearButton.bmp", 16, 16, button, drawClearButton},
        {"BrowseButton.bmp", 16, 16, button, drawBrowseButton},
        {"ExampleFront.bmp", 180, 240, paper, drawFrontHead},
        {"ExampleLeft.bmp", 180, 240, paper, [](Canvas& canvas) { drawProfileHead(canvas, true); }},
        {"ExampleRight.bmp", 180, 240, paper, [](Canvas& canvas) { drawProfileHead(canvas, false); }},
        {"GuideFront.bmp", 293, 294, paper, drawFrontGuide},
        {"GuideLeft.bmp", 204, 272, paper, [](Canvas& canvas) { drawProfileGuide(canvas, true); }},
        {"GuideRight.bmp", 204, 272, paper, [](Canvas& canvas) { drawProfileGuide(canvas, false); }},
    };
    for (const BitmapPicture& bitmap : bitmaps) {
        Canvas canvas(bitmap.width, bitmap.height, bitmap.background);
        bitmap.draw(canvas);
        ok &= writeBmp(out + bitmap.file, canvas);
    }

    return ok ? 0 : 1;
}
