#include "ravelfit/core/image/QimBytePairRows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

// The row's sums one texel at a time in 64 bits, wrapped to 32 at the end.
std::vector<int> expectedSums(const std::vector<signed char>& a, const std::vector<signed char>& b, int weightA,
                              int weightB, std::vector<int> out, unsigned start, unsigned n)
{
    for (unsigned x = start; x < start + n; ++x)
        out[x] = std::int32_t(
            std::uint32_t(std::int64_t(out[x]) + std::int64_t(a[x]) * weightA + std::int64_t(b[x]) * weightB));
    return out;
}

// Lengths round the steps of sixteen and eight and their tails, started off every alignment the
// planes' rows can have, with weights up to the largest the texture sums pass: each variant this
// processor runs gives the one-texel-at-a-time sums, and leaves the ints around the row alone.
TEST(QimBytePairRows, EveryVariantGivesTheSumsOfOneTexelAtATime)
{
    // A processor without AVX2 compares the baseline alone.
    const std::vector<MvVectorIsa> variants = mvVectorIsasHere();
    std::mt19937 random(36);
    std::uniform_int_distribution<int> byte(-128, 127);
    std::uniform_int_distribution<int> sum(-2000000000, 2000000000);
    const int weights[][2] = {{0, 0}, {1, -1}, {32767, 32768}, {-32769, 12345}, {16777215, -16777215}, {-5, 0}};
    for (unsigned n : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 23u, 24u, 31u, 32u, 33u, 47u, 96u, 191u})
        for (unsigned start : {0u, 1u, 3u, 5u})
            for (const auto& w : weights) {
                std::vector<signed char> a(start + n + 16), b(start + n + 16);
                std::vector<int> out(start + n + 16);
                for (std::size_t x = 0; x < a.size(); ++x) {
                    a[x] = static_cast<signed char>(byte(random));
                    b[x] = static_cast<signed char>(byte(random));
                    out[x] = sum(random);
                }
                const std::vector<int> expected = expectedSums(a, b, w[0], w[1], out, start, n);
                for (MvVectorIsa isa : variants) {
                    std::vector<int> got = out;
                    qimAddBytePairRow(a.data() + start, b.data() + start, w[0], w[1], got.data() + start, n, isa);
                    EXPECT_EQ(got, expected) << "variant " << mvVectorIsaName(isa) << ", length " << n << ", start "
                                             << start << ", weights " << w[0] << " " << w[1];
                }
            }
}

} // namespace
