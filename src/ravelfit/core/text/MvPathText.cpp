/*
 * Splits and rebuilds path texts around mvSplitPath, which finds the last separator, the last
 * drive colon and the last dot, then converts each piece back to UTF-8. The name, extension and
 * stem helpers each call it once, so they throw in the same cases it does. The joining, cleaning
 * and trailing-separator helpers write backslashes only, and the word splitter groups
 * double-quoted text.
 */
#include "ravelfit/core/text/MvPathText.h"

#include "ravelfit/core/diagnostics/AssertIds.h"
#include "ravelfit/core/diagnostics/MvException.h"
#include "ravelfit/core/text/MvString.h"
#include "ravelfit/core/text/MvText.h"

#include <cctype>

namespace {

// Position just after the last c, 0 when c does not occur.
std::size_t afterLast(const std::wstring& text, wchar_t c)
{
    const std::size_t at = text.rfind(c);
    return at == std::wstring::npos ? 0 : at + 1;
}

} // namespace

MvPathParts mvSplitPath(const std::string& path)
{
    const std::wstring wide = mvUtf8ToWide(path);
    // The directory ends after whichever separator comes last, forward or back.
    const std::size_t directoryEnd = std::max(afterLast(wide, L'\\'), afterLast(wide, L'/'));
    const std::size_t afterColon = afterLast(wide, L':');
    // "dir\C:x" throws here, while "C:name.txt" has directoryEnd 0 and keeps "C:" as its
    // directory.
    if (directoryEnd > 0 && afterColon > directoryEnd)
        mvThrow("Invalid file path: drive letter must be at beginning", path);
    const std::size_t nameStart = std::max(directoryEnd, afterColon);
    // An empty path also lands here, since its name both starts and ends at 0.
    if (nameStart == wide.size())
        mvThrow("Invalid file path: only a directory was specified", path);

    const std::size_t dot = wide.rfind(L'.');
    // A dot before nameStart belongs to a folder, so "dir.d\name" has no extension.
    // "C:\dir\name.tar.gz" splits into "C:\dir\", "name.tar" and "gz".
    const bool hasExtension = dot != std::wstring::npos && dot >= nameStart;
    const std::size_t baseEnd = hasExtension ? dot : wide.size();
    // A name that is all extension, such as ".txt", has no base.
    if (baseEnd == nameStart)
        mvThrow("Invalid file path: the filename has no base", path);

    MvPathParts parts;
    parts.directory = mvWideToUtf8(wide.substr(0, nameStart));
    parts.base = mvWideToUtf8(wide.substr(nameStart, baseEnd - nameStart));
    if (hasExtension)
        parts.extension = mvWideToUtf8(wide.substr(dot + 1));
    return parts;
}

void mvSplitPath(std::string path, std::string& directory, std::string& base, std::string& extension)
{
    MvPathParts parts = mvSplitPath(path);
    directory = std::move(parts.directory);
    base = std::move(parts.base);
    extension = std::move(parts.extension);
}

std::string mvPathBase(const std::string& path)
{
    return mvSplitPath(path).base;
}

std::string mvPathExt(const std::string& path)
{
    return mvSplitPath(path).extension;
}

std::string mvPathFileName(const std::string& path)
{
    const MvPathParts parts = mvSplitPath(path);
    // The dot is put back only when the extension is not empty.
    return parts.extension.empty() ? parts.base : parts.base + "." + parts.extension;
}

std::string mvPathWithoutExt(const std::string& path)
{
    const MvPathParts parts = mvSplitPath(path);
    return parts.directory + parts.base;
}

bool mvEnsureExtension(std::string& path, const std::string& extension)
{
    const std::string current = mvPathExt(path);
    if (current.empty()) {
        path += "." + extension;
        return true;
    }
    // An existing extension is never replaced; a mismatch only returns false.
    return mvToLower(current) == mvToLower(extension);
}

std::string mvPathSeparator()
{
    return "\\";
}

void mvEnsureTrailingSeparator(std::string& path)
{
    if (!path.empty() && path.back() != '\\')
        path += '\\';
}

std::string mvPathJoin(const std::string& p1, const std::string& p2, const std::string& p3, const std::string& p4)
{
    std::vector<const std::string*> parts;
    // Parts after the first empty one are ignored: ("a", "b", "", "d") joins to "a\b".
    for (const std::string* part : {&p1, &p2, &p3, &p4}) {
        if (part->empty())
            break;
        parts.push_back(part);
    }
    mvCheckInternal(parts.size() >= 2, mvid::pathJoinParts);
    std::string joined = *parts[0];
    for (std::size_t i = 1; i < parts.size(); ++i) {
        mvEnsureTrailingSeparator(joined);
        joined += *parts[i];
    }
    return joined;
}

std::string mvCleanPath(const std::string& path)
{
    if (path.empty())
        return ".";
    const MvString text = MvString(path).replaced(U'/', U'\\');
    // text is not empty here, because an empty path already returned above.
    const bool rooted = text.str()[0] == '\\';

    std::vector<std::string> kept;
    for (const MvString& component : text.split(U'\\')) {
        const std::string& name = component.str();
        if (name.empty() || name == ".")
            continue;
        // A leading ".." has nothing to fold into and stays, as do several in a row: "../x" gives
        // "..\x", and "/a/./b/../c" gives "\a\c".
        if (name == ".." && !kept.empty() && kept.back() != "..")
            kept.pop_back();
        else
            kept.push_back(name);
    }
    // For example, "a/.." folds to nothing and fails here.
    mvCheckInternal(!kept.empty(), mvid::cleanPathEmpty);

    std::string cleaned = rooted ? "\\" : "";
    for (std::size_t i = 0; i < kept.size(); ++i)
        cleaned += (i == 0 ? "" : "\\") + kept[i];
    return cleaned;
}

std::string mvToLower(const std::string& text)
{
    std::string lower = text;
    // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values,
    // which the C library leaves undefined.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

std::vector<std::string> mvSplitWords(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool inQuotes = false;
    const auto endWord = [&] {
        if (inWord || inQuotes)
            words.push_back(word);
        word.clear();
        inWord = false;
    };
    for (const char c : text) {
        if (inQuotes) {
            if (c == '"') {
                endWord();
                inQuotes = false;
            } else {
                word += c;
            }
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            endWord();
        } else if (c == '"') {
            // A quote right after a word ends that word: x"y" gives "x" and "y".
            endWord();
            inQuotes = true;
        } else {
            word += c;
            inWord = true;
        }
    }
    // An unclosed quote leaves inQuotes set, so its text is never pushed.
    if (inWord && !inQuotes)
        words.push_back(word);
    return words;
}
