#pragma once
// The program's pictures, drawn with GDI in our own simple style.

#include "Canvas.h"

namespace artwork {

constexpr COLORREF transparentKey = RGB(255, 0, 255);

void drawAppIcon(Canvas& canvas);
void drawSplash(Canvas& canvas);
// A head seen from the front or in profile (looking left or right) inside the canvas.
void drawFrontHead(Canvas& canvas);
void drawProfileHead(Canvas& canvas, bool facingLeft);
// Faces whose features lie under the feature points the user places on each kind of photograph.
void drawFrontGuide(Canvas& canvas);
void drawProfileGuide(Canvas& canvas, bool facingLeft);
void drawClearButton(Canvas& canvas);
void drawBrowseButton(Canvas& canvas);
void drawMoveCursor(Canvas& canvas);
void drawPlaceCursor(Canvas& canvas);
void drawRotateCursor(Canvas& canvas);

} // namespace artwork
