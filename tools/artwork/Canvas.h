#pragma once
// A GDI drawing surface of 32-bit pixels and the writers of the pictures drawn on it.

#include "platform/win/ScopedDc.h"
#include "platform/win/ScopedGdiObject.h"
#include "platform/win/ScopedSelection.h"

#include <windows.h>

#include <string>
#include <vector>

namespace artwork {

class Canvas {
public:
    Canvas(int width, int height, COLORREF background);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return dc_.get(); }
    int width() const { return width_; }
    int height() const { return height_; }
    // Pixel (x, y) from the top as 0x00RRGGBB.
    unsigned pixel(int x, int y) const;

    void fillRect(int left, int top, int right, int bottom, COLORREF colour);
    void ellipse(int left, int top, int right, int bottom, COLORREF fill, COLORREF outline, int penWidth);
    void polygon(const std::vector<POINT>& points, COLORREF fill, COLORREF outline, int penWidth);
    void polyline(const std::vector<POINT>& points, COLORREF colour, int penWidth);
    void text(int x, int y, const std::string& text, int height, COLORREF colour, bool bold);
    void verticalGradient(COLORREF top, COLORREF bottom);

private:
    int width_;
    int height_;
    // Declared in the order of making: the bitmap is deselected before it is deleted, and the DC
    // goes last.
    ScopedMemoryDc dc_;
    ScopedBitmap bitmap_;
    ScopedSelection selected_;
    unsigned* pixels_ = nullptr;
};

// 24-bit bottom-up BMP.
bool writeBmp(const std::string& path, const Canvas& canvas);
// Icon or cursor files of one or more square images; `transparent` pixels become the mask.
// A cursor has one image and its hot spot.
bool writeIcon(const std::string& path, const std::vector<const Canvas*>& images, COLORREF transparent);
bool writeCursor(const std::string& path, const Canvas& image, COLORREF transparent, int hotX, int hotY);

} // namespace artwork
