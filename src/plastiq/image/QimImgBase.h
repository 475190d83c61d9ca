#pragma once
// The untyped part of the program's images: a pointer to a reference-counted holder of
// an image header and its pixels. Copies share the holder; every writer of pixels first
// calls writablePixels, which gives the image a private copy when the holder is shared
// (copy on write). The count is a plain integer: an image and its copies stay on one
// thread at a time.

#include "platform/ipl/ipl.h"

#include <array>
#include <cstddef>
#include <cstdint>

class QutRefCountedC {
public:
    QutRefCountedC() = default;
    QutRefCountedC(const QutRefCountedC&) = delete;
    QutRefCountedC& operator=(const QutRefCountedC&) = delete;
    virtual ~QutRefCountedC() = default;

    int32_t refCount = 1;
};

// The 14-byte header of a BMP file, as toDib fills it.
using QimBmpFileHeader = std::array<uint8_t, 14>;

// What an image type writes into every header it allocates.
struct QimPixelTraits {
    int nChannels;
    int alphaChannel;
    int depth;
    char colorModel[4];
    char channelSeq[4];
};

class QimImgBaseC {
public:
    // The holder: owns its pixels, which it releases when the last image lets go.
    class RcIplImageC : public QutRefCountedC, public IplImage {
    public:
        RcIplImageC();
        ~RcIplImageC() override;
    };

    QimImgBaseC(const QimImgBaseC& other);
    QimImgBaseC& operator=(const QimImgBaseC& other);
    virtual ~QimImgBaseC();

    // Converts a packed DIB of dibLength bytes into this image.
    virtual bool fromDib(const void* dib, size_t dibLength);
    // A new packed DIB (free it with std::free), or null; see QimImgT.
    virtual void* toDib(uint32_t* size, QimBmpFileHeader* fileHeader) const;

    int width() const { return holder_->width; }
    int height() const { return holder_->height; }
    int widthStep() const { return holder_->widthStep; }
    bool allocated() const { return holder_->imageDataOrigin != nullptr; }
    const IplImage& header() const { return *holder_; }
    int32_t holderRefCount() const { return holder_->refCount; }
    bool sharesPixelsWith(const QimImgBaseC& other) const { return holder_ == other.holder_; }

    const unsigned char* pixels() const { return reinterpret_cast<const unsigned char*>(holder_->imageData); }
    // The pixels after making them private to this image.
    unsigned char* writablePixels();
    // Copies the pixels of a source of this image's pixel type and size.
    void copyPixels(const QimImgBaseC& source);
    // The header of this image's holder, made private first: for the conversion calls.
    IplImage& writableHeader();

protected:
    QimImgBaseC();
    void allocate(const QimPixelTraits& traits, int width, int height, bool allocatePixels, bool fill,
                  double fillValue);

private:
    void release();
    void detachForAllocate();

    RcIplImageC* holder_;
};
