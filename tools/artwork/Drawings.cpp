/*
 * Draws the program's artwork on canvases: an app icon, a splash screen, front and profile heads,
 * two guide faces, two button glyphs and three cursors. frontFace and profileFace scale unit
 * coordinates to the canvas, while most other shapes use fixed pixel coordinates. Each picture
 * paints back to front, so later shapes cover earlier ones.
 */
#include "Drawings.h"

#include <cmath>
#include <string>
#include <vector>

namespace artwork {

namespace {

constexpr COLORREF skin = RGB(236, 196, 164);
constexpr COLORREF skinShade = RGB(196, 150, 120);
constexpr COLORREF hair = RGB(92, 60, 40);
constexpr COLORREF line = RGB(70, 45, 35);

// Coordinates of a unit drawing scaled into a w x h box.
POINT at(const Canvas& c, double x, double y)
{
    // Truncates toward zero; x and y run from 0 to 1 across the whole canvas.
    return POINT{static_cast<LONG>(x * c.width()), static_cast<LONG>(y * c.height())};
}

void frontFace(Canvas& c, double left, double top, double right, double bottom)
{
    // u and v run from 0 to 1 within a box given in canvas fractions. In drawAppIcon on a 32-pixel
    // canvas, X(0.5) is (0.22 + 0.5 * 0.56) * 32 = 16.
    const auto X = [&](double u) { return static_cast<int>((left + u * (right - left)) * c.width()); };
    const auto Y = [&](double v) { return static_cast<int>((top + v * (bottom - top)) * c.height()); };
    // Hair and ears go first so the face ellipse covers the hair's lower part and the ears' inner
    // edges; each eye's white comes before its iris.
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
    // Facing right mirrors every x about the canvas's centre.
    const auto P = [&](double x, double y) { return at(c, facingLeft ? x : 1.0 - x, y); };
    c.polygon({P(0.35, 0.08), P(0.62, 0.04), P(0.85, 0.12), P(0.92, 0.35), P(0.80, 0.36), P(0.45, 0.2)}, hair, hair, 1);
    c.polygon({P(0.45, 0.12), P(0.80, 0.14), P(0.88, 0.35), P(0.86, 0.62), P(0.75, 0.85), P(0.62, 0.95), P(0.40, 0.92),
               P(0.34, 0.78), P(0.30, 0.72), P(0.33, 0.68), P(0.31, 0.62), P(0.34, 0.58), P(0.22, 0.52), P(0.30, 0.42),
               P(0.32, 0.32), P(0.36, 0.22)},
              skin, line, 1);
    // The ear's size is fixed at 20 by 32 pixels, whatever the canvas's size.
    c.ellipse(P(0.62, 0.38).x - 10, P(0.62, 0.38).y - 16, P(0.62, 0.38).x + 10, P(0.62, 0.38).y + 16, skinShade, line,
              1);
    const POINT eye = P(0.38, 0.40);
    c.ellipse(eye.x - 4, eye.y - 3, eye.x + 4, eye.y + 3, RGB(60, 90, 140), line, 1);
}

// A curve through the points (Catmull-Rom), `steps` segments between each two of them.
std::vector<POINT> smoothChain(const std::vector<POINT>& p, int steps)
{
    std::vector<POINT> out;
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        // The end points stand in for the missing neighbours, so the curve starts and ends on the
        // first and last points. p needs at least one point for back().
        const POINT& p0 = p[i == 0 ? 0 : i - 1];
        const POINT& p1 = p[i];
        const POINT& p2 = p[i + 1];
        const POINT& p3 = p[i + 2 < p.size() ? i + 2 : i + 1];
        for (int s = 0; s < steps; ++s) {
            const double t = double(s) / steps;
            const auto blend = [t](double a, double b, double c, double d) {
                // At t = 0 this gives b, so the curve passes through every given point. n points
                // give (n - 1) * steps + 1 outputs: 13 points at 6 steps give 73.
                return 0.5 * (2 * b + (c - a) * t + (2 * a - 5 * b + 4 * c - d) * t * t +
                              (3 * b - a - 3 * c + d) * t * t * t);
            };
            out.push_back(
                {LONG(std::lround(blend(p0.x, p1.x, p2.x, p3.x))), LONG(std::lround(blend(p0.y, p1.y, p2.y, p3.y)))});
        }
    }
    out.push_back(p.back());
    return out;
}

} // namespace

