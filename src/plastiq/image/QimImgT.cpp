/*
 * Implements the typed image template for grey, RGBA, float and signed pixels, the conversions
 * between those pixel types, and packing to and from DIBs. Each type's header traits come from
 * traitsOf and reach the base's allocate through every constructor and resize. DIB conversion
 * works natively on 8-bit unsigned images through the IPL library. Float and signed images pass
 * through a grey image on the way in and out. Member definitions live here, so the explicit
 * instantiations at the end fix which pixel types exist.
 */
#include "plastiq/image/QimImgT.h"

#include "plastiq/util/InternalError.h"
#include "plastiq/image/QimPixelLoops.h"

#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace ids = internal_error_ids;

namespace {

constexpr uint32_t kInfoHeaderBytes = 40;
constexpr uint32_t kGreyPaletteBytes = 256 * 4;
constexpr uint32_t kFileHeaderBytes = 14;

// Writes least significant byte first, as BMP headers require, whatever the host's byte order.
void storeLe16(uint8_t* at, uint32_t value)
{
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

void storeLe32(uint8_t* at, uint32_t value)
{
    storeLe16(at, value);
    storeLe16(at + 2, value >> 16);
}

// Rounded to the nearest integer; only the low 8 bits are kept, so 255.5 becomes 0.
unsigned char floatToGrey(float value)
{
    // NaN and values outside int range give 0 instead of an undefined conversion.
    const double rounded = double(value) + 0.5;
    if (!(rounded > -2147483648.0 && rounded < 2147483648.0))
        return 0;
    return static_cast<unsigned char>(static_cast<int>(rounded));
}

// Weighted sum in extended precision, R and G terms first, then rounded via float.
unsigned char rgbaToGrey(const QimRgba8& p)
{
    // Example: white 255, 255, 255 sums to 255 and stays 255. Pure green 255 gives 182.325, which
    // becomes 182 after adding 0.5 and truncating.
    const long double sum = static_cast<long double>(0.213) * p.r + static_cast<long double>(0.715) * p.g +
                            static_cast<long double>(0.072) * p.b;
    return static_cast<unsigned char>(static_cast<int>(static_cast<float>(sum) + 0.5));
}

// Runs the shared checks of qimConvert, then applies `convert` pixel by pixel.
template <typename S, typename D, typename F>
void convertPixels(const QimImgT<S>& source, QimImgT<D>& target, F convert)
{
    if (!plastiq::image::detail::checkImagePair(
            source, target,
            {ids::convertSourceNotAllocated, ids::convertTargetNotAllocated, ids::convertWidth, ids::convertHeight}))
        return;
    // The conversion runs only after both images pass the checks under the convert ids.
    plastiq::image::detail::zipPixels(source, target, [&convert](const S& in, D& out) { out = convert(in); });
}

template <typename T>
constexpr QimPixelTraits traitsOf()
{
    // RGBA images keep four channels with alpha as channel 4. Every other type is one grey channel
    // and differs only in depth.
    if constexpr (std::is_same_v<T, QimRgba8>)
        return {4, 4, kIplDepth8u, {'R', 'G', 'B', 'A'}, {'R', 'G', 'B', 'A'}};
    else if constexpr (std::is_same_v<T, float>)
        return {1, 0, kIplDepth32f, {'G', 'R', 'A', 'Y'}, {'G', 0, 0, 0}};
    else if constexpr (std::is_same_v<T, signed char>)
        return {1, 0, kIplDepth8s, {'G', 'R', 'A', 'Y'}, {'G', 0, 0, 0}};
    else
        return {1, 0, kIplDepth8u, {'G', 'R', 'A', 'Y'}, {'G', 0, 0, 0}};
}

void writeInfoHeader(uint8_t* dib, int width, int height, uint32_t bitCount, uint32_t coloursUsed)
{
    // Only size, dimensions, planes, bit count and colours used are written. Compression and the
    // remaining fields stay 0 from calloc, which marks the DIB as uncompressed.
    storeLe32(dib, kInfoHeaderBytes);
    storeLe32(dib + 4, static_cast<uint32_t>(width));
    storeLe32(dib + 8, static_cast<uint32_t>(height));
    storeLe16(dib + 12, 1);
    storeLe16(dib + 14, bitCount);
    storeLe32(dib + 32, coloursUsed);
}

void writeFileHeader(QimBmpFileHeader& header, uint32_t dibSize, bool grey)
{
    header.fill(0);
    header[0] = 'B';
    header[1] = 'M';
    // The file size adds the 14-byte file header to the DIB. The pixel offset skips the info
    // header and, for grey images, the 256-entry palette.
    storeLe32(&header[2], dibSize + kFileHeaderBytes);
    storeLe32(&header[10], kFileHeaderBytes + kInfoHeaderBytes + (grey ? kGreyPaletteBytes : 0));
}

} // namespace

template <typename T>
const QimPixelTraits& QimImgT<T>::traits()
{
    // Built once per type on first use and shared by all images of that type.
    static const QimPixelTraits value = traitsOf<T>();
    return value;
}

template <typename T>
QimImgT<T>::QimImgT()
{
    // Gives a 0 x 0 header without pixels, for which allocated() is false.
    allocate(0, 0, false, false, 0.0);
}

template <typename T>
QimImgT<T>::QimImgT(int width, int height)
{
    allocate(width, height, true, false, 0.0);
}

template <typename T>
QimImgT<T>::QimImgT(int width, int height, double fillValue)
{
    allocate(width, height, true, true, fillValue);
}

template <typename T>
void QimImgT<T>::allocate(int width, int height, bool allocatePixels, bool fill, double fillValue)
{
    QimImgBaseC::allocate(traits(), width, height, allocatePixels, fill, fillValue);
}

template <typename T>
void QimImgT<T>::resize(int width, int height)
{
    // An allocated image of the same size keeps its old contents, because resize never clears.
    if (width != this->width() || height != this->height() || !allocated())
        allocate(width, height, true, false, 0.0);
}

template <typename T>
QimImgT<T> QimImgT<T>::deepCopy() const
{
    if (!internalCheck(allocated(), ids::deepCopyNotAllocated))
        return {};
    // The copy gets a fresh holder and shares nothing with this image.
    QimImgT copy(width(), height());
    copy.copyPixels(*this);
    return copy;
}

template <typename T>
QimImgT<unsigned char> QimImgT<T>::toGrey() const
{
    const bool allocatedOk = internalCheck(allocated(), ids::toGreyNotAllocated);
    // Only one-channel images convert. An RGBA image fails this check and gets an empty result.
    const bool channelsOk = internalCheck(traits().nChannels == 1, ids::toGreyChannels);
    if (!allocatedOk || !channelsOk)
        return {};
    QimImgT<unsigned char> grey(width(), height());
    if constexpr (std::is_same_v<T, float>) {
        // Float pixels go through qimConvert's rounding. The other one-channel types go through
        // the library's conversion into the grey header, which writableHeader makes private first.
        qimConvert(*this, grey);
    } else if constexpr (!std::is_same_v<T, QimRgba8>) {
        iplConvert(&header(), &grey.writableHeader());
        internalCheck(iplErrorStatus() == 0, ids::toGreyConvertFailed);
    }
    return grey;
}

template <typename T>
QimImgT<T> QimImgT<T>::magnify(int k) const
{
    const bool allocatedOk = internalCheck(allocated(), ids::magnifyNotAllocated);
    const bool factorOk = internalCheck(k > 0, ids::magnifyFactor);
    if (!allocatedOk || !factorOk)
        return {};
    // Nearest-neighbour enlargement. Example: with k = 3, target pixel (7, 4) reads source (2, 1),
    // so each source pixel becomes a 3 x 3 block.
    QimImgT large(width() * k, height() * k);
    for (int y = 0; y < large.height(); ++y) {
        const T* in = row(y / k);
        T* out = large.writableRow(y);
        for (int x = 0; x < large.width(); ++x)
            out[x] = in[x / k];
    }
    return large;
}

template <typename T>
bool QimImgT<T>::fromDib(const void* dib, size_t dibLength)
{
    if (!internalCheck(dib != nullptr, ids::fromDibNull))
        return false;
    // Converted into a fresh image, so a failure leaves this one as it was.
    if constexpr (traitsOf<T>().depth == kIplDepth8u) {
        int width = 0;
        int height = 0;
        // The dimensions are read first so the target exists before the library converts into it.
        if (!iplDibDimensions(dib, dibLength, &width, &height))
            return false;
        QimImgT converted(width, height);
        if (!converted.allocated())
            return false;
        iplConvertFromDIB(dib, dibLength, &converted.writableHeader());
        if (iplErrorStatus() != 0)
            return false;
        *this = converted;
        return true;
    } else {
        // Images of other depths load the DIB as grey, then convert pixel by pixel.
        QimImgT<unsigned char> grey;
        if (!grey.fromDib(dib, dibLength))
            return false;
        QimImgT converted(grey.width(), grey.height());
        qimConvert(grey, converted);
        *this = converted;
        return true;
    }
}

template <typename T>
void* QimImgT<T>::toDib(uint32_t* size, QimBmpFileHeader* fileHeader) const
{
    if (!internalCheck(allocated(), ids::toDibNotAllocated))
        return nullptr;
    if constexpr (traitsOf<T>().depth != kIplDepth8u) {
        // Images of other depths are written as their grey conversion, which carries its own
        // checks.
        return toGrey().toDib(size, fileHeader);
    } else {
        // The header, not the type, tells the conversion what the pixels hold.
        const int channels = header().nChannels;
        if (!internalCheck(channels == 1 || channels == 4, ids::toDibChannels))
            return nullptr;
        const bool grey = channels == 1;
        uint32_t bytesPerPixel = 1;
        if constexpr (std::is_same_v<T, QimRgba8>)
            bytesPerPixel = grey ? 1 : (qimAlphaMatters(*this) ? 4 : 3);
        // Rows are padded to 4 bytes. Example: width 5 at 3 bytes per pixel is 15 bytes, padded to
        // 16.
        const uint64_t rowBytes = (uint64_t(width()) * bytesPerPixel + 3) / 4 * 4;
        const uint64_t dibSize = kInfoHeaderBytes + (grey ? kGreyPaletteBytes : 0) + rowBytes * uint64_t(height());
        // Keeps the file size, which is the DIB plus 14, within the 32-bit field of the file
        // header.
        if (dibSize > UINT32_MAX - kFileHeaderBytes)
            return nullptr;
        // Zeroed, so the fields and padding the conversion leaves alone carry no heap bytes.
        auto* dib = static_cast<uint8_t*>(std::calloc(1, static_cast<size_t>(dibSize)));
        if (!dib)
            return nullptr;
        writeInfoHeader(dib, width(), height(), bytesPerPixel * 8, grey ? 256 : 0);
        // Grey palette: entry i holds blue, green and red all equal to i, with the fourth byte
        // left 0.
        for (uint32_t i = 0; grey && i < 256; ++i)
            std::memset(dib + kInfoHeaderBytes + 4 * i, static_cast<int>(i), 3);
        iplConvertToDIB(&header(), dib, static_cast<size_t>(dibSize), 1, 0);
        if (iplErrorStatus() != 0) {
            std::free(dib);
            return nullptr;
        }
        // Size and file header are filled only after a successful conversion, and only when their
        // pointers are given.
        if (fileHeader)
            writeFileHeader(*fileHeader, static_cast<uint32_t>(dibSize), grey);
        if (size)
            *size = static_cast<uint32_t>(dibSize);
        return dib;
    }
}

// True when alpha varies, or is uniform at a value other than 0 or 255. All-0 and all-255 count as
// no alpha, which matches the loader turning all-0 images opaque.
bool qimAlphaMatters(const QimRgbaImage& image)
{
    if (!image.allocated() || image.width() == 0 || image.height() == 0)
        return false;
    const unsigned char first = image.pixel(0, 0).a;
    for (int y = 0; y < image.height(); ++y) {
        const QimRgba8* row = image.row(y);
        for (int x = 0; x < image.width(); ++x)
            if (row[x].a != first)
                return true;
    }
    return first != 0 && first != 255;
}

void qimConvert(const QimGreyImage& source, QimRgbaImage& target)
{
    // Each colour channel takes the grey value, and alpha is 255.
    convertPixels(source, target, [](unsigned char g) { return QimRgba8{g, g, g, 255}; });
}

void qimConvert(const QimRgbaImage& source, QimGreyImage& target)
{
    convertPixels(source, target, rgbaToGrey);
}

void qimConvert(const QimGreyImage& source, QimFloatImage& target)
{
    convertPixels(source, target, [](unsigned char g) { return float(g); });
}

void qimConvert(const QimFloatImage& source, QimGreyImage& target)
{
    convertPixels(source, target, floatToGrey);
}

void qimConvert(const QimGreyImage& source, QimSignedImage& target)
{
    // The byte is reinterpreted modulo 256, so 200 becomes -56, and the reverse conversion gives
    // 200 back.
    convertPixels(source, target, [](unsigned char g) { return static_cast<signed char>(g); });
}

void qimConvert(const QimSignedImage& source, QimGreyImage& target)
{
    convertPixels(source, target, [](signed char s) { return static_cast<unsigned char>(s); });
}

template class QimImgT<unsigned char>;
template class QimImgT<QimRgba8>;
template class QimImgT<float>;
template class QimImgT<signed char>;

bool qimSizeWithinLimits(int64_t width, int64_t height, int bytesPerPixel)
{
    // Sizes that are zero, negative or beyond int32 are refused before any arithmetic.
    if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX)
        return false;
    // Rows are rounded up to a multiple of kIplAlign, and the whole pixel block must fit in
    // INT32_MAX bytes.
    const uint64_t rowBytes = (uint64_t(width) * uint64_t(bytesPerPixel) + kIplAlign - 1) / kIplAlign * kIplAlign;
    return rowBytes * uint64_t(height) <= uint64_t(INT32_MAX);
}
