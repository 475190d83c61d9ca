/*
 * Holds the per-thread status that each call sets, and allocates, fills, copies and frees the
 * pixel block of IplImage headers with malloc and free. allocatePixelBlock pads every row to
 * kIplAlign bytes and records the sizes in the header. The two fill variants then write bytes or
 * floats across the whole block, padding included. iplReleasePixels frees imageDataOrigin, the
 * pointer the allocation recorded.
 */
#include "platform/ipl/ipl.h"
#include "platform/ipl/IplStatus.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace platform::detail {

namespace {
// Per thread: the debug viewer converts images on threads of its own.
thread_local int tStatus = kIplStatusOk;
} // namespace

void setIplStatus(int status)
{
    tStatus = status;
}

} // namespace platform::detail

using platform::detail::setIplStatus;

int iplErrorStatus()
{
    return platform::detail::tStatus;
}

// Running out of memory (the thread's last failure) is left to the caller, whose image
// then has no pixels; only misuse asks for the caller's internal-error report.
int iplReportError(int status, const char*, const char*, const char*, int)
{
    // The status is read before it is overwritten, so it describes the thread's previous call.
    const bool outOfMemory = iplErrorStatus() == kIplStatusNoMemory;
    setIplStatus(status);
    // A last status of NoMemory with a report of -1 yields 0. A last status of Ok with -1 yields
    // 1. A non-negative status always yields 0.
    return status < 0 && !outOfMemory ? 1 : 0;
}

size_t iplPixelBytes(const IplImage& header)
{
    // Clearing the sign bit maps both 8u and 8s to 8, and 32f to 32.
    const unsigned bits = static_cast<uint32_t>(header.depth) & ~kIplDepthSign;
    if ((bits != 8 && bits != 32) || header.nChannels < 1 || header.nChannels > 4)
        return 0;
    return size_t{bits / 8} * static_cast<size_t>(header.nChannels);
}

namespace {

// Sizes and allocates the pixel block; false (with the status set) when the header's
// size or type cannot be allocated.
bool allocatePixelBlock(IplImage* header)
{
    if (!header || header->width <= 0 || header->height <= 0 || iplPixelBytes(*header) == 0) {
        setIplStatus(kIplStatusBadArgument);
        return false;
    }
    // A width of 10 with 3 one-byte channels needs 30 bytes, padded to 32.
    const uint64_t rowBytes =
        (uint64_t(header->width) * iplPixelBytes(*header) + kIplAlign - 1) / kIplAlign * kIplAlign;
    const uint64_t total = rowBytes * uint64_t(header->height);
    // widthStep and imageSize are ints, so a block beyond INT_MAX is reported as out of memory.
    if (total > INT_MAX) {
        setIplStatus(kIplStatusNoMemory);
        return false;
    }
    auto* pixels = static_cast<char*>(std::malloc(static_cast<size_t>(total)));
    if (!pixels) {
        setIplStatus(kIplStatusNoMemory);
        return false;
    }
    // Pointers the header held before are overwritten, not freed.
    header->widthStep = static_cast<int>(rowBytes);
    header->imageSize = static_cast<int>(total);
    header->imageData = pixels;
    header->imageDataOrigin = pixels;
    setIplStatus(kIplStatusOk);
    return true;
}

} // namespace

void iplAllocateImage(IplImage* header, int fill, int fillValue)
{
    if (!allocatePixelBlock(header))
        return;
    if (fill)
        std::memset(header->imageData, static_cast<unsigned char>(fillValue), static_cast<size_t>(header->imageSize));
}

void iplAllocateImageFP(IplImage* header, int fill, float fillValue)
{
    if (!allocatePixelBlock(header))
        return;
    if (!fill)
        return;
    // Rows are multiples of 8 bytes, so imageSize divides evenly into floats.
    const size_t count = static_cast<size_t>(header->imageSize) / sizeof(float);
    auto* values = reinterpret_cast<float*>(header->imageData);
    for (size_t i = 0; i < count; ++i)
        values[i] = fillValue;
}

void iplReleasePixels(IplImage* header)
{
    // The status is Ok even for a null header.
    setIplStatus(kIplStatusOk);
    if (!header)
        return;
    std::free(header->imageDataOrigin);
    header->imageDataOrigin = nullptr;
    header->imageData = nullptr;
}

void iplCopy(const IplImage* source, IplImage* target)
{
    if (!source || !target || !source->imageData || !target->imageData || source->width != target->width ||
        source->height != target->height || source->depth != target->depth || source->nChannels != target->nChannels) {
        setIplStatus(kIplStatusBadArgument);
        return;
    }
    // Only the used bytes of each row are copied; padding is left alone, so headers with different
    // widthSteps still copy correctly.
    const size_t rowBytes = size_t(source->width) * iplPixelBytes(*source);
    for (int y = 0; y < source->height; ++y)
        std::memcpy(target->imageData + size_t(y) * target->widthStep,
                    source->imageData + size_t(y) * source->widthStep, rowBytes);
    setIplStatus(kIplStatusOk);
}

void* iplMalloc(size_t bytes)
{
    // A request for zero bytes becomes one byte, so success never returns the null that malloc(0)
    // may give.
    return std::malloc(bytes == 0 ? 1 : bytes);
}

void iplFree(void* buffer)
{
    std::free(buffer);
}