void drawAppIcon(Canvas& c)
{
    const int s = c.width();
    // The disc fills the whole canvas, and the face takes its middle 56 percent each way.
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
    // The text sits at fixed pixels, so the canvas must be large enough to hold it.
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
    // The features sit exactly under the wizard's 11 frontal points: eye centres, cheekbones,
    // nostrils, jaw and mouth corners, chin.
    const POINT eyeR{93, 63}, eyeL{205, 61}, cheekR{26, 100}, cheekL{270, 100}, nareR{116, 130}, nareL{182, 130};
    const POINT jawR{45, 185}, mouthR{108, 187}, mouthL{191, 187}, jawL{253, 185}, chin{150, 269};
    // The ears come before the outline so the face polygon covers their inner parts.
    c.ellipse(6, 72, 34, 136, skinShade, line, 1);
    c.ellipse(262, 72, 290, 136, skinShade, line, 1);
    // The first and last control points lie above the top edge, so the outline's top runs off the
    // canvas under the hair polygon.
    std::vector<POINT> outline = smoothChain({{40, -10},
                                              {30, 40},
                                              cheekR,
                                              {32, 145},
                                              jawR,
                                              {78, 236},
                                              chin,
                                              {222, 236},
                                              jawL,
                                              {266, 145},
                                              cheekL,
                                              {262, 40},
                                              {252, -10}},
                                             6);
    c.polygon(outline, skin, line, 1);
    c.polygon({{28, -2}, {264, -2}, {262, 30}, {236, 18}, {150, 12}, {60, 18}, {30, 30}}, hair, hair, 1);
    // Each eye gets a brow, white, iris and pupil, each drawn smaller than the last so all stay
    // visible.
    for (const POINT eye : {eyeR, eyeL}) {
        c.polyline({{eye.x - 24, eye.y - 20}, {eye.x, eye.y - 27}, {eye.x + 24, eye.y - 20}}, hair, 4);
        c.ellipse(eye.x - 21, eye.y - 9, eye.x + 22, eye.y + 10, RGB(255, 255, 255), line, 1);
        c.ellipse(eye.x - 8, eye.y - 8, eye.x + 9, eye.y + 9, RGB(60, 90, 140), RGB(60, 90, 140), 1);
        c.ellipse(eye.x - 3, eye.y - 3, eye.x + 4, eye.y + 4, RGB(10, 10, 20), RGB(10, 10, 20), 1);
    }
    c.polyline({{eyeR.x + 30, eyeR.y + 4}, {nareR.x - 2, nareR.y - 18}, {nareR.x - 8, nareR.y - 2}}, skinShade, 2);
    c.polyline({{eyeL.x - 30, eyeL.y + 6}, {nareL.x + 2, nareL.y - 18}, {nareL.x + 8, nareL.y - 2}}, skinShade, 2);
    c.polyline({{nareR.x - 8, nareR.y},
                {nareR.x, nareR.y + 8},
                {150, nareR.y + 12},
                {nareL.x, nareL.y + 8},
                {nareL.x + 8, nareL.y}},
               line, 1);
    for (const POINT nare : {nareR, nareL})
        c.ellipse(nare.x - 6, nare.y - 3, nare.x + 7, nare.y + 4, RGB(90, 50, 40), RGB(90, 50, 40), 1);
    const COLORREF lips = RGB(190, 90, 90);
    // The lips run through both mouth corners, and the line through (150, 189) marks their
    // parting.
    c.polygon({mouthR, {130, 176}, {150, 180}, {170, 176}, mouthL, {170, 200}, {150, 203}, {130, 200}}, lips, line, 1);
    c.polyline({mouthR, {150, 189}, mouthL}, line, 1);
}

