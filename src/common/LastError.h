#pragma once
// The process-wide last-error store: readers and writers report a failure here and
// return false; the caller shows the text and clears the store. The first error set
// wins until the store is cleared, so a later failure never hides the cause.
// No lock guards it: set and read it on one thread.

#include <cstdint>
#include <string>

enum LastErrorCode : uint32_t {
    LE_NONE = 0,
    LE_FILE_CORRUPT = 1,
    LE_FILE_TYPE = 2,
    LE_FILE_NOT_FOUND = 3,
    LE_FILE_NOT_READABLE = 4,
    LE_FILE_NOT_WRITEABLE = 5,
    LE_FILE_WRITE = 6,
    LE_FILE_SEEK = 7,
    LE_OPENGL_INIT = 8,
    LE_INCOMPATIBLE_MODEL = 9,
    LE_OUT_OF_MEMORY = 10,
    LE_ERROR = 11,
    LE_NOT_POWER_OF_2 = 12,
};

// Longest detail text kept; a longer one is an internal error and is cut to this length.
constexpr std::size_t kLastErrorDetailMax = 255;

// Sets the code with an empty detail, unless a code is already set.
void lastErrorSetCode(LastErrorCode code);
// Sets the code and its detail (usually the file path), unless a code is already set.
void lastErrorSet(LastErrorCode code, std::string detail);
void lastErrorClear();
// The stored code (LE_NONE when none) and, through `detail`, its detail text.
LastErrorCode lastErrorGet(std::string& detail);
// The fixed text of the stored code, then " : " and the detail when there is one.
// True only when no code is set (the text is then "No errors", without the detail).
bool lastErrorText(std::string& text);
// lastErrorText and a line end on standard output.
void lastErrorPrint();

bool lastErrorIsSet();
