#pragma once

#include <string>
#include <vector>

// Path texts: these only look at the text, never at the disk. Backslash and forward slash
// both separate folders; a drive colon may only come first.

struct MvPathParts {
    std::string directory; // with its trailing separator or drive colon; may be empty
    std::string base;
    std::string extension; // without the dot; may be empty
};

// Throws "Invalid file path: ..." (MvException, path as data) for a drive colon after a
// folder, a path naming only a folder, and a name with no base before its dot.
MvPathParts mvSplitPath(const std::string& path);
void mvSplitPath(std::string path, std::string& directory, std::string& base, std::string& extension);

std::string mvPathBase(const std::string& path);
std::string mvPathExt(const std::string& path);
std::string mvPathFileName(const std::string& path);
std::string mvPathWithoutExt(const std::string& path);

// Without an extension, appends "." + extension and returns true; otherwise returns whether the
// path's extension equals it, ignoring case, and leaves the path as it is.
bool mvEnsureExtension(std::string& path, const std::string& extension);

std::string mvPathSeparator();
// Appends a backslash unless the path ends in one; an empty path stays empty (it names the
// current folder, and a lone backslash would name the root).
void mvEnsureTrailingSeparator(std::string& path);
// Joins the parts up to the first empty one with backslashes; fewer than two is an internal
// error.
std::string mvPathJoin(const std::string& p1, const std::string& p2, const std::string& p3 = std::string(),
                       const std::string& p4 = std::string());
// Backslashes only, no empty or "." components, ".." folded into the component before it;
// "" gives "."; a path that folds to nothing is an internal error.
std::string mvCleanPath(const std::string& path);

// Bytes through the C runtime's tolower: in the default locale only A-Z change.
std::string mvToLower(const std::string& text);
// Words of command-line-like text: blanks separate, double quotes group (an empty pair gives an
// empty word); the text of unclosed quotes is dropped.
std::vector<std::string> mvSplitWords(const std::string& text);
