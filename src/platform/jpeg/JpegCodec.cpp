/*
 * Encodes images with 4 bytes per pixel into JPEG, and decodes JPEG into 3-byte RGB, using libjpeg
 * with an in-memory destination and source. Each libjpeg session runs inside encodeInto or
 * decodeInto. These install an error manager whose error_exit longjmps back to their setjmp point,
 * so a fatal libjpeg error destroys the struct and becomes a false return. The public functions
 * check their arguments first, then copy the C buffer's result into a vector and free the buffer.
 */
#include "platform/jpeg/JpegCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <jerror.h>

#include "platform/jpeg/JpegMemory.h"

namespace platform {

namespace {

// libjpeg reports fatal errors by calling error_exit, which must not return: we jump
// back to the calling function. The functions that call setjmp hold no C++ objects with
// destructors, so the jump skips no clean-up.
struct ErrorManager {
    // Must stay the first member: jumpOut casts the jpeg_error_mgr pointer in info->err back to
    // the whole struct.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void jumpOut(j_common_ptr info)
{
    // Makes setjmp return 1 at the point installed by the running function.
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Warnings and trace messages are dropped instead of being printed.
void discardMessage(j_common_ptr)
{}

void installErrorManager(ErrorManager& errors)
{
    // jpeg_std_error fills in every default, and only the two handlers below are replaced.
    jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jumpOut;
    errors.manager.output_message = discardMessage;
}

constexpr int kMaxSide = JPEG_MAX_DIMENSION;
// A decoded picture may take at most this many bytes.
constexpr size_t kMaxDecodedBytes = size_t{1} << 30;

int clampQuality(int quality)
{
    // 0 becomes 1, and 150 becomes 100.
    return quality < 1 ? 1 : (quality > 100 ? 100 : quality);
}

bool encodeInto(const JpegRgbaView& image, int quality, JpegMemoryBuffer& buffer)
{
    jpeg_compress_struct cinfo{};
    ErrorManager errors;
    installErrorManager(errors);
    cinfo.err = &errors.manager;
    if (setjmp(errors.jump)) {
        // The output buffer is not freed here; jpegEncodeRgba frees it on both outcomes.
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    // The picture's own size in RGB is the first guess; the destination grows beyond it.
    jpegMemoryDestination(&cinfo, &buffer, size_t(image.width) * size_t(image.height) * 3);
    cinfo.image_width = static_cast<JDIMENSION>(image.width);
    cinfo.image_height = static_cast<JDIMENSION>(image.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, clampQuality(quality), TRUE);
    // 1 by 1 sampling on every component keeps full colour resolution instead of the default
    // chroma subsampling.
    for (int c = 0; c < cinfo.num_components; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&cinfo, TRUE);
    // The row lives in the image pool, which libjpeg releases when it finishes or destroys the
    // struct.
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                static_cast<JDIMENSION>(image.width) * 3, 1);
    while (cinfo.next_scanline < cinfo.image_height) {
        const unsigned char* in = image.pixels + size_t(cinfo.next_scanline) * image.rowStride;
        for (int x = 0; x < image.width; ++x)
            std::memcpy(row[0] + 3 * x, in + 4 * x, 3);
        jpeg_write_scanlines(&cinfo, row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

// Decodes into a malloc'ed RGB block that the caller frees.
bool decodeInto(const unsigned char* data, size_t size, int& width, int& height, unsigned char*& rgb)
{
    jpeg_decompress_struct dinfo{};
    ErrorManager errors;
    installErrorManager(errors);
    dinfo.err = &errors.manager;
    // Cleared before setjmp so the error path frees nothing when libjpeg fails before the block is
    // allocated.
    rgb = nullptr;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&dinfo);
        std::free(rgb);
        rgb = nullptr;
        return false;
    }
    jpeg_create_decompress(&dinfo);
    jpegMemorySource(&dinfo, data, size);
    jpeg_read_header(&dinfo, TRUE);
    const bool grey = dinfo.num_components == 1;
    // Anything other than 1 or 3 components, such as 4-component CMYK, is refused.
    if (!grey && dinfo.num_components != 3)
        ERREXIT(&dinfo, JERR_BAD_IN_COLORSPACE);
    // Grey decodes to one byte per pixel and is widened to RGB below.
    dinfo.out_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&dinfo);
    const size_t rowBytes = size_t(dinfo.output_width) * 3;
    // Dividing instead of multiplying keeps the size check itself from overflowing.
    if (dinfo.output_height == 0 || rowBytes == 0 || rowBytes > kMaxDecodedBytes / dinfo.output_height)
        ERREXIT(&dinfo, JERR_IMAGE_TOO_BIG);
    rgb = static_cast<unsigned char*>(std::malloc(rowBytes * dinfo.output_height));
    if (!rgb)
        ERREXIT1(&dinfo, JERR_OUT_OF_MEMORY, 2);
    JSAMPARRAY row =
        (*dinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&dinfo), JPOOL_IMAGE,
                                   dinfo.output_width * static_cast<JDIMENSION>(dinfo.output_components), 1);
    while (dinfo.output_scanline < dinfo.output_height) {
        unsigned char* out = rgb + size_t(dinfo.output_scanline) * rowBytes;
        jpeg_read_scanlines(&dinfo, row, 1);
        if (!grey) {
            std::memcpy(out, row[0], rowBytes);
            continue;
        }
        // Each grey value is repeated into red, green and blue.
        for (JDIMENSION x = 0; x < dinfo.output_width; ++x)
            std::memset(out + 3 * x, row[0][x], 3);
    }
    jpeg_finish_decompress(&dinfo);
    // width and height are set only once the whole picture has been read.
    width = static_cast<int>(dinfo.output_width);
    height = static_cast<int>(dinfo.output_height);
    jpeg_destroy_decompress(&dinfo);
    return true;
}

} // namespace

bool jpegEncodeRgba(const JpegRgbaView& image, int quality, std::vector<unsigned char>& out)
{
    out.clear();
    // Every row must hold at least 4 bytes per pixel.
    if (!image.pixels || image.width <= 0 || image.height <= 0 || image.width > kMaxSide || image.height > kMaxSide ||
        image.rowStride < size_t(image.width) * 4)
        return false;
    JpegMemoryBuffer buffer;
    const bool encoded = encodeInto(image, quality, buffer);
    if (encoded)
        out.assign(buffer.data, buffer.data + buffer.size);
    // The destination buffer is freed whether or not encoding succeeded.
    std::free(buffer.data);
    return encoded;
}

bool jpegDecode(const unsigned char* data, size_t size, JpegRgbImage& out)
{
    if (!data || size == 0)
        return false;
    int width = 0;
    int height = 0;
    unsigned char* rgb = nullptr;
    if (!decodeInto(data, size, width, height, rgb))
        return false;
    out.width = width;
    out.height = height;
    // width * height * 3 matches the size decodeInto allocated, because rowBytes is width * 3.
    out.rgb.assign(rgb, rgb + size_t(width) * size_t(height) * 3);
    std::free(rgb);
    return true;
}

} // namespace platform
