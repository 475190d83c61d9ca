#pragma once
// The program's image: pixels of type T (grey bytes, RGBA bytes, floats or signed
// bytes) in a shared, copy-on-write holder (QimImgBaseC). Pixel (x, y) lies at
// pixels() + y x widthStep() + x x sizeof(T); row 0 is the top row and rows are padded
// to multiples of 8 bytes. An image without pixels is empty (allocated() false), even
// when its width and height are not 0.

#include "plastiq/image/QimImgBase.h"
#include "common/QimRgbaT.h"

template <typename T>
class QimImgT : public QimImgBaseC {
public:
    QimImgT();
    QimImgT(int width, int height);
    // Every channel byte (or float) set to fillValue, truncated for byte images.
    QimImgT(int width, int height, double fillValue);

    static const QimPixelTraits& traits();

    void allocate(int width, int height, bool allocatePixels, bool fill, double fillValue);
    // Allocates new pixels only when the size differs; the old pixels are not kept.
    void resize(int width, int height);

    const T* row(int y) const { return reinterpret_cast<const T*>(pixels() + size_t(y) * size_t(widthStep())); }
    T* writableRow(int y) { return reinterpret_cast<T*>(writablePixels() + size_t(y) * size_t(widthStep())); }
    const T& pixel(int x, int y) const { return row(y)[x]; }
    void setPixel(int x, int y, const T& value) { writableRow(y)[x] = value; }

    // An image of the same size with pixels of its own.
    QimImgT deepCopy() const;
    // A grey image of a single-channel image.
    QimImgT<unsigned char> toGrey() const;
    // Each pixel enlarged to a k x k block.
    QimImgT magnify(int k) const;

    bool fromDib(const void* dib, size_t dibLength) override;
    // A packed DIB allocated with std::malloc: grey images as 8 bits with a grey
    // palette, RGBA as 32 bits when the alpha channel matters (qimAlphaMatters), else
    // 24 bits; bottom row first. With `size` its byte count is stored; with
    // `fileHeader` the matching BMP file header. Fields left open are zero.
    void* toDib(uint32_t* size, QimBmpFileHeader* fileHeader) const override;

    // Prints the image's properties and opens the debug viewer on a copy of it.
    void show(int y, int x, bool wait) const;
};

using QimGreyImage = QimImgT<unsigned char>;
using QimRgbaImage = QimImgT<QimRgba8>;
using QimFloatImage = QimImgT<float>;
using QimSignedImage = QimImgT<signed char>;

// Whether an RGBA image's alpha channel carries information: some alpha differs from
// the first pixel's, or all are equal to a value that is neither 0 nor 255.
bool qimAlphaMatters(const QimRgbaImage& image);

// Element conversions between images of equal size; the target is written through
// writablePixels.
void qimConvert(const QimGreyImage& source, QimRgbaImage& target);
void qimConvert(const QimRgbaImage& source, QimGreyImage& target);
void qimConvert(const QimGreyImage& source, QimFloatImage& target);
void qimConvert(const QimFloatImage& source, QimGreyImage& target);
void qimConvert(const QimGreyImage& source, QimSignedImage& target);
void qimConvert(const QimSignedImage& source, QimGreyImage& target);

extern template class QimImgT<unsigned char>;
extern template class QimImgT<QimRgba8>;
extern template class QimImgT<float>;
extern template class QimImgT<signed char>;

// Whether an image of this size can be allocated by the image layer: both sides
// positive and every row (padded) times the height within the header's byte count.
bool qimSizeWithinLimits(int64_t width, int64_t height, int bytesPerPixel = 4);
