/*
 * Opens a stream by passing the narrow path straight to std::fopen, which returns null on failure.
 */
#include "common/OpenBinaryStream.h"

std::FILE* openBinaryStream(const std::string& path, const char* mode)
{
    return std::fopen(path.c_str(), mode);
}
