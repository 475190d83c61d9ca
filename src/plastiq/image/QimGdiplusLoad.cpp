/*
 * Loads pictures through GDI+. loadWithGdiplus first vets the size the file's header declares and
 * only then calls the decoder, which defaults to decodeWithGdiplus. The decoder starts GDI+ for
 * this one call, opens the bitmap, locks it as 32-bit ARGB, copies it row by row into a new RGBA
 * image and unlocks it. Two scope-bound classes tie GDI+ startup and bitmap disposal to scope. The
 * session is declared before the bitmap, so the bitmap is disposed before GDI+ shuts down.
 */
#include "plastiq/image/QimGdiplusLoad.h"

#include "plastiq/image/PictureDeclaredSize.h"

#include "common/LastError.h"

#include <string>

#include <windows.h>
#include <gdiplus.h>

namespace plastiq::image::detail {

namespace {

namespace gp = Gdiplus::DllExports;

// GDI+ runs for the duration of one load only, so no caller has to manage it.
class GdiplusSession {
public:
    GdiplusSession()
    {
        Gdiplus::GdiplusStartupInput input;
        // started_ records whether startup succeeded, so the destructor shuts down only a session
        // that began.
        started_ = Gdiplus::GdiplusStartup(&token_, &input, nullptr) == Gdiplus::Ok;
    }
    ~GdiplusSession()
    {
        if (started_)
            Gdiplus::GdiplusShutdown(token_);
    }
    GdiplusSession(const GdiplusSession&) = delete;
    GdiplusSession& operator=(const GdiplusSession&) = delete;
    bool started() const { return started_; }

private:
    ULONG_PTR token_ = 0;
    bool started_ = false;
};

class GdiplusBitmap {
public:
    explicit GdiplusBitmap(const std::wstring& path)
    {
        // A failed load leaves bitmap_ null, which get() reports and the destructor skips.
        if (gp::GdipCreateBitmapFromFile(path.c_str(), &bitmap_) != Gdiplus::Ok)
            bitmap_ = nullptr;
    }
    ~GdiplusBitmap()
    {
        if (bitmap_)
            gp::GdipDisposeImage(bitmap_);
    }
    GdiplusBitmap(const GdiplusBitmap&) = delete;
    GdiplusBitmap& operator=(const GdiplusBitmap&) = delete;
    Gdiplus::GpBitmap* get() const { return bitmap_; }

private:
    Gdiplus::GpBitmap* bitmap_ = nullptr;
};

// GDI+ hands out blue, green, red, alpha.
void copyArgbRows(const Gdiplus::BitmapData& locked, QimRgbaImage& image)
{
    const auto* base = static_cast<const unsigned char*>(locked.Scan0);
    // A negative stride marks a bottom-up layout. Its magnitude is used and rows are walked
    // backwards from Scan0. Dividing and multiplying by 4 rounds the stride down to whole pixels.
    const size_t stride = static_cast<size_t>(locked.Stride < 0 ? -locked.Stride : locked.Stride) / 4 * 4;
    for (int y = 0; y < image.height(); ++y) {
        const unsigned char* in = locked.Stride < 0 ? base - size_t(y) * stride : base + size_t(y) * stride;
        QimRgba8* out = image.writableRow(y);
        for (int x = 0; x < image.width(); ++x)
            out[x] = {in[4 * x + 2], in[4 * x + 1], in[4 * x], in[4 * x + 3]};
    }
}

} // namespace

bool loadWithGdiplus(const std::wstring& path, QimRgbaImage& image, PictureDecoder decode)
{
    const DeclaredPictureSize declared = readDeclaredPictureSize(path);
    // A recognised format whose header yields no size is refused as corrupt rather than decoded
    // blind. A format the header reader does not know carries no size and goes straight to the
    // decoder.
    if (declared.knownFormat && !declared.size) {
        lastErrorSet(LE_FILE_CORRUPT, "The picture's header does not give its size");
        return false;
    }
    if (declared.size && !qimSizeWithinLimits(declared.size->width, declared.size->height)) {
        lastErrorSet(LE_ERROR, "The picture is " + std::to_string(declared.size->width) + " x " +
                                   std::to_string(declared.size->height) + " pixels, more than can be held");
        return false;
    }
    // The decoder is a parameter, so any replacement runs behind the same size checks.
    return decode(path, image);
}

bool decodeWithGdiplus(const std::wstring& path, QimRgbaImage& image)
{
    GdiplusSession session;
    if (!session.started())
        return false;
    GdiplusBitmap bitmap(path);
    UINT width = 0;
    UINT height = 0;
    // The size is checked again on the opened bitmap, because formats the header reader did not
    // know reach here unchecked.
    if (!bitmap.get() || gp::GdipGetImageWidth(bitmap.get(), &width) != Gdiplus::Ok ||
        gp::GdipGetImageHeight(bitmap.get(), &height) != Gdiplus::Ok || !qimSizeWithinLimits(width, height))
        return false;

    const Gdiplus::GpRect whole(0, 0, static_cast<INT>(width), static_cast<INT>(height));
    Gdiplus::BitmapData locked{};
    if (gp::GdipBitmapLockBits(bitmap.get(), &whole, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &locked) !=
        Gdiplus::Ok)
        return false;
    QimRgbaImage loaded(static_cast<int>(width), static_cast<int>(height));
    // Pixels are copied only while the bits are locked. Allocation is tested again after
    // unlocking, so the lock is released on both paths.
    if (loaded.allocated())
        copyArgbRows(locked, loaded);
    gp::GdipBitmapUnlockBits(bitmap.get(), &locked);
    if (!loaded.allocated())
        return false;
    // The caller's image is replaced only on success, and it shares the new holder.
    image = loaded;
    return true;
}

} // namespace plastiq::image::detail
