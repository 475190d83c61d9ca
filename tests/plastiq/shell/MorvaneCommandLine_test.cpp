/*
 * Tests the program's command-line handling in two stages: splitting the line into tokens, then
 * grouping the tokens into a keyword file, a control file and one group per mesh. The grouping
 * takes the file-kind test as a function, so kindByName can decide by extension and no file needs
 * to exist. describe prints a plan as one string for comparison. The last test uses the real kind
 * test on a path that does not exist.
 */
#include "plastiq/shell/MorvaneCommandLine.h"

#include <gtest/gtest.h>

#include <map>

using Tokens = std::vector<std::string>;

TEST(CommandLine, SplitsAtWhiteSpaceAndKeepsQuotedSpaces)
{
    // A quote starts or ends a span whose white space is kept, even in the middle of a token. An
    // empty pair of quotes gives an empty token, and an unclosed quote runs to the end of the
    // line.
    const struct {
        const char* line;
        Tokens expected;
    } cases[] = {
        {"", {}},
        {"   \t\r\n ", {}},
        {"a.tri", {"a.tri"}},
        {"  a.tri\tb.egm\r\nc.bmp  ", {"a.tri", "b.egm", "c.bmp"}},
        {"\"C:\\my faces\\a.tri\" b.egm", {"C:\\my faces\\a.tri", "b.egm"}},
        {"C:\\\"my faces\"\\a.tri", {"C:\\my faces\\a.tri"}},
        {"\"\" a", {"", "a"}},
        {"\"unclosed quote a b", {"unclosed quote a b"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(morvaneSplitCommandLine(c.line), c.expected) << c.line;
}

namespace {

// Files named by their kind: "k.qx3d", "c.ctl", "t1.tri", ... ; anything else is no model file.
MorvaneFileKind kindByName(const std::string& path)
{
    static const std::map<std::string, MorvaneFileKind> kinds = {
        {"qx3d", MorvaneFileKind::Qx3d}, {"ctl", MorvaneFileKind::Ctl}, {"tri", MorvaneFileKind::Tri},
        {"egm", MorvaneFileKind::Egm},   {"bmp", MorvaneFileKind::Bmp}, {"egt", MorvaneFileKind::Egt},
        {"qim", MorvaneFileKind::Qim}};
    // The extension is whatever follows the last dot, matched case-sensitively. A path with no
    // dot, or with an unlisted extension, is Other: "t1.tri" gives Tri, while "missing" gives
    // Other.
    const auto dot = path.rfind('.');
    const auto kind = dot == std::string::npos ? kinds.end() : kinds.find(path.substr(dot + 1));
    return kind == kinds.end() ? MorvaneFileKind::Other : kind->second;
}

std::string describe(const MorvaneCommandLinePlan& plan)
{
    // Each group prints five fields joined by spaces, so empty fields appear as runs of spaces, as
    // in "[t.tri    ]".
    std::string text = "k=" + plan.keywordFile + " c=" + plan.controlFile;
    for (const auto& g : plan.groups)
        text += " [" + g.tri + " " + g.egm + " " + g.bmp + " " + g.egt + " " + g.qim + "]";
    if (!plan.error.empty())
        text += " error after " + std::to_string(plan.groupsBeforeError) + ": " + plan.error;
    return text;
}

} // namespace

// The keyword and control files come before the first mesh, and each mesh opens a new group. The
// group still open at an error is listed but not counted: for t1.tri, t2.tri, k.qx3d, two groups
// are listed and the error comes after 1.
TEST(CommandLine, GroupsFilesByContentIntoParts)
{
    const struct {
        Tokens tokens;
        const char* expected;
    } cases[] = {
        {{"t.tri"}, "k= c= [t.tri    ]"},
        {{"k.qx3d", "c.ctl", "t1.tri", "g.egm", "i.bmp", "x.egt", "q.qim", "t2.tri", "g2.egm"},
         "k=k.qx3d c=c.ctl [t1.tri g.egm i.bmp x.egt q.qim] [t2.tri g2.egm   ]"},
        // Of two files of one kind in a group the later one is used.
        {{"t.tri", "first.egm", "second.egm"}, "k= c= [t.tri second.egm   ]"},
        {{"c1.ctl", "c2.ctl", "t.tri"}, "k= c=c2.ctl [t.tri    ]"},
        {{"k.qx3d", "k2.qx3d", "t.tri"}, "k=k.qx3d c= error after 0: k2.qx3d Cannot specify more than 1 QX3D file."},
        {{"missing", "t.tri"}, "k= c= error after 0: missing Not an QX3D, CTL, TRI."},
        {{"g.egm", "t.tri"}, "k= c= error after 0: g.egm Not an QX3D, CTL, TRI."},
        // A control file after the first mesh is refused, though it is a valid control file.
        {{"t.tri", "c.ctl"}, "k= c= [t.tri    ] error after 0: c.ctl Not a TRI, EGM, BMP or EGT."},
        {{"t1.tri", "t2.tri", "k.qx3d"},
         "k= c= [t1.tri    ] [t2.tri    ] error after 1: k.qx3d Not a TRI, EGM, BMP or EGT."},
        {{"k.qx3d", "c.ctl"}, "k=k.qx3d c=c.ctl error after 0: No TRI file specified"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe(morvaneClassifyCommandLine(c.tokens, kindByName)), c.expected);
}

TEST(CommandLine, AMissingFileIsNoModelFile)
{
    // An extension alone does not decide the kind; a file that cannot be found is Other.
    EXPECT_EQ(morvaneFileKind("no such file.tri"), MorvaneFileKind::Other);
}
