/*
 * Fits a picture's shape inside a box, makes an opaque resampled copy of an RGBA image, and paints
 * an image into a bitmap compatible with a window's device context. The three are independent and
 * share no state.
 */
#include "plastiq/pages/PagePictures.h"

#include "plastiq/image/QimImgOps.h"
#include "plastiq/pages/MorvaneDib.h"
#include "platform/win/ScopedDc.h"
#include "platform/win/ScopedSelection.h"

// Keeps the box size on the side the picture fills and shrinks the other side. For example,
// 400x200 in a 100x100 box gives wide 40000 and tall 20000, so cy becomes 100*200/400 = 50, and
// the result is 100x50.
SIZE morvaneFitPicture(int width, int height, int boxWidth, int boxHeight)
{
    SIZE fitted{boxWidth, boxHeight};
    // A picture with no positive size gets the whole box.
    if (width <= 0 || height <= 0)
        return fitted;
    // Compared as w x ph against pw x h, so no ratio is rounded.
    const long long wide = static_cast<long long>(width) * boxHeight;
    const long long tall = static_cast<long long>(boxWidth) * height;
    // Equal products mean the shapes match, so the whole box is returned unchanged.
    if (wide < tall)
        fitted.cx = static_cast<LONG>(static_cast<long long>(boxHeight) * width / height);
    else if (wide > tall)
        fitted.cy = static_cast<LONG>(static_cast<long long>(boxWidth) * height / width);
    return fitted;
}

QimRgbaImage morvaneShrunkPicture(const QimRgbaImage& image, int width, int height)
{
    // Works on a deep copy so the caller's image keeps its own channel 3. Setting that channel to
    // 255 is what makes the result opaque.
    QimRgbaImage opaque = image.deepCopy();
    qimSetChannel(3, 255, opaque);
    QimRgbaImage shrunk;
    // The source region reaches half a pixel beyond the first and last pixel coordinates on each
    // side.
    const float right = static_cast<float>(image.width()) - 0.5f;
    const float bottom = static_cast<float>(image.height()) - 0.5f;
    qimResampleRegion(-0.5f, -0.5f, right, bottom, width, height, opaque, shrunk);
    return shrunk;
}

HBITMAP morvaneDeviceBitmap(HWND window, const QimRgbaImage& image)
{
    const MorvaneDib dib(morvaneDibOf(image));
    if (dib.empty())
        return nullptr;
    const ScopedWindowDc dc = ScopedWindowDc::client(window);
    const ScopedMemoryDc memory(dc.get());
    // The bitmap is made on the window DC, because a bitmap compatible with a fresh memory DC
    // would be monochrome.
    HBITMAP bitmap = CreateCompatibleBitmap(dc.get(), dib.width(), dib.height());
    // When the memory DC could not be made, the bitmap is returned without being drawn into.
    if (bitmap == nullptr || !memory)
        return bitmap;
    // Locals are destroyed in reverse order, so this selection ends before the memory and window
    // DCs are released.
    const ScopedSelection drawnInto(memory.get(), bitmap);
    dib.draw(memory.get(), 0, 0, dib.width(), dib.height());
    return bitmap;
}
