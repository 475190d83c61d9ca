#include "ravelfit/api/Ravelfit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>

extern "C" int ravelfitHeaderCompilesAsC(void);

namespace {

// The records cross the library boundary as bytes: a caller that fills them by offset, as the
// layout asserts in the header say, must find each field where the library reads it.
TEST(RavelfitHeader, RecordsAreLaidOutByteForByte)
{
    EXPECT_EQ(ravelfitHeaderCompilesAsC(), 0);
    EXPECT_TRUE(std::is_trivially_copyable<MvppImage>::value);
    EXPECT_TRUE(std::is_trivially_copyable<MvppFitResult>::value);

    unsigned char bytes[sizeof(MvppImage)] = {};
    const int32_t pointCount = 11;
    const int32_t lastY = 417;
    std::memcpy(bytes + 20, &pointCount, 4);
    std::memcpy(bytes + 68 + 10 * 4, &lastY, 4);
    MvppImage image;
    std::memcpy(&image, bytes, sizeof image);
    EXPECT_EQ(image.pointCount, 11);
    EXPECT_EQ(image.pointY[10], 417);

    MvppFitResult result{};
    result.jpegSize = 1234;
    result.symmetricTexture[49] = 0.5f;
    const auto* raw = reinterpret_cast<const unsigned char*>(&result);
    uint32_t size = 0;
    float last = 0.0f;
    std::memcpy(&size, raw + 528, 4);
    std::memcpy(&last, raw + 328 + 49 * 4, 4);
    EXPECT_EQ(size, 1234u);
    EXPECT_EQ(last, 0.5f);
}

} // namespace
