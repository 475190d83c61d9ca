/*
 * Passes true to mvFopen only when mode is exactly "wb"; every other mode passes false.
 */
#include "common/OpenBinaryStream.h"

#include "ravelfit/core/files/MvFileStream.h"

#include <cstring>

std::FILE* openBinaryStream(const std::string& path, const char* mode)
{
    return mvFopen(path, std::strcmp(mode, "wb") == 0);
}
