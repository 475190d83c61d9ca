/*
 * Gives each part a display name, taken from the DESCRIPTION in its .qx3d keyword file with the
 * part name as a fallback. Part names are compared without regard to letter case.
 */
#include "plastiq/shell/MorvanePartNames.h"

#include "plastiq/face/KeywordFile.h"
#include "plastiq/util/QutStrings.h"

#include <cstring>

std::wstring morvanePartDisplayName(const std::string& setFolder, const std::string& part)
{
    QutKeywordFileC keywords;
    std::wstring description;
    if (keywords.load(setFolder + part + ".qx3d") && keywords.getString("DESCRIPTION", description))
        return description;
    return qutToWide(part);
}

bool morvaneSamePartName(const std::string& a, const std::string& b)
{
    // The length check short-circuits before the case-insensitive comparison.
    return a.size() == b.size() && _stricmp(a.c_str(), b.c_str()) == 0;
}
