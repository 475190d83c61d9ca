#pragma once
// The command line of the program: model files, each recognised by its content. At most one
// model-set keyword file and a control file come first; then groups that each begin with a mesh
// (TRI) file and may name its geometry morphs (EGM), texture image (BMP), texture morphs (EGT)
// and QIMFF001 file; each group becomes one model part.

#include <functional>
#include <string>
#include <vector>

enum class MorvaneFileKind { Qx3d, Ctl, Tri, Egm, Bmp, Egt, Qim, Other };

// What a file is by its first bytes; Other for a file that cannot be read.
MorvaneFileKind morvaneFileKind(const std::string& path);

// Tokens separated by white space; double quotes group a token with spaces and are dropped.
std::vector<std::string> morvaneSplitCommandLine(const std::string& line);

struct MorvanePartGroup {
    std::string tri;
    std::string egm;
    std::string bmp;
    std::string egt;
    std::string qim;
};

struct MorvaneCommandLinePlan {
    std::string keywordFile;
    std::string controlFile;
    std::vector<MorvanePartGroup> groups;
    // The message for a command line that cannot be used, empty when it can; the groups before
    // `groupsBeforeError` were complete when the bad token came and are loaded before it is shown.
    std::string error;
    size_t groupsBeforeError = 0;
};

MorvaneCommandLinePlan morvaneClassifyCommandLine(const std::vector<std::string>& tokens,
                                                  const std::function<MorvaneFileKind(const std::string&)>& kindOf);
