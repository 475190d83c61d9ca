/*
 * Reads a comma-separated file line by line. Each line is split by parseLine, and a row is kept
 * only when the line holds a character other than blanks, tabs, quotes and commas. A probe open
 * beforehand tells a failed open apart from a failed stream open.
 */
#include "ravelfit/core/files/QutTextList.h"

#include "common/LastError.h"
#include "ravelfit/core/files/MvFileStream.h"

#include <cstdio>

namespace {

// The line is blank while only blanks, tabs, quotes and commas have been seen, so a line of ",,"
// is skipped.
struct ParsedLine {
    std::vector<std::string> fields;
    bool blank = true;
};

// Quotes toggle anywhere in a field: a,"b,c", gives "a" and "b,c"; a,,b gives "a", "", "b"; x"y"z
// gives "xyz". An unclosed quote keeps every later comma in the field.
ParsedLine parseLine(const std::string& line)
{
    ParsedLine parsed;
    std::string field;
    bool quoted = false;
    bool fieldOpen = false;
    for (const char c : line) {
        fieldOpen = true;
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            parsed.fields.push_back(field);
            field.clear();
            // A comma that ends the line starts no further field.
            fieldOpen = false;
        } else {
            if (c != ' ' && c != '\t')
                parsed.blank = false;
            field += c;
        }
    }
    if (fieldOpen)
        parsed.fields.push_back(field);
    return parsed;
}

} // namespace

bool qutReadTextList(const std::string& path, std::vector<std::vector<std::string>>& rows)
{
    rows.clear();
    // Any failure of this open is reported as not found.
    std::FILE* probe = mvFopen(path, false);
    if (!probe) {
        lastErrorSet(LE_FILE_NOT_FOUND, path);
        return false;
    }
    std::fclose(probe);

    MvIfstream file;
    if (!file.open(path, std::ios::in, false)) {
        lastErrorSet(LE_FILE_NOT_READABLE, path);
        return false;
    }
    for (std::string line; std::getline(file, line);) {
        ParsedLine parsed = parseLine(line);
        if (!parsed.blank)
            rows.push_back(std::move(parsed.fields));
    }
    // getline stops at the end or on a read error; only reaching the end counts as success. Rows
    // read before a failure stay in rows.
    if (!file.eof()) {
        lastErrorSet(LE_FILE_CORRUPT, path);
        return false;
    }
    return true;
}
