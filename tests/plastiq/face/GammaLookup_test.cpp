/*
 * Tests QanGammaLookup. A single value is interpolated between neighbouring table entries and
 * clamped to the table's ends, and the pixel form writes only the channel named at construction.
 * qanMapPlanesThroughGamma is checked, byte by byte, against the single-value lookup.
 */
#include "plastiq/face/GammaLookup.h"

#include <gtest/gtest.h>

#include <limits>

TEST(GammaLookup, InterpolatesAndClamps)
{
    unsigned char table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<unsigned char>(i);
    // Raising entry 11 to 20 makes 10.5 fall halfway between 10 and 20, giving 15.
    table[11] = 20;
    const QanGammaLookup lookup(table, 1);
    EXPECT_EQ(lookup(10.5f), 15);
    // Out-of-range values clamp to the first and last entries, which are 0 and 255 in this
    // identity table.
    EXPECT_EQ(lookup(-3.0f), 0);
    EXPECT_EQ(lookup(300.0f), 255);
    QimRgba8 pixel{1, 2, 3, 4};
    // The lookup was built for channel 1, so only green changes; red, blue and alpha keep 1, 3 and
    // 4.
    lookup(10.5f, pixel);
    EXPECT_EQ(pixel, (QimRgba8{1, 15, 3, 4}));
}

// The planes mapped whole give every colour byte the lookup gives for its value, at every
// position of a row (in the groups of eight and four and in the rest), and keep each pixel's alpha.
TEST(GammaLookup, PlanesMappedWholeGiveTheLookupsBytes)
{
    unsigned char table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<unsigned char>((i * 7 + i * i / 3) % 256);
    // Values at the edges: negative zero, just under 0.5, the span from 254 to 255, far past the
    // top, and NaN.
    const float special[] = {-5.0f,    -0.0f,  0.0f,   0.49999f, 0.5f,   1.0f, 127.75f,
                             253.999f, 254.0f, 254.5f, 254.99f,  255.0f, 1e9f, std::numeric_limits<float>::quiet_NaN()};
    // 21 = 8 + 8 + 4 + 1 and 7 = 4 + 3, so both widths reach the leftover path.
    for (const int width : {7, 21}) {
        const int height = 9;
        std::array<QimFloatImage, 3> planes;
        for (int k = 0; k < 3; ++k) {
            planes[size_t(k)] = QimFloatImage(width, height);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const int n = (y * width + x) * 3 + k;
                    const float ramp = float(n) * 1.37f - 20.0f;
                    // Every fifth sample n takes the next special value; the others follow a ramp
                    // from -20 in steps of 1.37.
                    planes[size_t(k)].setPixel(x, y, n % 5 == 0 ? special[size_t(n / 5) % std::size(special)] : ramp);
                }
        }
        QimRgbaImage image(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, QimRgba8{1, 2, 3, static_cast<unsigned char>(10 * x + y)});
        qanMapPlanesThroughGamma(table, planes, image);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                SCOPED_TRACE(testing::Message() << "width " << width << ": " << x << ", " << y);
                const QimRgba8 p = image.pixel(x, y);
                EXPECT_EQ(p.r, QanGammaLookup(table, 0)(planes[0].pixel(x, y)));
                EXPECT_EQ(p.g, QanGammaLookup(table, 1)(planes[1].pixel(x, y)));
                EXPECT_EQ(p.b, QanGammaLookup(table, 2)(planes[2].pixel(x, y)));
                EXPECT_EQ(p.a, 10 * x + y);
            }
    }
}

TEST(GammaLookup, AValueThatIsNotANumberReadsTheFirstEntry)
{
    unsigned char table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<unsigned char>(255 - i);
    // In a reversed table the first entry is 255, which is what NaN must read.
    EXPECT_EQ(QanGammaLookup(table, 0)(std::numeric_limits<float>::quiet_NaN()), 255);
}
