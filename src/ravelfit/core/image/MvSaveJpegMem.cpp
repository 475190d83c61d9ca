/*
 * Encodes an RGBA image as JPEG into a byte vector with libjpeg. mvSaveJpegMem packs the pixels
 * into RGB, and compressRgb drives the encoder under a setjmp error frame. A custom destination
 * manager collects the output one block at a time. The init, empty and term callbacks share the
 * MvJpegMemDest that cinfo->dest points to.
 */
#include "ravelfit/core/image/MvSaveJpegMem.h"

#include "ravelfit/core/image/detail/MvJpegErrorMgr.h"

#include <cstddef>
#include <jerror.h>

namespace {

// The encoder's output is gathered in blocks of this size and appended to the caller's vector.
constexpr std::size_t blockSize = 4096;

// libjpeg's destination manager followed by the block and the vector the bytes go to.
struct MvJpegMemDest {
    // Must stay the first member: memDest casts cinfo->dest, which points at pub, to the whole
    // struct.
    jpeg_destination_mgr pub;
    JOCTET* buffer;
    std::vector<unsigned char>* out;
};

MvJpegMemDest* memDest(j_compress_ptr cinfo)
{
    return reinterpret_cast<MvJpegMemDest*>(cinfo->dest);
}

// Out of memory comes back as false: an exception must not travel through libjpeg's frames.
bool appendBytes(std::vector<unsigned char>& out, const JOCTET* bytes, std::size_t count) noexcept
{
    try {
        out.insert(out.end(), bytes, bytes + count);
        return true;
    } catch (...) {
        return false;
    }
}

[[noreturn]] void failWrite(j_compress_ptr cinfo)
{
    mvJpegFail(reinterpret_cast<j_common_ptr>(cinfo), JERR_FILE_WRITE);
}

void mvJpegInitDest(j_compress_ptr cinfo)
{
    MvJpegMemDest* dest = memDest(cinfo);
    dest->buffer = static_cast<JOCTET*>(
        cinfo->mem->alloc_small(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE, blockSize * sizeof(JOCTET)));
    dest->pub.next_output_byte = dest->buffer;
    dest->pub.free_in_buffer = blockSize;
}

boolean mvJpegEmptyBuffer(j_compress_ptr cinfo)
{
    MvJpegMemDest* dest = memDest(cinfo);
    // Called when the block is full, so the whole block is appended. For example, 10000 bytes of
    // output come as two 4096-byte appends here and 1808 bytes in mvJpegTermDest.
    if (!appendBytes(*dest->out, dest->buffer, blockSize))
        failWrite(cinfo);
    dest->pub.next_output_byte = dest->buffer;
    dest->pub.free_in_buffer = blockSize;
    return TRUE;
}

void mvJpegTermDest(j_compress_ptr cinfo)
{
    MvJpegMemDest* dest = memDest(cinfo);
    const std::size_t used = blockSize - dest->pub.free_in_buffer;
    // An empty remainder is skipped.
    if (used != 0 && !appendBytes(*dest->out, dest->buffer, used))
        failWrite(cinfo);
}

void installMemDest(j_compress_ptr cinfo, std::vector<unsigned char>* out)
{
    // A newly created compressor has no destination yet; one already there is reused rather than
    // allocated again.
    if (cinfo->dest == nullptr)
        cinfo->dest = static_cast<jpeg_destination_mgr*>(
            cinfo->mem->alloc_small(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE, sizeof(MvJpegMemDest)));
    MvJpegMemDest* dest = memDest(cinfo);
    dest->pub.init_destination = mvJpegInitDest;
    dest->pub.empty_output_buffer = mvJpegEmptyBuffer;
    dest->pub.term_destination = mvJpegTermDest;
    dest->out = out;
}

// Packed RGB rows, top-down. The error jump lands in this frame, so it holds nothing with a
// destructor: longjmp would skip it.
bool compressRgb(const JSAMPLE* rgb, unsigned width, unsigned height, std::vector<unsigned char>* out, int quality)
{
    jpeg_compress_struct cinfo;
    MvJpegErrorMgr err;
    mvJpegInitErrorMgr(err, cinfo.err);
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    installMemDest(&cinfo, out);

    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so the input fields are set before it and quality
    // and colour space after it.
    jpeg_set_defaults(&cinfo);
    // TRUE limits the quantisation tables to baseline values.
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_set_colorspace(&cinfo, JCS_YCbCr);
    jpeg_start_compress(&cinfo, TRUE);
    const std::size_t rowBytes = std::size_t(width) * 3;
    while (cinfo.next_scanline < cinfo.image_height) {
        // The row is found from next_scanline, which jpeg_write_scanlines advances; the const_cast
        // only fits libjpeg's row type.
        JSAMPROW row = const_cast<JSAMPLE*>(rgb + cinfo.next_scanline * rowBytes);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace

bool mvSaveJpegMem(const QimImgT<QimRgbaT<unsigned char>>& img, std::vector<unsigned char>& out, int quality)
{
    out.clear();
    // Three bytes per pixel, alpha dropped, in the order the image iterates.
    std::vector<JSAMPLE> rgb(img.pixelCount() * 3);
    JSAMPLE* to = rgb.data();
    for (const QimRgbaT<unsigned char>& p : img) {
        *to++ = p.r;
        *to++ = p.g;
        *to++ = p.b;
    }
    return compressRgb(rgb.data(), img.width(), img.height(), &out, quality);
}
