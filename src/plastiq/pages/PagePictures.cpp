#include "plastiq/pages/PagePictures.h"

#include "plastiq/image/QimImgOps.h"
#include "platform/win/ScopedDc.h"

namespace {

// The pixels of a packed DIB start after its header and colour table.
const void* dibPixels(const BITMAPINFOHEADER& header)
{
    size_t colours = header.biClrUsed;
    if (colours == 0 && header.biBitCount <= 8)
        colours = size_t{1} << header.biBitCount;
    return reinterpret_cast<const unsigned char*>(&header) + header.biSize + colours * sizeof(RGBQUAD);
}

} // namespace

SIZE morvaneFitPicture(int width, int height, int boxWidth, int boxHeight)
{
    SIZE fitted{boxWidth, boxHeight};
    if (width <= 0 || height <= 0)
        return fitted;
    // Compared as w x ph against pw x h, so no ratio is rounded.
    const long long wide = static_cast<long long>(width) * boxHeight;
    const long long tall = static_cast<long long>(boxWidth) * height;
    if (wide < tall)
        fitted.cx = static_cast<LONG>(static_cast<long long>(boxHeight) * width / height);
    else if (wide > tall)
        fitted.cy = static_cast<LONG>(static_cast<long long>(boxWidth) * height / width);
    return fitted;
}

QimRgbaImage morvaneShrunkPicture(const QimRgbaImage& image, int width, int height)
{
    QimRgbaImage opaque = image.deepCopy();
    qimSetChannel(3, 255, opaque);
    QimRgbaImage shrunk;
    const float right = static_cast<float>(image.width()) - 0.5f;
    const float bottom = static_cast<float>(image.height()) - 0.5f;
    qimResampleRegion(-0.5f, -0.5f, right, bottom, width, height, opaque, shrunk);
    return shrunk;
}

MorvanePackedDib morvanePackedDib(const QimRgbaImage& image)
{
    if (image.width() <= 0 || image.height() <= 0)
        return nullptr;
    return MorvanePackedDib(image.toDib(nullptr, nullptr));
}

HBITMAP morvaneDeviceBitmap(HWND window, const QimRgbaImage& image)
{
    const MorvanePackedDib dib = morvanePackedDib(image);
    if (!dib)
        return nullptr;
    const auto* header = static_cast<const BITMAPINFOHEADER*>(dib.get());
    const ScopedWindowDc dc = ScopedWindowDc::client(window);
    return CreateDIBitmap(dc.get(), header, CBM_INIT, dibPixels(*header), reinterpret_cast<const BITMAPINFO*>(header),
                          DIB_RGB_COLORS);
}

void morvaneStretchDib(HDC dc, const RECT& box, const MorvanePackedDib& dib)
{
    const auto* header = static_cast<const BITMAPINFOHEADER*>(dib.get());
    const int oldMode = SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchDIBits(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, 0, 0, header->biWidth,
                  std::abs(header->biHeight), dibPixels(*header), reinterpret_cast<const BITMAPINFO*>(header),
                  DIB_RGB_COLORS, SRCCOPY);
    SetStretchBltMode(dc, oldMode);
}
