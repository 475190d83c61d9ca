// Our own stand-in for the image-processing library behind the program's images:
// the image header record and the few calls the image layer makes. Everything here is
// pure C++ with no Windows headers, so it can be tested on its own.
#pragma once

#include <cstddef>
#include <cstdint>

// Depth codes of the header: bits per channel, bit 31 set for signed channels.
constexpr uint32_t kIplDepthSign = 0x80000000u;
constexpr int kIplDepth8u = 8;
constexpr int kIplDepth8s = static_cast<int>(kIplDepthSign | 8u);
constexpr int kIplDepth32f = 32;

constexpr int kIplDataOrderPixel = 0;
constexpr int kIplOriginTopLeft = 0;
constexpr int kIplAlign = 8;

// Error status values; 0 means the last call succeeded.
constexpr int kIplStatusOk = 0;
constexpr int kIplStatusBadArgument = -1;
constexpr int kIplStatusNoMemory = -2;
constexpr int kIplStatusBadDib = -3;

struct IplRoiRecord;
struct IplTileRecord;

// The image header. It holds pointers, so its size is whatever sizeof gives on the
// target (nSize records it); nothing may assume a 32-bit figure.
struct IplImage {
    int nSize;
    int ID;
    int nChannels;
    int alphaChannel;
    int depth;
    char colorModel[4];
    char channelSeq[4];
    int dataOrder;
    int origin;
    int align;
    int width;
    int height;
    IplRoiRecord* roi;
    IplImage* maskROI;
    void* imageId;
    IplTileRecord* tileInfo;
    int imageSize;
    char* imageData;
    int widthStep;
    char* imageDataOrigin;
};

// Status of the calling thread's last call.
int iplErrorStatus();

// Reports a failure; returns non-zero when the caller shall raise its own internal error:
// for misuse, not when the thread's last call ran out of memory.
int iplReportError(int status, const char* function, const char* context, const char* file, int line);

// Bytes of one pixel of the header's depth and channel count (0 for an unknown depth).
size_t iplPixelBytes(const IplImage& header);

// Allocates the pixels of a header whose traits, width and height are set. Sets
// widthStep (a multiple of 8), imageSize, imageData and imageDataOrigin.
void iplAllocateImage(IplImage* header, int fill, int fillValue);
void iplAllocateImageFP(IplImage* header, int fill, float fillValue);

// Frees the pixels and clears imageData and imageDataOrigin.
void iplReleasePixels(IplImage* header);

// Copies every pixel between two allocated headers of equal size and type.
void iplCopy(const IplImage* source, IplImage* target);

// Converts a packed device-independent bitmap of dibLength bytes into an allocated
// 8-bit image of its size (top row first). Uncompressed 1, 4, 8, 24 and 32 bits per
// pixel; the DIB is checked against dibLength before any byte is read.
void iplConvertFromDIB(const void* dib, size_t dibLength, IplImage* image);

// Writes the pixel bits of an 8-bit image behind the header (and palette) of a DIB of
// dibLength bytes whose 40-byte header the caller filled (8, 24 or 32 bits per pixel).
void iplConvertToDIB(const IplImage* image, void* dib, size_t dibLength, int dither, int paletteConversion);

// Converts a single-channel image into a grey 8-bit image of equal size.
void iplConvert(const IplImage* source, IplImage* target);

// The allocator whose buffers the program hands around as raw bytes.
void* iplMalloc(size_t bytes);
void iplFree(void* buffer);

// Width and rows of a packed DIB that iplConvertFromDIB accepts; false for any other.
bool iplDibDimensions(const void* dib, size_t dibLength, int* width, int* height);