void drawProfileGuide(Canvas& c, bool facingLeft)
{
    // The features sit exactly under the wizard's 9 profile points: the eye's outer corner, the
    // root and bridge of the nose, its tip and base, both lips, the chin and the top of the throat.
    static const POINT left[] = {{78, 55},  {129, 68}, {62, 80},  {37, 112}, {64, 131},
                                 {60, 158}, {65, 175}, {65, 221}, {127, 247}};
    static const POINT right[] = {{130, 45},  {76, 59},   {145, 72},  {170, 109}, {142, 127},
                                  {144, 158}, {137, 177}, {139, 221}, {70, 251}};
    const POINT* p = facingLeft ? left : right;
    const POINT sellion = p[0], eye = p[1], bridge = p[2], tip = p[3], base = p[4];
    const POINT upper = p[5], lower = p[6], chin = p[7], throat = p[8];
    // Offsets toward the back of the head.
    const int back = facingLeft ? 1 : -1;
    // b offsets a point toward the back of the head: dx is mirrored by the facing, dy is not.
    const auto b = [back](POINT q, int dx, int dy) { return POINT{q.x + back * dx, q.y + dy}; };
    // The parting sits midway between the lips, 6 pixels back. Facing left, (60, 158) and (65,
    // 175) give (62 + 6, 166).
    const POINT stomion{(upper.x + lower.x) / 2 + back * 6, (upper.y + lower.y) / 2};
    std::vector<POINT> front = smoothChain(
        {b(sellion, 22, -70), b(sellion, 4, -24), sellion, bridge, tip, b(tip, 8, 14), base, b(base, -2, 12), upper,
         stomion, lower, b(lower, 10, 16), b(chin, -4, -16), chin, b(chin, 18, 16), throat, b(throat, 6, 40)},
        6);
    // Two points 2 pixels beyond the back edge close the outline, so everything behind the profile
    // is skin.
    const int backEdge = facingLeft ? c.width() + 2 : -2;
    front.push_back({backEdge, c.height() + 2});
    front.push_back({backEdge, -2});
    c.polygon(front, skin, line, 1);
    c.polygon({b(sellion, 18, -75),
               {backEdge, -2},
               {backEdge, 170},
               b(eye, 58, 70),
               b(eye, 30, 16),
               b(eye, 8, -24),
               b(sellion, 12, -44)},
              hair, hair, 1);
    // The ear sits 42 pixels back and 42 down from the eye, 26 by 48 pixels.
    const POINT ear = b(eye, 42, 42);
    c.ellipse(ear.x - 13, ear.y - 24, ear.x + 13, ear.y + 24, skinShade, line, 1);
    c.polyline({b(sellion, 2, -14), b(eye, -8, -16), b(eye, 6, -12)}, hair, 4);
    c.polygon({eye, b(eye, -12, -7), b(eye, -24, -2), b(eye, -12, 4)}, RGB(255, 255, 255), line, 1);
    const POINT iris = b(eye, -16, -2);
    c.ellipse(iris.x - 3, iris.y - 4, iris.x + 4, iris.y + 4, RGB(60, 90, 140), RGB(60, 90, 140), 1);
    const POINT nostril = b(base, 12, -7);
    c.ellipse(nostril.x - 6, nostril.y - 3, nostril.x + 6, nostril.y + 3, RGB(90, 50, 40), RGB(90, 50, 40), 1);
    c.polyline({stomion, b(stomion, 14, 1)}, line, 1);
}

void drawClearButton(Canvas& c)
{
    // Two crossing strokes make an X within pixels 3 to 13.
    c.polyline({{3, 3}, {13, 13}}, RGB(200, 30, 30), 2);
    c.polyline({{13, 3}, {3, 13}}, RGB(200, 30, 30), 2);
}

void drawBrowseButton(Canvas& c)
{
    // The folder's back with its tab comes first, then the lighter front flap over it.
    c.polygon({{1, 4}, {6, 4}, {7, 5}, {14, 5}, {14, 13}, {1, 13}}, RGB(240, 200, 80), RGB(150, 110, 30), 1);
    c.polygon({{3, 7}, {15, 7}, {13, 13}, {1, 13}}, RGB(250, 220, 120), RGB(150, 110, 30), 1);
}

void drawMoveCursor(Canvas& c)
{
    const COLORREF black = RGB(0, 0, 0);
    const COLORREF white = RGB(255, 255, 255);
    // A four-headed arrow centred on (16, 16), white with a black edge.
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
    // A white 1-pixel ring drawn over the 3-pixel black one leaves a white ring edged with black,
    // and the inside is painted transparentKey.
    c.ellipse(6, 6, 27, 27, transparentKey, white, 1);
    c.polygon({{20, 1}, {30, 6}, {21, 12}}, white, black, 1);
}

void drawPlaceCursor(Canvas& c)
{
    const COLORREF black = RGB(0, 0, 0);
    // A hollow circle, with four lines from the edges that stop at 12 and resume at 21, leaving
    // the centre (16, 16) open.
    c.ellipse(10, 10, 23, 23, transparentKey, black, 1);
    c.polyline({{16, 0}, {16, 12}}, black, 1);
    c.polyline({{16, 21}, {16, 32}}, black, 1);
    c.polyline({{0, 16}, {12, 16}}, black, 1);
    c.polyline({{21, 16}, {32, 16}}, black, 1);
}

} // namespace artwork
