#pragma once
// Not part of the API: the error manager shared by the JPEG encoder and decoder.

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

// libjpeg's standard error manager whose fatal-error exit jumps back to the caller's
// setjmp point instead of ending the process. The frame holding that point must keep no
// object with a destructor alive: longjmp skips it.
struct MvJpegErrorMgr {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

[[noreturn]] inline void mvJpegErrorExit(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<MvJpegErrorMgr*>(cinfo->err)->jump, 1);
}

// Reports `code` through libjpeg's error path, which ends in mvJpegErrorExit.
[[noreturn]] inline void mvJpegFail(j_common_ptr cinfo, int code)
{
    cinfo->err->msg_code = code;
    mvJpegErrorExit(cinfo);
}

inline void mvJpegInitErrorMgr(MvJpegErrorMgr& err, jpeg_error_mgr*& target)
{
    target = jpeg_std_error(&err.pub);
    err.pub.error_exit = mvJpegErrorExit;
}
