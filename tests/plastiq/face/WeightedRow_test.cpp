#include "plastiq/face/WeightedRow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

// Rows of every length round the vector widths (the groups of eight and sixteen and the rest),
// started at odd addresses, give the bytes of a plain multiply and add per element, whatever
// variant this processor runs.
TEST(WeightedRow, GivesTheBytesOfOneElementAtATime)
{
    const unsigned seed = 37;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(-128, 127);
    std::uniform_real_distribution<float> real(-300.0f, 300.0f);
    const float weights[] = {0.0f, 1.0f, -0.0137f, 3.3e-3f, 1e-30f, 12345.678f};
    for (int count : {0, 1, 7, 8, 9, 15, 16, 17, 31, 33, 64, 255, 256, 257})
        for (float weight : weights) {
            std::vector<signed char> values(size_t(count) + 1);
            std::vector<float> out(size_t(count) + 1), expected(size_t(count) + 1);
            for (size_t x = 0; x < values.size(); ++x) {
                values[x] = static_cast<signed char>(byte(random));
                out[x] = expected[x] = real(random);
            }
            for (int x = 1; x <= count; ++x) {
                const float product = weight * float(values[size_t(x)]);
                expected[size_t(x)] = expected[size_t(x)] + product;
            }
            qanAddWeightedRow(out.data() + 1, values.data() + 1, weight, count);
            EXPECT_EQ(std::memcmp(out.data(), expected.data(), out.size() * sizeof(float)), 0)
                << "count " << count << ", weight " << weight << ", seed " << seed;
        }
}
