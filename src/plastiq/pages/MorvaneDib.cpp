/*
 * Holds and paints a packed DIB, and builds one from an RGBA image or a bitmap resource.
 * MorvaneDib owns one block freed with std::free; width, height and draw read its
 * BITMAPINFOHEADER, and bitsOf finds the pixels behind any colour table. morvaneDibOf returns a
 * new block for a holder to take; morvaneBitmapResource converts a resource to a 32-bit image.
 */
#include "plastiq/pages/MorvaneDib.h"

#include "plastiq/image/QimImgOps.h"
#include "platform/win/ScopedDc.h"
#include "platform/win/ScopedGdiObject.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

const BITMAPINFOHEADER& headerOf(const void* block)
{
    return *static_cast<const BITMAPINFOHEADER*>(block);
}

const void* bitsOf(const void* block)
{
    const BITMAPINFOHEADER& header = headerOf(block);
    // A bitmap of 8 bits or fewer with biClrUsed 0 has a full table: at 8 bits, 256 entries, so
    // the pixels start biSize + 1024 bytes in.
    size_t colours = header.biClrUsed;
    if (colours == 0 && header.biBitCount <= 8)
        colours = size_t(1) << header.biBitCount;
    // BI_BITFIELDS adds three colour masks before the pixels.
    size_t masks = header.biCompression == BI_BITFIELDS ? 3 : 0;
    return static_cast<const char*>(block) + header.biSize + (colours + masks) * sizeof(RGBQUAD);
}

} // namespace

void MorvaneDib::reset(void* block)
{
    std::free(block_);
    block_ = block;
}

int MorvaneDib::width() const
{
    return block_ == nullptr ? 0 : int(headerOf(block_).biWidth);
}

int MorvaneDib::height() const
{
    // A negative height marks rows stored top-down, so the size is its absolute value.
    return block_ == nullptr ? 0 : std::abs(int(headerOf(block_).biHeight));
}

void MorvaneDib::draw(HDC dc, int x, int y, int drawWidth, int drawHeight) const
{
    if (block_ == nullptr || drawWidth <= 0 || drawHeight <= 0)
        return;
    const int oldMode = SetStretchBltMode(dc, HALFTONE);
    // The brush origin is set after switching to HALFTONE, which GDI requires for that mode.
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchDIBits(dc, x, y, drawWidth, drawHeight, 0, 0, width(), height(), bitsOf(block_),
                  static_cast<const BITMAPINFO*>(block_), DIB_RGB_COLORS, SRCCOPY);
    SetStretchBltMode(dc, oldMode);
}

void* morvaneDibOf(const QimRgbaImage& image, int maxSide)
{
    if (image.width() <= 0 || image.height() <= 0)
        return nullptr;
    const int side = std::max(image.width(), image.height());
    if (maxSide <= 0 || side <= maxSide)
        return image.toDib(nullptr, nullptr);
    QimRgbaImage small;
    // Scales the longer side to maxSide: 1000x500 with maxSide 250 becomes 250x125; std::max keeps
    // a thin side from reaching 0.
    qimResizeArea(image, std::max(1, image.width() * maxSide / side), std::max(1, image.height() * maxSide / side),
                  small);
    return small.toDib(nullptr, nullptr);
}

QimRgbaImage morvaneBitmapResource(HINSTANCE instance, WORD id)
{
    QimRgbaImage image;
    const ScopedBitmap bitmap(
        static_cast<HBITMAP>(LoadImageA(instance, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    if (!bitmap)
        return image;
    BITMAP info{};
    GetObjectA(bitmap.get(), sizeof info, &info);
    // At 32 bits each row is a multiple of 4 bytes, so the rows need no padding.
    const size_t pixelBytes = size_t(info.bmWidth) * size_t(info.bmHeight) * 4;
    std::vector<unsigned char> block(sizeof(BITMAPINFOHEADER) + pixelBytes);
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(block.data());
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = info.bmWidth;
    // A positive height asks GetDIBits for bottom-up rows.
    header->biHeight = info.bmHeight;
    header->biPlanes = 1;
    header->biBitCount = 32;
    header->biCompression = BI_RGB;
    const int rows = GetDIBits(ScopedWindowDc::client(nullptr).get(), bitmap.get(), 0, UINT(info.bmHeight), header + 1,
                               reinterpret_cast<BITMAPINFO*>(header), DIB_RGB_COLORS);
    // A partial copy gives an empty image, as does a block that fromDib refuses.
    if (rows != info.bmHeight || !image.fromDib(block.data(), block.size()))
        return QimRgbaImage{};
    // The fourth byte of a 32-bit BI_RGB pixel carries no alpha, so alpha is set to 255
    // throughout.
    qimSetChannel(3, 255, image);
    return image;
}
