/*
 * Finds the next part boundary by scanning characters, with backslash and slash treated alike.
 */
#include "plastiq/util/QutPathParts.h"

#include <cstring>

namespace {

bool isSeparator(char c)
{
    return c == '\\' || c == '/';
}

const char* findSeparator(const char* from)
{
    for (; *from; ++from)
        if (isSeparator(*from))
            return from;
    return nullptr;
}

} // namespace

const char* qutPathNextPart(const char* p)
{
    if (!p || !*p)
        return nullptr;
    const char* current = p;
    // Only the first colon counts: "C:x" gives "x", while for "C:\x" the scan goes on from the
    // separator and gives "x".
    if (const char* colon = std::strchr(p, ':')) {
        if (!isSeparator(colon[1]))
            return colon + 1;
        current = colon + 1;
    }
    const char* separator = findSeparator(current);
    if (!separator)
        return nullptr;
    const char* candidate = separator + 1;
    // A path that opens with two separators, as in "\\srv\share\dir", gives "dir"; without a
    // separator after the share, nothing follows.
    if (separator == p && isSeparator(*candidate)) {
        // A network root: skip the server name and the share name.
        const char* afterServer = findSeparator(candidate + 1);
        const char* afterShare = afterServer ? findSeparator(afterServer + 1) : nullptr;
        if (!afterShare)
            return nullptr;
        candidate = afterShare + 1;
    }
    return *candidate ? candidate : nullptr;
}
