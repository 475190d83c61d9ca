/*
 * Thin wrappers over C stdio and the 64-bit MSVC seek calls, which open, close and measure the
 * owned streams used by the image readers and writers.
 */
#include "plastiq/image/QimFileStream.h"

#include <cstdint>
#include <cwchar>

namespace plastiq::image::detail {

FilePtr openFile(const std::string& path, const char* mode)
{
    return FilePtr(std::fopen(path.c_str(), mode));
}

FilePtr openFile(const std::wstring& path, const char* mode)
{
    // Each mode character is widened on its own, which holds for ASCII mode strings such as "rb".
    const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
    return FilePtr(_wfopen(path.c_str(), wideMode.c_str()));
}

bool closeFile(FilePtr& file)
{
    // release hands the stream to fclose, so the owning object does not close it a second time.
    return std::fclose(file.release()) == 0;
}

bool remainingBytes(std::FILE* file, uint64_t& bytes)
{
    const int64_t here = _ftelli64(file);
    if (here < 0 || _fseeki64(file, 0, SEEK_END) != 0)
        return false;
    const int64_t end = _ftelli64(file);
    // The original position is restored after seeking to the end, so the caller reads on from
    // where it was.
    if (end < here || _fseeki64(file, here, SEEK_SET) != 0)
        return false;
    bytes = uint64_t(end - here);
    return true;
}

} // namespace plastiq::image::detail
