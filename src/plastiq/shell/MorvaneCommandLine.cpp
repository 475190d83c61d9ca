/*
 * Recognises files by their content and turns the program's command line into a plan in two
 * passes. classifyLeadingFiles takes the keyword and control files up to the first mesh.
 * morvaneClassifyCommandLine then adds each later file to the group opened by the latest mesh.
 * Tokens come from morvaneSplitCommandLine, and the kind test is passed in as a function.
 */
#include "plastiq/shell/MorvaneCommandLine.h"

#include "common/EgmFile.h"
#include "common/EgtFile.h"
#include "common/TriFile.h"
#include "plastiq/face/CtlFile.h"
#include "plastiq/face/KeywordFile.h"
#include "plastiq/image/QimBmpFile.h"
#include "plastiq/image/QimQimFile.h"

#include <cctype>

MorvaneFileKind morvaneFileKind(const std::string& path)
{
    // The tests run in this order, and the first that matches decides the kind.
    if (qutIsQx3dFile(path))
        return MorvaneFileKind::Qx3d;
    if (qanIsCtlFile(path))
        return MorvaneFileKind::Ctl;
    if (qanIsTriFile(path))
        return MorvaneFileKind::Tri;
    if (qanIsEgmFile(path))
        return MorvaneFileKind::Egm;
    if (qimIsBmpFile(path))
        return MorvaneFileKind::Bmp;
    if (qanIsEgtFile(path))
        return MorvaneFileKind::Egt;
    if (qimIsQimFile(path))
        return MorvaneFileKind::Qim;
    return MorvaneFileKind::Other;
}

std::vector<std::string> morvaneSplitCommandLine(const std::string& line)
{
    std::vector<std::string> tokens;
    std::string token;
    bool inToken = false;
    bool quoted = false;
    for (const char c : line) {
        // A quote toggles quoting and is not kept, but it still marks a token: "" gives an empty
        // token and x"y z" gives xy z. An unclosed quote runs to the end of the line.
        if (c == '"') {
            quoted = !quoted;
            inToken = true;
        } else if (!quoted && std::isspace(static_cast<unsigned char>(c))) {
            // A run of white space outside quotes ends at most one token.
            if (inToken)
                tokens.push_back(token);
            token.clear();
            inToken = false;
        } else {
            token += c;
            inToken = true;
        }
    }
    if (inToken)
        tokens.push_back(token);
    return tokens;
}

namespace {

// The first pass: keyword and control files up to the first mesh; the position after the mesh,
// or 0 with the plan's error set.
size_t classifyLeadingFiles(const std::vector<std::string>& tokens,
                            const std::function<MorvaneFileKind(const std::string&)>& kindOf,
                            MorvaneCommandLinePlan& plan)
{
    for (size_t i = 0; i < tokens.size(); ++i) {
        switch (kindOf(tokens[i])) {
        case MorvaneFileKind::Qx3d:
            // A second keyword file is an error; a repeated control file just replaces the earlier
            // one.
            if (!plan.keywordFile.empty()) {
                plan.error = tokens[i] + " Cannot specify more than 1 QX3D file.";
                return 0;
            }
            plan.keywordFile = tokens[i];
            break;
        case MorvaneFileKind::Ctl:
            plan.controlFile = tokens[i];
            break;
        case MorvaneFileKind::Tri:
            plan.groups.push_back({tokens[i], {}, {}, {}, {}});
            // The first mesh opens the first group and ends this pass; the second pass starts
            // after it.
            return i + 1;
        default:
            plan.error = tokens[i] + " Not an QX3D, CTL, TRI.";
            return 0;
        }
    }
    // The tokens ran out before any mesh.
    plan.error = "No TRI file specified";
    return 0;
}

} // namespace

MorvaneCommandLinePlan morvaneClassifyCommandLine(const std::vector<std::string>& tokens,
                                                  const std::function<MorvaneFileKind(const std::string&)>& kindOf)
{
    MorvaneCommandLinePlan plan;
    const size_t start = classifyLeadingFiles(tokens, kindOf, plan);
    // Failure is shown by the error, not by the returned 0, since success never returns 0.
    if (!plan.error.empty())
        return plan;
    for (size_t i = start; i < tokens.size(); ++i) {
        // back() has a group because a successful first pass opened one. A repeated EGM, BMP, EGT
        // or QIM token in a group replaces the earlier one.
        MorvanePartGroup& group = plan.groups.back();
        switch (kindOf(tokens[i])) {
        case MorvaneFileKind::Tri:
            plan.groups.push_back({tokens[i], {}, {}, {}, {}});
            break;
        case MorvaneFileKind::Egm:
            group.egm = tokens[i];
            break;
        case MorvaneFileKind::Bmp:
            group.bmp = tokens[i];
            break;
        case MorvaneFileKind::Egt:
            group.egt = tokens[i];
            break;
        case MorvaneFileKind::Qim:
            group.qim = tokens[i];
            break;
        default:
            plan.error = tokens[i] + " Not a TRI, EGM, BMP or EGT.";
            // The group still being filled when the bad token came is not counted; e.g. a.tri
            // b.egm c.tri x gives two groups and groupsBeforeError 1.
            plan.groupsBeforeError = plan.groups.size() - 1;
            return plan;
        }
    }
    return plan;
}
