#include "Drawings.h"

#include <string>

namespace artwork {

namespace {

constexpr COLORREF skin = RGB(236, 196, 164);
constexpr COLORREF skinShade = RGB(196, 150, 120);
constexpr COLORREF hair = RGB(92, 60, 40);
constexpr COLORREF line = RGB(70, 45, 35);
constexpr COLORREF mark = RGB(220, 30, 30);

// Coordinates of a unit drawing scaled into a w x h box.
POINT at(const Canvas& c, double x, double y)
{
    return POINT{static_cast<LONG>(x * c.width()), static_cast<LONG>(y * c.height())};
}

void frontFace(Canvas& c, double left, double top, double right, double bottom)
{
    const auto X = [&](double u) { return static_cast<int>((left + u * (right - left)) * c.width()); };
    const auto Y = [&](double v) { return static_cast<int>((top + v * (bottom - top)) * c.height()); };
    c.ellipse(X(0.08), Y(0.0), X(0.92), Y(0.55), hair, hair, 1);
    c.ellipse(X(0.0), Y(0.30), X(0.12), Y(0.52), skinShade, line, 1);
    c.ellipse(X(0.88), Y(0.30), X(1.0), Y(0.52), skinShade, line, 1);
    c.ellipse(X(0.1), Y(0.1), X(0.9), Y(1.0), skin, line, 1);
    c.ellipse(X(0.26), Y(0.38), X(0.42), Y(0.46), RGB(255, 255, 255), line, 1);
    c.ellipse(X(0.58), Y(0.38), X(0.74), Y(0.46), RGB(255, 255, 255), line, 1);
    c.ellipse(X(0.31), Y(0.39), X(0.37), Y(0.45), RGB(60, 90, 140), RGB(60, 90, 140), 1);
    c.ellipse(X(0.63), Y(0.39), X(0.69), Y(0.45), RGB(60, 90, 140), RGB(60, 90, 140), 1);
    c.polyline({{X(0.5), Y(0.45)}, {X(0.45), Y(0.63)}, {X(0.55), Y(0.65)}}, line, 1);
    c.polyline({{X(0.36), Y(0.76)}, {X(0.5), Y(0.80)}, {X(0.64), Y(0.76)}}, RGB(170, 70, 70), 2);
}

void profileFace(Canvas& c, bool facingLeft)
{
    const auto P = [&](double x, double y) { return at(c, facingLeft ? x : 1.0 - x, y); };
    c.polygon({P(0.35, 0.08), P(0.62, 0.04), P(0.85, 0.12), P(0.92, 0.35), P(0.80, 0.36), P(0.45, 0.2)}, hair, hair, 1);
    c.polygon({P(0.45, 0.12), P(0.80, 0.14), P(0.88, 0.35), P(0.86, 0.62), P(0.75, 0.85), P(0.62, 0.95), P(0.40, 0.92),
               P(0.34, 0.78), P(0.30, 0.72), P(0.33, 0.68), P(0.31, 0.62), P(0.34, 0.58), P(0.22, 0.52), P(0.30, 0.42),
               P(0.32, 0.32), P(0.36, 0.22)},
              skin, line, 1);
    c.ellipse(P(0.62, 0.38).x - 10, P(0.62, 0.38).y - 16, P(0.62, 0.38).x + 10, P(0.62, 0.38).y + 16, skinShade, line,
              1);
    const POINT eye = P(0.38, 0.40);
    c.ellipse(eye.x - 4, eye.y - 3, eye.x + 4, eye.y + 3, RGB(60, 90, 140), line, 1);
}

void numberedMarks(Canvas& c, const POINT* points, int count)
{
    for (int i = 0; i < count; ++i) {
        const POINT p = points[i];
        c.ellipse(p.x - 4, p.y - 4, p.x + 5, p.y + 5, mark, RGB(255, 255, 255), 1);
        c.text(p.x + 6, p.y - 7, std::to_string(i + 1), 13, RGB(0, 0, 120), true);
    }
}

} // namespace

void drawAppIcon(Canvas& c)
{
    const int s = c.width();
    c.ellipse(0, 0, s, s, RGB(40, 90, 170), RGB(20, 50, 110), 1);
    frontFace(c, 0.22, 0.12, 0.78, 0.88);
}

void drawSplash(Canvas& c)
{
    c.verticalGradient(RGB(24, 48, 96), RGB(120, 160, 210));
    // A wire grid behind the head hints at the 3D model.
    for (int x = 0; x < c.width(); x += 20)
        c.polyline({{x, 0}, {x + 60, c.height()}}, RGB(70, 100, 150), 1);
    c.fillRect(0, c.height() - 70, c.width(), c.height(), RGB(16, 32, 64));
    frontFace(c, 0.06, 0.08, 0.36, 0.68);
    c.text(170, 50, "Morvane Plastiq", 40, RGB(255, 255, 255), true);
    c.text(172, 100, "Faces in three dimensions", 20, RGB(220, 230, 250), false);
    c.text(172, 130, "Version 3.5", 18, RGB(220, 230, 250), false);
    c.text(20, c.height() - 48, "Loading the face model...", 18, RGB(200, 210, 230), false);
}

void drawFrontHead(Canvas& c)
{
    frontFace(c, 0.1, 0.08, 0.9, 0.92);
}

void drawProfileHead(Canvas& c, bool facingLeft)
{
    profileFace(c, facingLeft);
}

void drawFrontGuide(Canvas& c)
{
    frontFace(c, 0.04, 0.0, 0.96, 1.0);
    static const POINT points[] = {{93, 63},  {205, 61},  {26, 100},  {270, 100}, {116, 130}, {182, 130},
                                   {45, 185}, {108, 187}, {191, 187}, {253, 185}, {150, 269}};
    numberedMarks(c, points, 11);
}

void drawProfileGuide(Canvas& c, bool facingLeft)
{
    profileFace(c, facingLeft);
    static const POINT left[] = {{78, 55},  {129, 68}, {62, 80},  {37, 112}, {64, 131},
                                 {60, 158}, {65, 175}, {65, 221}, {127, 247}};
    static const POINT right[] = {{130, 45},  {76, 59},   {145, 72},  {170, 109}, {142, 127},
                                  {144, 158}, {137, 177}, {139, 221}, {70, 251}};
    numberedMarks(c, facingLeft ? left : right, 9);
}

void drawClearButton(Canvas& c)
{
    c.polyline({{3, 3}, {13, 13}}, RGB(200, 30, 30), 2);
    c.polyline({{13, 3}, {3, 13}}, RGB(200, 30, 30), 2);
}

void drawBrowseButton(Canvas& c)
{
    c.polygon({{1, 4}, {6, 4}, {7, 5}, {14, 5}, {14, 13}, {1, 13}}, RGB(240, 200, 80), RGB(150, 110, 30), 1);
    c.polygon({{3, 7}, {15, 7}, {13, 13}, {1, 13}}, RGB(250, 220, 120), RGB(150, 110, 30), 1);
}

void drawMoveCursor(Canvas& c)
{
    const COLORREF black = RGB(0, 0, 0);
    const COLORREF white = RGB(255, 255, 255);
    c.polygon({{16, 1},  {21, 7},  {18, 7},  {18, 14}, {25, 14}, {25, 11}, {31, 16}, {25, 21},
               {25, 18}, {18, 18}, {18, 25}, {21, 25}, {16, 31}, {11, 25}, {14, 25}, {14, 18},
               {7, 18},  {7, 21},  {1, 16},  {7, 11},  {7, 14},  {14, 14}, {14, 7},  {11, 7}},
              white, black, 1);
}

void drawRotateCursor(Canvas& c)
{
    const COLORREF black = RGB(0, 0, 0);
    const COLORREF white = RGB(255, 255, 255);
    // A ring with an arrow head on its upper right: the view turns with the mouse.
    c.ellipse(5, 5, 28, 28, transparentKey, black, 3);
    c.ellipse(6, 6, 27, 27, transparentKey, white, 1);
    c.polygon({{20, 1}, {30, 6}, {21, 12}}, white, black, 1);
}

void drawPlaceCursor(Canvas& c)
{
    const COLORREF black = RGB(0, 0, 0);
    c.ellipse(10, 10, 23, 23, transparentKey, black, 1);
    c.polyline({{16, 0}, {16, 12}}, black, 1);
    c.polyline({{16, 21}, {16, 32}}, black, 1);
    c.polyline({{0, 16}, {12, 16}}, black, 1);
    c.polyline({{21, 16}, {32, 16}}, black, 1);
}

} // namespace artwork
