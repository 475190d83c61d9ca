#include "ravelfit/api/QmoImageRecordCheck.h"

#include "ravelfit/core/diagnostics/MvException.h"

#include <string>

namespace {

constexpr std::uint64_t maxPhotographBytes = INT32_MAX;
constexpr std::uint64_t pixelBytes = 4;
// Positions are handled as floats from the box on: beyond 2^24 neighbouring pixels merge.
constexpr std::int32_t maxPointDistance = 1 << 24;

} // namespace

void qmoCheckImageSize(const MvppImage& record, std::int32_t index)
{
    if (record.width < 1 || record.height < 1)
        mvThrow("Negative width or height in image", std::to_string(index));
    if (record.rowStride < record.width)
        mvThrow("Row stride smaller than the width in image", std::to_string(index));
    const std::uint64_t width = std::uint64_t(record.width), height = std::uint64_t(record.height);
    if (width * height * pixelBytes > maxPhotographBytes)
        mvThrow("Photograph larger than 2 GB of pixels in image", std::to_string(index));
    // A single row never steps by the stride. Otherwise the stride is checked alone first, so
    // the span of the rows cannot overflow.
    const std::uint64_t stride = std::uint64_t(record.rowStride);
    if (height > 1 &&
        (stride * pixelBytes > maxPhotographBytes || ((height - 1) * stride + width) * pixelBytes > maxPhotographBytes))
        mvThrow("Rows reach beyond 2 GB of pixels in image", std::to_string(index));
}

void qmoCheckUserPoints(const std::vector<MvUserPoint>& points, const MvppImage& record, std::int32_t index)
{
    for (const MvUserPoint& p : points) {
        if (p.x < 0 || p.x >= record.width || p.y < 0 || p.y >= record.height)
            mvThrow("User point outside the photograph in image", std::to_string(index));
        if (p.x > maxPointDistance || p.y > maxPointDistance)
            mvThrow("User point beyond 16777216 pixels in image", std::to_string(index));
    }
    // Coordinates lie within 0..2^24 here, so the cross products are exact in 64 bits.
    const auto cross = [](const MvUserPoint& o, const MvUserPoint& a, const MvUserPoint& b) {
        return (std::int64_t(a.x) - o.x) * (std::int64_t(b.y) - o.y) -
               (std::int64_t(a.y) - o.y) * (std::int64_t(b.x) - o.x);
    };
    for (std::size_t j = 1; j < points.size(); ++j) {
        if (points[j] == points[0])
            continue;
        for (std::size_t k = j + 1; k < points.size(); ++k)
            if (cross(points[0], points[j], points[k]) != 0)
                return;
        break;
    }
    mvThrow("User points all on one line in image", std::to_string(index));
}
