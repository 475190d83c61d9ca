/*
 * Tests qmoCheckImageSize and qmoCheckUserPoints against tables of cases, each naming the refusal
 * text it expects or none. `refusal` runs one check and returns the text of the MvException it
 * raises, and `sized` builds a record holding only width, height and row stride. Each expected
 * text ends with the image index the test passes in: 2 for sizes, 1 for points.
 */
#include "ravelfit/api/QmoImageRecordCheck.h"

#include "ravelfit/core/diagnostics/MvException.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

namespace {

// The message of the exception `check` raises, empty when it raises none.
std::string refusal(const std::function<void()>& check)
{
    // Only MvException is caught; any other exception leaves the test body and fails the test.
    try {
        check();
    } catch (const MvException& e) {
        // Returning here, inside the handler, lets an accepted case reach the empty result below.
        return e.text();
    }
    return std::string();
}

// No pixel is read: the checks look at the record's numbers only.
MvppImage sized(std::int32_t width, std::int32_t height, std::int32_t rowStride)
{
    MvppImage record{};
    record.width = width;
    record.height = height;
    record.rowStride = rowStride;
    return record;
}

TEST(QmoCheckImageSize, RefusesPixelsThatCannotExist)
{
    // The cases bracket each limit. 16384 × 32767 passes but 16384 × 32768 is refused, and (480 −
    // 1) × 2^20 + 640 passes but (480 − 1) × 2^21 + 640 is refused. With 2^27 × 3, the pixel count
    // passes but 2 × (2^28 − 1) + 2^27 does not. Where both a pixel-count and a row-reach refusal
    // apply, as with INT_MAX cubed or 65536 × 65537, the pixel-count text is expected.
    const struct {
        std::int32_t width, height, rowStride;
        const char* reason; // null: accepted
    } cases[] = {
        {640, 480, 640, nullptr},
        {640, 480, 700, nullptr},
        {16384, 32767, 16384, nullptr}, // 2 GiB less one row
        {16, 1, INT_MAX, nullptr},      // one row never steps by the stride
        {-4, 480, 640, "Negative width or height in image : 2"},
        {640, -4, 640, "Negative width or height in image : 2"},
        {-4, -4, 640, "Negative width or height in image : 2"},
        {640, 480, 639, "Row stride smaller than the width in image : 2"},
        {640, 480, -640, "Row stride smaller than the width in image : 2"},
        {65536, 65537, 65536, "Photograph larger than 2 GB of pixels in image : 2"},
        {16384, 32768, 16384, "Photograph larger than 2 GB of pixels in image : 2"},
        {INT_MAX, INT_MAX, INT_MAX, "Photograph larger than 2 GB of pixels in image : 2"},
        {640, 2, INT_MAX, "Rows reach beyond 2 GB of pixels in image : 2"},
        {1 << 27, 3, (1 << 28) - 1, "Rows reach beyond 2 GB of pixels in image : 2"},
        {640, 480, 1 << 20, nullptr}, // 479 strides of 4 MiB and a row: just within
        {640, 480, 1 << 21, "Rows reach beyond 2 GB of pixels in image : 2"},
    };
    // SCOPED_TRACE tags any failure with the record's three numbers, so a failing row of the table
    // can be found.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + ", stride " +
                     std::to_string(c.rowStride));
        const MvppImage record = sized(c.width, c.height, c.rowStride);
        // An accepted case expects the empty text that `refusal` gives when no exception is
        // raised.
        EXPECT_EQ(refusal([&] { qmoCheckImageSize(record, 2); }), c.reason ? c.reason : "");
    }
}

// Points are refused when any lies outside 0 ≤ x < width, 0 ≤ y < height, or when every point lies
// on one line. Duplicates neither help nor hurt: the accepted case with repeats still has three
// distinct points off one line. A point one pixel off an otherwise straight run is enough. A point
// at x = 2^24 + 1 lies inside a 2^25-wide photograph yet gets its own refusal.
TEST(QmoCheckUserPoints, RefusesPointsOffThePhotographOrSpanningNoArea)
{
    const char* const oneLine = "User points all on one line in image : 1";
    const char* const outside = "User point outside the photograph in image : 1";
    const struct {
        const char* what;
        std::int32_t width, height;
        std::vector<MvUserPoint> points;
        const char* reason;
    } cases[] = {
        {"a triangle", 100, 100, {{10, 10}, {90, 10}, {50, 90}}, nullptr},
        {"a line and one point a pixel off it", 100, 100, {{10, 10}, {20, 20}, {30, 30}, {40, 41}}, nullptr},
        {"the photograph's corners", 100, 50, {{0, 0}, {99, 0}, {0, 49}, {99, 49}}, nullptr},
        {"repeats before a third point", 100, 100, {{5, 5}, {5, 5}, {9, 9}, {9, 9}, {9, 5}}, nullptr},
        {"all equal", 100, 100, std::vector<MvUserPoint>(11, {40, 40}), oneLine},
        {"two distinct", 100, 100, {{10, 10}, {20, 30}, {10, 10}, {20, 30}, {10, 10}}, oneLine},
        {"one column", 100, 100, {{40, 1}, {40, 9}, {40, 30}, {40, 80}, {40, 99}}, oneLine},
        {"one row", 100, 100, {{1, 40}, {9, 40}, {30, 40}, {80, 40}, {99, 40}}, oneLine},
        {"a slope", 100, 100, {{10, 10}, {13, 17}, {16, 24}, {19, 31}, {22, 38}}, oneLine},
        {"a slope with repeats", 100, 100, {{13, 17}, {13, 17}, {10, 10}, {22, 38}, {10, 10}}, oneLine},
        {"left of the photograph", 100, 100, {{-1, 10}, {90, 10}, {50, 90}}, outside},
        {"above the photograph", 100, 100, {{10, -1}, {90, 10}, {50, 90}}, outside},
        {"at the width", 100, 100, {{10, 10}, {100, 10}, {50, 90}}, outside},
        {"at the height", 100, 100, {{10, 10}, {90, 10}, {50, 100}}, outside},
        {"far beyond", 100, 100, {{10, 10}, {INT_MAX, 10}, {50, INT_MIN}}, outside},
        {"beyond 2^24 on a wide photograph",
         1 << 25,
         16,
         {{10, 1}, {(1 << 24) + 1, 10}, {50, 2}},
         "User point beyond 16777216 pixels in image : 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MvppImage record = sized(c.width, c.height, c.width);
        EXPECT_EQ(refusal([&] { qmoCheckUserPoints(c.points, record, 1); }), c.reason ? c.reason : "");
    }
}

} // namespace
