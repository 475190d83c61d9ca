// The fitter's records packed from the wizard's photographs: order, counts, truncation and pixels.

#include "plastiq/pages/MorvaneFitParams.h"

#include <gtest/gtest.h>

namespace {

// Builds a photograph set whose frontal slot is always loaded and whose slots 1 and 2 are loaded
// as asked. Each photograph is 30 high and 40 plus its slot wide, with points placed from the
// template of the matching kind.
MorvanePhotoSet photoSet(bool left, bool right)
{
    MorvanePhotoSet set;
    const std::array<bool, 3> loaded = {true, left, right};
    for (size_t slot = 0; slot < 3; ++slot) {
        if (!loaded[slot])
            continue;
        // Widths 40, 41, 42 tell the photographs apart in the records.
        set.photos[slot] = QimRgbaImage(40 + int(slot), 30, 10.0 * double(slot + 1));
        // Slot 0 takes the frontal kind; the profile slots cast slot + 1 to a kind, so slot 1
        // gives LikentoKind(2) and slot 2 gives LikentoKind(3).
        const LikentoKind kind = slot == 0 ? LikentoKind::frontal : LikentoKind(slot + 1);
        set.points[slot] = likentoPlaceTemplate(kind, 40 + int(slot), 30);
    }
    return set;
}

TEST(MorvaneFitParams, PhotographsArePackedFrontalLeftRight)
{
    struct Case {
        bool left, right;
        int count;
        std::array<int, 3> widths;
    };
    // Records are packed with no gap. With only the right photograph loaded, record 1 is 42 wide;
    // widths past the count are never read.
    for (const Case c : {Case{false, false, 1, {40, 0, 0}}, Case{false, true, 2, {40, 42, 0}},
                         Case{true, false, 2, {40, 41, 0}}, Case{true, true, 3, {40, 41, 42}}}) {
        const MorvanePhotoSet set = photoSet(c.left, c.right);
        MorvaneFitParams input;
        morvanePackFitParams(set, input);
        ASSERT_EQ(input.imageCount, c.count);
        for (int i = 0; i < c.count; ++i) {
            const MvppImage& record = input.records[size_t(i)];
            EXPECT_EQ(record.width, c.widths[size_t(i)]);
            EXPECT_EQ(record.height, 30);
            // The frontal template carries 11 points and each profile template carries 9.
            EXPECT_EQ(record.pointCount, i == 0 ? 11 : 9);
            // rowStride counts 4-byte pixels, so a 40-wide row of 160 bytes has a stride of 40.
            EXPECT_EQ(record.rowStride * 4, input.images[size_t(i)].widthStep());
            // The worker reads pixels of the input's own, never the page's photograph.
            EXPECT_EQ(record.pixels, input.images[size_t(i)].pixels());
            // Width minus 40 gives back the slot the record came from, for example 42 gives slot
            // 2, so the comparison is with that very photograph.
            EXPECT_NE(record.pixels, set.photos[size_t(record.width - 40)].pixels());
        }
    }
}

TEST(MorvaneFitParams, CoordinatesAreTruncatedTowardZero)
{
    MorvanePhotoSet set = photoSet(false, false);
    set.points[0][0] = {12.9f, 7.99f};
    set.points[0][1] = {-0.4f, 0.6f};
    MorvaneFitParams input;
    morvanePackFitParams(set, input);
    // Truncation goes toward zero: 12.9 becomes 12 and 7.99 becomes 7, while -0.4 becomes 0 where
    // a floor would give -1.
    EXPECT_EQ(input.records[0].pointX[0], 12);
    EXPECT_EQ(input.records[0].pointY[0], 7);
    EXPECT_EQ(input.records[0].pointX[1], 0);
    EXPECT_EQ(input.records[0].pointY[1], 0);
}

} // namespace
