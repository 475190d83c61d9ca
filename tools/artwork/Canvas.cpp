/*
 * Wraps a memory DC with a 32-bit top-down DIB section selected into it, so GDI draws straight
 * into pixels the program can read. Each shape call selects its own pen, brush or font only for
 * that call. The writers read the pixels back through pixel() and lay them out as BMP, icon or
 * cursor bytes, little-endian.
 */
#include "Canvas.h"

#include <cstdio>
#include <cstring>
#include <fstream>

namespace artwork {

namespace {

// A 32-bit top-down DIB section of the canvas's size, its pixels readable in memory.
HBITMAP createPixelBitmap(HDC dc, int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes row 0 the top one, matching the index y * width + x in pixel().
    info.bmiHeader.biHeight = -height; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    return CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

} // namespace

// Members are made in declaration order: the DC exists before the bitmap, and the bitmap before it
// is selected into the DC. GetObject then yields the address of the bits.
Canvas::Canvas(int width, int height, COLORREF background)
    : width_(width), height_(height), dc_(nullptr), bitmap_(createPixelBitmap(dc_.get(), width, height)),
      selected_(dc_.get(), bitmap_.get())
{
    DIBSECTION section{};
    GetObject(bitmap_.get(), sizeof section, &section);
    pixels_ = static_cast<unsigned*>(section.dsBm.bmBits);
    fillRect(0, 0, width, height, background);
}

unsigned Canvas::pixel(int x, int y) const
{
    // GDI may batch drawing calls; flushing lands pending drawing in the pixels before they are
    // read. The index is not bounds-checked, so x and y must lie inside the canvas.
    GdiFlush();
    return pixels_[y * width_ + x] & 0xFFFFFFu;
}

void Canvas::fillRect(int left, int top, int right, int bottom, COLORREF colour)
{
    // The brush is deleted when this scope ends, after FillRect, which leaves out the rectangle's
    // right column and bottom row.
    const ScopedBrush brush(CreateSolidBrush(colour));
    RECT rect{left, top, right, bottom};
    FillRect(dc_.get(), &rect, brush.get());
}

namespace {

// Selects a pen and a brush for one shape and restores the previous ones.
class ShapeStyle {
public:
    // Members are built as pen, brush, then their selections, and destroyed in reverse. The old
    // objects are therefore selected back before the new pen and brush are deleted. An unfilled
    // shape gets the stock hollow brush and leaves brush_ empty.
    ShapeStyle(HDC dc, COLORREF fill, COLORREF outline, int penWidth, bool filled)
        : pen_(CreatePen(PS_SOLID, penWidth, outline)), brush_(filled ? CreateSolidBrush(fill) : nullptr),
          penSelected_(dc, pen_.get()),
          brushSelected_(dc, filled ? static_cast<HGDIOBJ>(brush_.get()) : GetStockObject(NULL_BRUSH))
    {}

private:
    ScopedPen pen_;
    ScopedBrush brush_;
    ScopedSelection penSelected_;
    ScopedSelection brushSelected_;
};

} // namespace

void Canvas::ellipse(int left, int top, int right, int bottom, COLORREF fill, COLORREF outline, int penWidth)
{
    const ShapeStyle style(dc_.get(), fill, outline, penWidth, true);
    Ellipse(dc_.get(), left, top, right, bottom);
}

void Canvas::polygon(const std::vector<POINT>& points, COLORREF fill, COLORREF outline, int penWidth)
{
    const ShapeStyle style(dc_.get(), fill, outline, penWidth, true);
    Polygon(dc_.get(), points.data(), static_cast<int>(points.size()));
}

void Canvas::polyline(const std::vector<POINT>& points, COLORREF colour, int penWidth)
{
    const ShapeStyle style(dc_.get(), colour, colour, penWidth, false);
    Polyline(dc_.get(), points.data(), static_cast<int>(points.size()));
}

void Canvas::text(int x, int y, const std::string& text, int height, COLORREF colour, bool bold)
{
    const ScopedFont font(CreateFontA(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                                      ANTIALIASED_QUALITY, 0, "Arial"));
    // Declared after the font, so it is undone first and the font is never deleted while selected.
    // The background mode and text colour stay set on the DC after the call.
    const ScopedSelection selected(dc_.get(), font.get());
    SetBkMode(dc_.get(), TRANSPARENT);
    SetTextColor(dc_.get(), colour);
    TextOutA(dc_.get(), x, y, text.c_str(), static_cast<int>(text.size()));
}

void Canvas::verticalGradient(COLORREF top, COLORREF bottom)
{
    for (int y = 0; y < height_; ++y) {
        // Integer interpolation that reaches the bottom colour on the last row; a height of 1
        // divides by 1. With a height of 3, row 1 running from 0 to 200 gives 200 * 1 / 2 = 100.
        const auto mix = [&](int a, int b) { return a + (b - a) * y / (height_ > 1 ? height_ - 1 : 1); };
        fillRect(0, y, width_, y + 1,
                 RGB(mix(GetRValue(top), GetRValue(bottom)), mix(GetGValue(top), GetGValue(bottom)),
                     mix(GetBValue(top), GetBValue(bottom))));
    }
}

namespace {

void putU16(std::vector<unsigned char>& out, unsigned value)
{
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

void putU32(std::vector<unsigned char>& out, unsigned value)
{
    putU16(out, value & 0xFFFF);
    putU16(out, value >> 16);
}

bool writeFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

unsigned colourRef(unsigned pixel)
{
    // pixel() gives 0x00RRGGBB while RGB builds 0x00BBGGRR, so swapping red and blue lets a pixel
    // be compared with a COLORREF.
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

// One icon image: BITMAPINFOHEADER of double height, 32-bit XOR pixels bottom-up with alpha, then
// the 1-bit AND mask with rows padded to 4 bytes.
std::vector<unsigned char> iconImage(const Canvas& canvas, COLORREF transparent)
{
    std::vector<unsigned char> out;
    const int size = canvas.width();
    // The header's height counts both the colour image and the mask, hence twice the width; each
    // image is taken as square.
    putU32(out, 40);
    putU32(out, static_cast<unsigned>(size));
    putU32(out, static_cast<unsigned>(size * 2));
    putU16(out, 1);
    putU16(out, 32);
    putU32(out, BI_RGB);
    putU32(out, 0);
    for (int i = 0; i < 4; ++i)
        putU32(out, 0);
    for (int y = size - 1; y >= 0; --y)
        for (int x = 0; x < size; ++x) {
            const unsigned pixel = canvas.pixel(x, y);
            // Transparent pixels become fully transparent black, and every other pixel gets full
            // alpha.
            putU32(out, colourRef(pixel) == transparent ? 0u : (pixel | 0xFF000000u));
        }
    // Mask rows hold one bit per pixel, padded to 32 bits: 16 pixels take 4 bytes, 48 take 8. A
    // set bit, high bit first, marks a transparent pixel.
    const int rowBytes = ((size + 31) / 32) * 4;
    for (int y = size - 1; y >= 0; --y) {
        std::vector<unsigned char> row(static_cast<size_t>(rowBytes), 0);
        for (int x = 0; x < size; ++x)
            if (colourRef(canvas.pixel(x, y)) == transparent)
                row[static_cast<size_t>(x / 8)] |= static_cast<unsigned char>(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

bool writeIconFile(const std::string& path, const std::vector<const Canvas*>& images, COLORREF transparent,
                   unsigned type, int hotX, int hotY)
{
    std::vector<unsigned char> out;
    putU16(out, 0);
    putU16(out, type);
    putU16(out, static_cast<unsigned>(images.size()));
    std::vector<std::vector<unsigned char>> bodies;
    for (const Canvas* image : images)
        bodies.push_back(iconImage(*image, transparent));
    // The six-byte header and a 16-byte entry per image come before the first image, so with two
    // images the first starts at byte 38.
    unsigned offset = 6 + 16 * static_cast<unsigned>(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        // Width and height get a byte each, so 256 wraps to 0, which the format reads as 256. The
        // colour count and a reserved byte follow, both 0.
        out.push_back(static_cast<unsigned char>(images[i]->width()));
        out.push_back(static_cast<unsigned char>(images[i]->height()));
        out.push_back(0);
        out.push_back(0);
        // Icons give planes and bits per pixel here, cursors the hot spot.
        putU16(out, type == 1 ? 1u : static_cast<unsigned>(hotX));
        putU16(out, type == 1 ? 32u : static_cast<unsigned>(hotY));
        // Each entry gives its image's size and offset, and the images follow in the entries'
        // order.
        putU32(out, static_cast<unsigned>(bodies[i].size()));
        putU32(out, offset);
        offset += static_cast<unsigned>(bodies[i].size());
    }
    for (const auto& body : bodies)
        out.insert(out.end(), body.begin(), body.end());
    return writeFile(path, out);
}

} // namespace

bool writeBmp(const std::string& path, const Canvas& canvas)
{
    // 24-bit rows are padded to 4 bytes: a width of 10 takes 30 bytes, padded to 32.
    const int rowBytes = (canvas.width() * 3 + 3) / 4 * 4;
    const unsigned pixelBytes = static_cast<unsigned>(rowBytes * canvas.height());
    std::vector<unsigned char> out;
    out.push_back('B');
    out.push_back('M');
    putU32(out, 54 + pixelBytes);
    putU32(out, 0);
    // The 14-byte file header and the 40-byte info header put the pixels at byte 54.
    putU32(out, 54);
    putU32(out, 40);
    putU32(out, static_cast<unsigned>(canvas.width()));
    putU32(out, static_cast<unsigned>(canvas.height()));
    putU16(out, 1);
    putU16(out, 24);
    putU32(out, BI_RGB);
    putU32(out, pixelBytes);
    for (int i = 0; i < 4; ++i)
        putU32(out, 0);
    // A positive height means bottom-up, so the last row is written first, each pixel as blue,
    // green, red.
    for (int y = canvas.height() - 1; y >= 0; --y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const unsigned pixel = canvas.pixel(x, y);
            out.push_back(static_cast<unsigned char>(pixel & 0xFF));
            out.push_back(static_cast<unsigned char>((pixel >> 8) & 0xFF));
            out.push_back(static_cast<unsigned char>((pixel >> 16) & 0xFF));
        }
        for (int pad = canvas.width() * 3; pad < rowBytes; ++pad)
            out.push_back(0);
    }
    return writeFile(path, out);
}

bool writeIcon(const std::string& path, const std::vector<const Canvas*>& images, COLORREF transparent)
{
    return writeIconFile(path, images, transparent, 1, 0, 0);
}

bool writeCursor(const std::string& path, const Canvas& image, COLORREF transparent, int hotX, int hotY)
{
    // Type 2 marks a cursor, whose entry carries the hot spot in place of planes and bit depth.
    return writeIconFile(path, {&image}, transparent, 2, hotX, hotY);
}

} // namespace artwork
