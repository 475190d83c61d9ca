/*
 * Checks that ScopedStream closes its stream at the end of its scope, so the written bytes can be
 * read back from the file. It also checks that release hands the stream to the caller, who then
 * closes it and sees fclose's result, leaving the wrapper empty.
 */
#include "common/ScopedStream.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

TEST(ScopedStream, ClosesAndFlushesItsStream)
{
    {
        // Written inside an inner scope, so the wrapper is destroyed before the file is reopened.
        const ScopedStream file(std::fopen("scoped.bin", "wb"));
        ASSERT_TRUE(file);
        ASSERT_EQ(std::fwrite("abc", 1, 3, file.get()), 3u);
    }
    // Closed, so what was written reached the file.
    const ScopedStream read(std::fopen("scoped.bin", "rb"));
    ASSERT_TRUE(read);
    char bytes[4] = {};
    // A request for 4 bytes gets 3, and the zeroed fourth byte ends the string for the comparison.
    EXPECT_EQ(std::fread(bytes, 1, 4, read.get()), 3u);
    EXPECT_STREQ(bytes, "abc");
}

TEST(ScopedStream, AWriterThatReleasesTheStreamSeesTheCloseResult)
{
    ScopedStream file(std::fopen("released.bin", "wb"));
    ASSERT_TRUE(file);
    EXPECT_EQ(std::fclose(file.release()), 0);
    EXPECT_FALSE(file);
    EXPECT_EQ(std::remove("released.bin"), 0);
}

} // namespace
