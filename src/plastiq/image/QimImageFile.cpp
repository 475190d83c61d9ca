#include "plastiq/image/QimImageFile.h"

#include "common/LastError.h"
#include "plastiq/image/QimBmpFile.h"
#include "plastiq/image/QimGdiplusLoad.h"
#include "plastiq/image/QimJpegFile.h"
#include "plastiq/image/QimTgaFile.h"
#include "plastiq/image/QimTiffFile.h"
#include "plastiq/util/QutStrings.h"

namespace {

using Loader = bool (*)(const std::string&, QimRgbaImage&);

Loader loaderFor(const std::string& path)
{
    if (qimIsBmpFile(path))
        return qimLoadBmp;
    if (qimIsJpegFile(path))
        return qimLoadJpeg;
    if (qimIsTiffFile(path))
        return qimLoadTiff;
    if (qimIsTgaFile(qutToWide(path)))
        return [](const std::string& p, QimRgbaImage& image) { return qimLoadTga(qutToWide(p), image); };
    return nullptr;
}

} // namespace

bool qimLoadImage(const std::string& path, QimRgbaImage& image)
{
    const Loader load = loaderFor(path);
    if (!load) {
        lastErrorSet(LE_FILE_TYPE, path);
        return false;
    }
    if (load(path, image))
        return true;
    // Kept only when the reader set no error of its own: the first error wins.
    lastErrorSet(LE_FILE_NOT_READABLE, path);
    return false;
}

bool qimLoadImageAny(const std::wstring& path, QimRgbaImage& image)
{
    // The footer test only picks the reader here: an unreadable or short file goes on to
    // GDI+, which reports nothing, so the error the test set is taken back.
    std::string earlierDetail;
    const bool errorBefore = lastErrorGet(earlierDetail) != LE_NONE;
    if (qimIsTgaFile(path))
        return qimLoadTga(path, image);
    if (!errorBefore)
        lastErrorClear();
    return plastiq::image::detail::loadWithGdiplus(path, image);
}
