/*
 * Opens standard file streams and C runtime files by UTF-8 paths, converting each path to its wide
 * form so names outside the system code page work. openWide does the conversion and the open for
 * both stream types. The open methods add in or out to the mode and throw only when throwOnFail is
 * set.
 */
#include "ravelfit/core/files/MvFileStream.h"

#include "ravelfit/core/diagnostics/MvException.h"
#include "ravelfit/core/text/MvText.h"

#include <filesystem>

namespace {

// Any failure before the file is open (bad UTF-8, no memory) leaves the stream closed and
// failed; the caller only learns "not opened".
template <class Stream>
bool openWide(Stream& stream, const std::string& path, std::ios::openmode mode)
{
    try {
        const std::filesystem::path wide(mvUtf8ToWide(path));
        // clear drops flags left by an earlier failed open; a failed open sets failbit as
        // std::fstream::open does.
        if (stream.rdbuf()->open(wide, mode))
            stream.clear();
        else
            stream.setstate(std::ios::failbit);
    } catch (...) {
        stream.setstate(std::ios::failbit);
    }
    return stream.is_open();
}

} // namespace

MvIfstream::MvIfstream(const std::string& path, std::ios::openmode mode, bool throwOnFail)
{
    open(path, mode, throwOnFail);
}

bool MvIfstream::open(const std::string& path, std::ios::openmode mode, bool throwOnFail)
{
    // Without throwOnFail, failure shows only in the result and the stream's failbit.
    if (!openWide(*this, path, mode | std::ios::in) && throwOnFail)
        throw MvException("Unable to read from file", path);
    return is_open();
}

MvOfstream::MvOfstream(const std::string& path, std::ios::openmode mode, bool throwOnFail)
{
    open(path, mode, throwOnFail);
}

bool MvOfstream::open(const std::string& path, std::ios::openmode mode, bool throwOnFail)
{
    if (!openWide(*this, path, mode | std::ios::out) && throwOnFail)
        throw MvException("Unable to write to file", path);
    return is_open();
}

std::FILE* mvFopen(const std::string& path, bool write)
{
    std::wstring widePath;
    try {
        widePath = mvUtf8ToWide(path);
    } catch (const MvException&) {
        return nullptr;
    }
    return _wfopen(widePath.c_str(), write ? L"wb" : L"rb");
}
