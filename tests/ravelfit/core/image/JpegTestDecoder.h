#pragma once
// libjpeg's own decoder over memory: the reference the library's JPEG output is checked with.

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <vector>

// What the reference decoder (libjpeg's own, over memory) saw in a file.
struct Decoded {
    bool ok = false;
    unsigned width = 0;
    unsigned height = 0;
    int components = 0;
    bool jfif = false;
    bool adobe = false;
    bool progressive = false;
    int sampling[3][2] = {};
    std::vector<unsigned char> rgb;
};

struct JumpingErrorMgr {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

inline void jumpBack(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<JumpingErrorMgr*>(cinfo->err)->jump, 1);
}

// No object with a destructor lives in this frame: the error path jumps back into it.
inline void decodeInto(const std::vector<unsigned char>& bytes, Decoded* d)
{
    jpeg_decompress_struct cinfo;
    JumpingErrorMgr err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = jumpBack;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        d->ok = false;
        return;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    d->components = cinfo.num_components;
    d->jfif = cinfo.saw_JFIF_marker;
    d->adobe = cinfo.saw_Adobe_marker;
    d->progressive = cinfo.progressive_mode;
    for (int c = 0; c < cinfo.num_components && c < 3; ++c) {
        d->sampling[c][0] = cinfo.comp_info[c].h_samp_factor;
        d->sampling[c][1] = cinfo.comp_info[c].v_samp_factor;
    }
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    d->width = cinfo.output_width;
    d->height = cinfo.output_height;
    d->rgb.resize(std::size_t(d->width) * d->height * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = d->rgb.data() + std::size_t(cinfo.output_scanline) * d->width * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    d->ok = true;
}

inline Decoded decode(const std::vector<unsigned char>& bytes)
{
    Decoded d;
    decodeInto(bytes, &d);
    return d;
}
