#include "ravelfit/core/maths/MvScaledSums.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

// Runs round the steps of eight and four and their tails, started off every float alignment, with
// one and two streams and coefficients from tiny to huge: each variant this processor runs gives
// the floats of the one-at-a-time loop, bit for bit, and leaves the floats around the run alone.
TEST(MvScaledSums, EveryVariantGivesTheFloatsOfOneAtATime)
{
    // A processor without AVX2 compares the baseline alone.
    const std::vector<MvVectorIsa> variants = mvVectorIsasHere();
    std::mt19937 random(36);
    std::uniform_real_distribution<float> real(-2.0f, 2.0f);
    const float coefficients[][2] = {
        {0.3f, -0.2f}, {1e-30f, 3.0e30f}, {-1.0f, 1.0f / 3.0f}, {std::numeric_limits<float>::denorm_min(), 7.0f}};
    for (std::size_t n : {0u, 1u, 3u, 4u, 5u, 7u, 8u, 9u, 12u, 15u, 16u, 17u, 42039u})
        for (std::size_t start : {0u, 1u, 2u, 3u, 5u})
            for (unsigned streams : {1u, 2u})
                for (const auto& c : coefficients) {
                    std::vector<float> out(start + n + 8), a(out.size()), b(out.size());
                    for (std::size_t i = 0; i < out.size(); ++i) {
                        out[i] = 100.0f * real(random);
                        a[i] = real(random);
                        b[i] = real(random);
                    }
                    std::vector<float> expected = out;
                    for (std::size_t i = start; i < start + n; ++i) {
                        expected[i] += a[i] * c[0];
                        if (streams == 2)
                            expected[i] += b[i] * c[1];
                    }
                    const float* in[2] = {a.data() + start, b.data() + start};
                    for (MvVectorIsa isa : variants) {
                        std::vector<float> got = out;
                        mvAddScaledFloats(got.data() + start, in, c, streams, n, isa);
                        EXPECT_EQ(std::memcmp(got.data(), expected.data(), got.size() * sizeof(float)), 0)
                            << "variant " << mvVectorIsaName(isa) << ", length " << n << ", start " << start
                            << ", streams " << streams << ", coefficients " << c[0] << " " << c[1];
                    }
                }
}

} // namespace
