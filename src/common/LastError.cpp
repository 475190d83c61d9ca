/*
 * Keeps the last error as a code and a fixed-size detail buffer in file-scope storage. The set
 * functions write only while the code is LE_NONE, lastErrorClear resets both, and the readers
 * build their text from the code table and the detail.
 */
#include "common/LastError.h"

#include <cstring>
#include <iostream>

#include "common/CommonCheck.h"

namespace {

// Static storage with constant initialisation: usable before any constructor runs.
LastErrorCode storedCode = LE_NONE;
char storedDetail[kLastErrorDetailMax + 1] = {};

const char* codeText(LastErrorCode code)
{
    static const char* const texts[] = {
        "No errors",
        "File corrupt",
        "File of incorrect type",
        "File not found",
        "File not readable",
        "File not writeable",
        "File write error",
        "File seek error",
        "OpenGL initialization error",
        "Cannot load incompatible model",
        "Out of memory",
        "Error",
        "Dimension of the image is not power of 2",
    };
    // Texts are indexed by code, so their order must follow the enum's values 0 to 12; a cast
    // value such as 13 gets the fallback.
    if (code < sizeof texts / sizeof texts[0])
        return texts[code];
    return "Undocumented error";
}

} // namespace

void lastErrorSetCode(LastErrorCode code)
{
    if (storedCode != LE_NONE)
        return;
    storedCode = code;
    // Empties the detail so that lastErrorText adds no " : " part.
    storedDetail[0] = '\0';
}

void lastErrorSet(LastErrorCode code, std::string detail)
{
    if (storedCode != LE_NONE)
        return;
    storedCode = code;
    if (detail.size() > kLastErrorDetailMax) {
        // The library's handler throws here: its code stays set and its old detail stays.
        commonCheckFailed(CommonCheck::LastErrorDetailTooLong);
        detail.resize(kLastErrorDetailMax);
    }
    // Copies the terminating null too, so the 256-byte buffer holds at most 255 characters and
    // their end.
    std::memcpy(storedDetail, detail.c_str(), detail.size() + 1);
}

void lastErrorClear()
{
    storedCode = LE_NONE;
    storedDetail[0] = '\0';
}

LastErrorCode lastErrorGet(std::string& detail)
{
    detail = storedDetail;
    return storedCode;
}

bool lastErrorText(std::string& text)
{
    text = codeText(storedCode);
    if (storedCode == LE_NONE)
        return true;
    if (storedDetail[0] != '\0') {
        text += " : ";
        text += storedDetail;
    }
    return false;
}

void lastErrorPrint()
{
    std::string text;
    lastErrorText(text);
    std::cout << text << std::endl;
}

bool lastErrorIsSet()
{
    return storedCode != LE_NONE;
}
