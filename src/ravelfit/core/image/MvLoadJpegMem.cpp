/*
 * Decodes a JPEG held in memory with libjpeg. installMemSource gives the decoder the whole buffer
 * as its only input. decompress reads the header and scanlines under a setjmp error frame.
 * mvLoadJpegMem decodes into a local image, so the caller's image changes only on success.
 */
#include "ravelfit/core/image/MvLoadJpegMem.h"

#include "ravelfit/core/image/detail/MvJpegErrorMgr.h"

#include <cstring>
#include <jerror.h>
#include <utility>

namespace {

// The whole file is in memory from the start: there is never more input to fetch, so a
// request for it means the file is cut short.
void mvJpegInitSource(j_decompress_ptr)
{}
void mvJpegTermSource(j_decompress_ptr)
{}

boolean mvJpegFillInput(j_decompress_ptr cinfo)
{
    // libjpeg calls this only when the buffer is used up. There is nothing to refill, so the
    // decode fails as cut short.
    mvJpegFail(reinterpret_cast<j_common_ptr>(cinfo), JERR_INPUT_EOF);
}

void mvJpegSkipInput(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* src = cinfo->src;
    // Skipping past the end, for example 100 bytes with 40 left, fails instead of moving the
    // pointer outside the data.
    if (src->bytes_in_buffer < std::size_t(count))
        mvJpegFail(reinterpret_cast<j_common_ptr>(cinfo), JERR_INPUT_EOF);
    src->next_input_byte += count;
    src->bytes_in_buffer -= std::size_t(count);
}

void installMemSource(j_decompress_ptr cinfo, const unsigned char* data, std::size_t size)
{
    // The manager comes from libjpeg's permanent pool, so jpeg_destroy_decompress frees it and it
    // needs no release here.
    cinfo->src = static_cast<jpeg_source_mgr*>(
        cinfo->mem->alloc_small(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(jpeg_source_mgr)));
    cinfo->src->init_source = mvJpegInitSource;
    cinfo->src->fill_input_buffer = mvJpegFillInput;
    cinfo->src->skip_input_data = mvJpegSkipInput;
    cinfo->src->resync_to_restart = jpeg_resync_to_restart;
    cinfo->src->term_source = mvJpegTermSource;
    cinfo->src->next_input_byte = data;
    cinfo->src->bytes_in_buffer = size;
}

// Sizing the caller's image may throw; that must not travel through libjpeg's frames.
bool sizeImage(QimImgT<QimRgbaT<unsigned char>>& img, unsigned width, unsigned height) noexcept
{
    try {
        img.resize(width, height);
        return true;
    } catch (...) {
        return false;
    }
}

// The error jump lands in this frame, so it holds nothing with a destructor.
bool decompress(const unsigned char* data, std::size_t size, QimImgT<QimRgbaT<unsigned char>>* img)
{
    jpeg_decompress_struct cinfo;
    MvJpegErrorMgr err;
    mvJpegInitErrorMgr(err, cinfo.err);
    // Any libjpeg error after this point lands here, which destroys cinfo and returns false.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    installMemSource(&cinfo, data, size);
    jpeg_read_header(&cinfo, TRUE);
    // The colour space is fixed by component count alone: one component is decoded as grey, three
    // as YCbCr, and any other count as unknown.
    cinfo.jpeg_color_space =
        cinfo.num_components == 1 ? JCS_GRAYSCALE : (cinfo.num_components == 3 ? JCS_YCbCr : JCS_UNKNOWN);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    if (!sizeImage(*img, cinfo.output_width, cinfo.output_height))
        mvJpegFail(reinterpret_cast<j_common_ptr>(&cinfo), JERR_OUT_OF_MEMORY);
    // One row of 3 bytes per pixel from the image pool, reused for each scanline.
    JSAMPARRAY row =
        cinfo.mem->alloc_sarray(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, cinfo.output_width * 3, 1);
    while (cinfo.output_scanline < cinfo.output_height) {
        // The target row is taken before reading, because jpeg_read_scanlines advances
        // output_scanline.
        QimRgbaT<unsigned char>* out = img->rowPtr(cinfo.output_scanline);
        jpeg_read_scanlines(&cinfo, row, 1);
        for (unsigned c = 0; c < cinfo.output_width; ++c)
            out[c] = QimRgbaT<unsigned char>{row[0][3 * c], row[0][3 * c + 1], row[0][3 * c + 2], 255};
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

} // namespace

bool mvIsJfifMem(const unsigned char* data, std::size_t size)
{
    return data != nullptr && size >= 11 && std::memcmp(data + 6, "JFIF", 4) == 0;
}

bool mvLoadJpegMem(const unsigned char* data, std::size_t size, QimImgT<QimRgbaT<unsigned char>>& img)
{
    QimImgT<QimRgbaT<unsigned char>> decoded;
    if (!decompress(data, size, &decoded))
        return false;
    img = std::move(decoded);
    return true;
}
