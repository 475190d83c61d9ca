/*
 * Implements the reference-counted holder behind every image. Copies share one RcIplImageC and
 * raise its count, release deletes it at zero, and the holder's destructor frees its pixels.
 * Writers go through writablePixels or writableHeader, which clone a shared holder with its
 * pixels. allocate instead detaches without copying pixels, because it is about to replace them.
 * Pixel allocation and failure reporting go through the IPL library.
 */
#include "plastiq/image/QimImgBase.h"

#include "plastiq/util/InternalError.h"

#include <cstring>

namespace ids = internal_error_ids;

namespace {

// A copied header must not point at the region, mask, id or tile data that its source still owns.
void clearLinks(IplImage& header)
{
    header.roi = nullptr;
    header.maskROI = nullptr;
    header.imageId = nullptr;
    header.tileInfo = nullptr;
}

// Allocates pixels of the header's traits and size (step 3 of allocate).
void allocatePixelsOf(IplImage& header, bool fill, double fillValue)
{
    if (header.depth == kIplDepth32f)
        iplAllocateImageFP(&header, fill ? 1 : 0, fill ? static_cast<float>(fillValue) : 0.0f);
    else
        iplAllocateImage(&header, fill ? 1 : 0, fill ? static_cast<int>(fillValue) : 0);
}

void reportAllocationFailure()
{
    // Only a negative library status counts as failure. When the library's report call returns
    // nonzero, the failure is raised as an internal error.
    if (iplErrorStatus() < 0 && iplReportError(-1, "QimImgT", "Allocating image", "QimImg", 349) != 0)
        internalError(ids::imageAllocateFailed);
}

} // namespace

// IplImage{} zeroes the header, so a new holder has no pixels and starts with the count of 1 from
// its base.
QimImgBaseC::RcIplImageC::RcIplImageC() : IplImage{}
{}

QimImgBaseC::RcIplImageC::~RcIplImageC()
{
    iplReleasePixels(this);
}

QimImgBaseC::QimImgBaseC() : holder_(new RcIplImageC)
{}

QimImgBaseC::QimImgBaseC(const QimImgBaseC& other) : holder_(other.holder_)
{
    ++holder_->refCount;
}

QimImgBaseC& QimImgBaseC::operator=(const QimImgBaseC& other)
{
    // Without this test, self-assignment at a count of 1 would delete the holder in release and
    // then increment its freed count.
    if (holder_ == other.holder_)
        return *this;
    release();
    holder_ = other.holder_;
    ++holder_->refCount;
    return *this;
}

QimImgBaseC::~QimImgBaseC()
{
    release();
}

void QimImgBaseC::release()
{
    if (--holder_->refCount == 0)
        delete holder_;
}

bool QimImgBaseC::fromDib(const void*, size_t)
{
    return false;
}

void* QimImgBaseC::toDib(uint32_t*, QimBmpFileHeader*) const
{
    return nullptr;
}

// A private holder either way; its pixels are dropped, never copied.
void QimImgBaseC::detachForAllocate()
{
    // Sole owner: the holder is reused and only its pixels are freed. The checks require that it
    // carries no linked region, mask, id or tile data.
    if (holder_->refCount < 2) {
        internalCheck(holder_->roi == nullptr, ids::imageDetachRoi);
        internalCheck(holder_->maskROI == nullptr, ids::imageDetachMaskRoi);
        internalCheck(holder_->imageId == nullptr, ids::imageDetachImageId);
        internalCheck(holder_->tileInfo == nullptr, ids::imageDetachTileInfo);
        iplReleasePixels(holder_);
        return;
    }
    // Shared: this image leaves the old holder to its other owners and takes a header copy with no
    // links and no pixels.
    --holder_->refCount;
    auto* fresh = new RcIplImageC;
    static_cast<IplImage&>(*fresh) = static_cast<const IplImage&>(*holder_);
    clearLinks(*fresh);
    fresh->imageData = nullptr;
    fresh->imageDataOrigin = nullptr;
    holder_ = fresh;
}

void QimImgBaseC::allocate(const QimPixelTraits& traits, int width, int height, bool allocatePixels, bool fill,
                           double fillValue)
{
    detachForAllocate();
    IplImage& h = *holder_;
    // The header is reset to zeros, but its ID survives the reset.
    const int id = h.ID;
    h = IplImage{};
    h.ID = id;
    h.nSize = static_cast<int>(sizeof(IplImage));
    h.nChannels = traits.nChannels;
    h.alphaChannel = traits.alphaChannel;
    h.depth = traits.depth;
    std::memcpy(h.colorModel, traits.colorModel, 4);
    std::memcpy(h.channelSeq, traits.channelSeq, 4);
    h.dataOrder = kIplDataOrderPixel;
    h.origin = kIplOriginTopLeft;
    h.align = kIplAlign;
    h.width = width;
    h.height = height;
    // Without pixels, the header still records the traits and size, so width() and height() report
    // them while allocated() is false.
    if (!allocatePixels)
        return;
    const bool widthOk = internalCheck(width > 0, ids::imageAllocateWidth);
    const bool heightOk = internalCheck(height > 0, ids::imageAllocateHeight);
    if (!widthOk || !heightOk)
        return;
    allocatePixelsOf(h, fill, fillValue);
    reportAllocationFailure();
}

unsigned char* QimImgBaseC::writablePixels()
{
    if (holder_->refCount > 1) {
        const RcIplImageC& shared = *holder_;
        auto* copy = new RcIplImageC;
        static_cast<IplImage&>(*copy) = static_cast<const IplImage&>(shared);
        clearLinks(*copy);
        copy->imageData = nullptr;
        copy->imageDataOrigin = nullptr;
        // A shared holder without pixels yields a copy without pixels. A failed allocation leaves
        // imageData null, and the caller receives that null.
        if (shared.imageDataOrigin) {
            allocatePixelsOf(*copy, false, 0.0);
            reportAllocationFailure();
            if (copy->imageData)
                iplCopy(&shared, copy);
        }
        // This image drops its share only after copying, so the other owners keep the original
        // pixels.
        --holder_->refCount;
        holder_ = copy;
    }
    return reinterpret_cast<unsigned char*>(holder_->imageData);
}

void QimImgBaseC::copyPixels(const QimImgBaseC& source)
{
    const bool notEmpty = internalCheck(width() != 0 && height() != 0, ids::copyPixelsEmpty);
    const bool sameWidth = internalCheck(width() == source.width(), ids::copyPixelsWidth);
    const bool sameHeight = internalCheck(height() == source.height(), ids::copyPixelsHeight);
    // Past a failed check nothing is copied: the two blocks need not have one size.
    if (!notEmpty || !sameWidth || !sameHeight || !allocated() || !source.allocated() ||
        widthStep() != source.widthStep())
        return;
    // Making the pixels private first means other images sharing this holder keep their contents.
    // Equal widthSteps let one memcpy cover both blocks, row padding included.
    unsigned char* target = writablePixels();
    if (target)
        std::memcpy(target, source.pixels(), size_t(widthStep()) * size_t(height()));
}

IplImage& QimImgBaseC::writableHeader()
{
    // writablePixels runs first so that conversion calls writing into the header cannot change
    // other images sharing it.
    writablePixels();
    return *holder_;
}
