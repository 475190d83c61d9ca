/*
 * Tests qutPathNextPart. It returns a pointer into the same string, just past the root or the next
 * separator, or null when no part follows. The helper collects every suffix it steps to.
 */
#include "plastiq/util/QutPathParts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every position qutPathNextPart steps to, from the start of the path.
std::vector<std::string> parts(const char* path)
{
    std::vector<std::string> out;
    for (const char* p = qutPathNextPart(path); p; p = qutPathNextPart(p))
        out.emplace_back(p);
    return out;
}

TEST(QutPathNextPart, StepsOverRootsAndSeparators)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(parts("C:\\a\\b"), (V{"a\\b", "b"}));
    EXPECT_EQ(parts("C:a/b"), (V{"a/b", "b"}));
    // A network root spans both server and share, so the first step lands on dir.
    EXPECT_EQ(parts("\\\\server\\share\\dir\\sub"), (V{"dir\\sub", "sub"}));
    EXPECT_EQ(parts("/abs/dir/"), (V{"abs/dir/", "dir/"}));
    // A name with no root and no separator has no next part.
    EXPECT_EQ(parts("rel"), V{});
    EXPECT_EQ(qutPathNextPart(""), nullptr);
    EXPECT_EQ(qutPathNextPart(nullptr), nullptr);
    EXPECT_EQ(qutPathNextPart("\\\\server"), nullptr) << "a network root without a share";
}

} // namespace
