/*
 * Checks that mvAppend puts the source after the existing elements, that an empty source changes
 * nothing, and that appending a vector to itself doubles it.
 */
#include "ravelfit/core/image/MvAppend.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(MvAppend, AppendsInOrderAndDoublesWhenAppendingToItself)
{
    std::vector<int> dst{1, 2};
    mvAppend(dst, std::vector<int>{3, 4});
    EXPECT_EQ(dst, (std::vector<int>{1, 2, 3, 4}));
    mvAppend(dst, std::vector<int>{});
    EXPECT_EQ(dst, (std::vector<int>{1, 2, 3, 4}));
    mvAppend(dst, dst);
    EXPECT_EQ(dst, (std::vector<int>{1, 2, 3, 4, 1, 2, 3, 4}));
}

} // namespace
