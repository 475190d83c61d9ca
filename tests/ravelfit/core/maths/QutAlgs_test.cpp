#include "ravelfit/core/maths/QutAlgs.h"

#include "ravelfit/core/CheckIds.h"

#include <gtest/gtest.h>

// Tests the QutAlgs helpers: inclusive sub-vectors, powers of two, byte mixing, the pair index for
// the upper triangle of a matrix, and hex text. Each bad argument must raise its own assertion id.
TEST(QutAlgs, SubVectorTakesAnInclusiveRun)
{
    const std::vector<std::pair<std::int32_t, std::int32_t>> list = {{1, 2}, {3, 4}, {5, 6}};
    EXPECT_EQ(qutSubVector(list, 1, 1), (decltype(list){{3, 4}}));
    EXPECT_EQ(qutSubVector(list, 0, 2), list);
    // 3 is past the last index; the next line has first after last.
    expectAssertion([&] { qutSubVector(list, 0, 3); }, mvid::subVectorLast);
    expectAssertion([&] { qutSubVector(list, 2, 1); }, mvid::subVectorFirst);
}

TEST(QutAlgs, PowersOfTwo)
{
    const std::uint32_t cases[][3] = {// n, next, floor
                                      {1, 1, 1},          {2, 2, 2},          {3, 4, 2},
                                      {1024, 1024, 1024}, {1025, 2048, 1024}, {0x80000000u, 0x80000000u, 0x80000000u}};
    for (const auto& c : cases) {
        EXPECT_EQ(qutNextPowerOf2(c[0]), c[1]) << c[0];
        EXPECT_EQ(qutFloorPowerOf2(c[0]), c[2]) << c[0];
    }
    expectAssertion([] { qutNextPowerOf2(0); }, mvid::powerOf2Zero);
    expectAssertion([] { qutFloorPowerOf2(0); }, mvid::powerOf2Zero);
}

TEST(QutAlgs, MixBytesRoundsHalfUpAndKeepsTheLowByte)
{
    // Four bytes times four weights: 100 x 0.5 + 200 x 0.5 = 150.
    EXPECT_EQ(mvMixBytes(100, 200, 0, 0, 0.5, 0.5, 0, 0), 150);
    // 0.5 rounds up to 1.
    EXPECT_EQ(mvMixBytes(1, 0, 0, 0, 0.5, 0, 0, 0), 1);
    // 255 + 255 = 510 keeps only its low byte, 254.
    EXPECT_EQ(mvMixBytes(255, 255, 0, 0, 1, 1, 0, 0), (510 & 0xFF));
    EXPECT_EQ(mvMixBytes(255, 0, 0, 0, 1e300, 0, 0, 0), 0xFF);
}

TEST(QutAlgs, PairIndexCountsRowByRow)
{
    // For four items, k counts the pairs (i, j) with i < j, row by row. So 6 is out of range, and
    // a count of 0 is refused.
    const std::pair<std::uint32_t, std::uint32_t> expected[] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
    for (std::uint32_t k = 0; k < 6; ++k)
        EXPECT_EQ(qutIndexToPair(4, k), expected[k]) << k;
    expectAssertion([] { qutIndexToPair(4, 6); }, mvid::pairIndexRange);
    expectAssertion([] { qutIndexToPair(0, 0); }, mvid::pairIndexCount);
}

TEST(QutAlgs, HexRoundTrip)
{
    const std::vector<unsigned char> bytes = {0x0A, 0x1B, 0x2C, 0x3D, 0xFF};
    // Upper-case digits, with a space after every two bytes.
    EXPECT_EQ(qutBytesToHex(bytes), "0A1B 2C3D FF");
    EXPECT_EQ(qutHexToBytes(qutBytesToHex(bytes)), bytes);
    // "zz" becomes 0x00, and the lone trailing digit yields no byte.
    EXPECT_EQ(qutHexToBytes("ab zz 1"), (std::vector<unsigned char>{0xAB, 0x00}));
    // The string holds an embedded NUL, and parsing stops there, so "34" is never read.
    EXPECT_EQ(qutHexToBytes(std::string("12\0"
                                        "34",
                                        5)),
              (std::vector<unsigned char>{0x12}));
}
