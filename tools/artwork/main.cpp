// Draws the program's icon, cursors, splash screen and bitmaps into the folder given as argument,
// where the resource script finds them.

#include "Drawings.h"

#include <cstdio>
#include <string>

using namespace artwork;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: artwork OUTPUT-FOLDER\n");
        return 2;
    }
    const std::string out = std::string(argv[1]) + "/";
    bool ok = true;

    Canvas icon32(32, 32, transparentKey);
    Canvas icon16(16, 16, transparentKey);
    drawAppIcon(icon32);
    drawAppIcon(icon16);
    ok &= writeIcon(out + "Plastiq.ico", {&icon32, &icon16}, transparentKey);

    Canvas move(32, 32, transparentKey);
    drawMoveCursor(move);
    ok &= writeCursor(out + "MovePoint.cur", move, transparentKey, 16, 16);
    Canvas place(32, 32, transparentKey);
    drawPlaceCursor(place);
    ok &= writeCursor(out + "PlacePoint.cur", place, transparentKey, 16, 16);
    Canvas rotate(32, 32, transparentKey);
    drawRotateCursor(rotate);
    ok &= writeCursor(out + "Rotate.cur", rotate, transparentKey, 16, 16);

    Canvas splash(480, 300, 0);
    drawSplash(splash);
    ok &= writeBmp(out + "Splash.bmp", splash);

    Canvas clear(16, 16, GetSysColor(COLOR_BTNFACE));
    drawClearButton(clear);
    ok &= writeBmp(out + "ClearButton.bmp", clear);
    Canvas browse(16, 16, GetSysColor(COLOR_BTNFACE));
    drawBrowseButton(browse);
    ok &= writeBmp(out + "BrowseButton.bmp", browse);

    const COLORREF paper = RGB(255, 255, 255);
    Canvas exampleFront(180, 240, paper);
    drawFrontHead(exampleFront);
    ok &= writeBmp(out + "ExampleFront.bmp", exampleFront);
    Canvas exampleLeft(180, 240, paper);
    drawProfileHead(exampleLeft, true);
    ok &= writeBmp(out + "ExampleLeft.bmp", exampleLeft);
    Canvas exampleRight(180, 240, paper);
    drawProfileHead(exampleRight, false);
    ok &= writeBmp(out + "ExampleRight.bmp", exampleRight);

    Canvas guideFront(293, 294, paper);
    drawFrontGuide(guideFront);
    ok &= writeBmp(out + "GuideFront.bmp", guideFront);
    Canvas guideLeft(204, 272, paper);
    drawProfileGuide(guideLeft, true);
    ok &= writeBmp(out + "GuideLeft.bmp", guideLeft);
    Canvas guideRight(204, 272, paper);
    drawProfileGuide(guideRight, false);
    ok &= writeBmp(out + "GuideRight.bmp", guideRight);

    return ok ? 0 : 1;
}
