#include "tools/modelgen/support/SharedModel.h"

#include "modelgen/shape/Anatomy.h"
#include "modelgen/common/Angles.h"
#include "modelgen/paint/FaceRegions.h"
#include "modelgen/shape/LipBorders.h"
#include "modelgen/mesh/MeshRay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

using namespace modelgen;

namespace {

// The places across the upper lip where its border is measured: the middle of the bow, a peak, the side.
constexpr double kAcrossTheBow[] = {0.0, 0.5, 1.0};

// The mean skin's vertical section at x from the midline, seen from the front: heights upwards and how far
// forward the skin stands there.
std::vector<Vec3> sectionUpTheFront(const MeshPart& skin, double x, double fromY, double toY)
{
    std::vector<Vec3> section;
    for (double y = fromY; y <= toY; y += 0.01)
        if (const std::optional<MeshHit> hit = castFromFront(skin, x, y))
            section.push_back(pointOf(skin, *hit));
    return section;
}

// The section's sharpest outward turn (degrees) between its direction over `span` cm of height below a point
// and over `span` above it, and the point's height: a ridge turns the section outwards, a groove inwards.
struct Crest {
    double height = 0.0;
    double degrees = -180.0;
};

Crest sharpestCrest(const std::vector<Vec3>& section, double span)
{
    const auto direction = [](const Vec3& lower, const Vec3& upper) {
        return radiansToDegrees(std::atan2(upper.z - lower.z, upper.y - lower.y));
    };
    const int n = static_cast<int>(std::lround(span / 0.01));
    Crest sharpest;
    for (int k = n; k + n < static_cast<int>(section.size()); ++k) {
        const double turn = direction(section[k - n], section[k]) - direction(section[k], section[k + n]);
        if (turn > sharpest.degrees)
            sharpest = {section[k].y, turn};
    }
    return sharpest;
}

// The height where the red paint ends above the line where the lips meet.
double paintedBorder(const std::vector<Vec3>& section)
{
    double border = anatomy::stomionHeight;
    for (const Vec3& p : section)
        if (p.y > anatomy::stomionHeight && paint::lips(p) >= 0.5)
            border = std::max(border, p.y);
    return border;
}

} // namespace

// The skin turns into the upper red over a ridge that runs in a Cupid's bow: in the mean head's vertical
// sections at the middle, at a peak and at the side of the bow, the skin turns outwards by at least 45 degrees
// between the millimetre above a point near the painted border and the millimetre below it, the paint ends
// within 0.6 mm of that ridge, and the ridge dips at least 1.2 mm from the peak to the middle. Lips whose border
// is drawn only by their paint turn there by 3 to 40 degrees, 1.2 to 1.9 mm from where the paint ends.
TEST(LipBorders, TheUpperBorderIsARidgeInACupidsBowWhereThePaintEnds)
{
    const MeshPart& skin = sharedModel().mesh.skin;
    std::vector<Crest> crests;
    for (const double x : kAcrossTheBow) {
        const std::vector<Vec3> section =
            sectionUpTheFront(skin, x, anatomy::stomionHeight + 0.3, anatomy::stomionHeight + 1.3);
        const double border = paintedBorder(section);
        std::vector<Vec3> nearBorder;
        std::copy_if(section.begin(), section.end(), std::back_inserter(nearBorder),
                     [border](const Vec3& p) { return std::abs(p.y - border) <= 0.3; });
        crests.push_back(sharpestCrest(nearBorder, 0.1));
        EXPECT_GT(crests.back().degrees, 45.0) << "at " << x << " cm from the midline";
        EXPECT_NEAR(crests.back().height, border, 0.06) << "at " << x << " cm from the midline";
    }
    EXPECT_GT(crests[1].height - crests[0].height, 0.12) << "the bow's dip";
}

// The display texture draws the upper border crisply: across it, in the texel columns at the middle, a peak and
// the side of the bow, the red rises from 10% to 90% within 0.8 mm of skin, and the step of texels across the
// border is at most 0.45 mm. On rows of skin 3 mm apart the texels lie 0.6 mm apart there and the red rises over
// 1.6 to 1.7 mm.
TEST(LipBorders, TheDisplayTextureEndsTheRedCrisplyAtTheUpperBorder)
{
    const TexelSurface& surface = sharedModel().surface512;
    for (const double x : kAcrossTheBow) {
        // The texel column through the border at x, walked from above the border down into the red.
        const Vec3 onBorder{x, upperLipBorder(x), 0.0};
        size_t start = 0;
        double nearest = 1e9;
        for (size_t i = 0; i < surface.points.size(); ++i) {
            const Vec3& p = surface.points[i];
            const double off = std::hypot(p.x - onBorder.x, p.y - onBorder.y);
            if (surface.covered[i] && p.z > 7.0 && off < nearest) {
                nearest = off;
                start = i;
            }
        }
        const size_t side = static_cast<size_t>(surface.side);
        double lastPale = 1e9, firstRed = -1e9;
        std::optional<double> acrossTheBorder;
        for (size_t i = start - 8 * side; i < start + 8 * side; i += side) {
            const Vec3& p = surface.points[i];
            const Vec3& next = surface.points[i + side];
            const double red = paint::lips(p);
            if (red <= 0.1 && firstRed < -1e8)
                lastPale = p.y;
            if (red >= 0.9 && firstRed < -1e8)
                firstRed = p.y;
            if ((p.y - onBorder.y) * (next.y - onBorder.y) <= 0.0)
                acrossTheBorder = length(next - p);
        }
        EXPECT_LT(lastPale - firstRed, 0.08) << "the red's rise at " << x << " cm from the midline";
        ASSERT_TRUE(acrossTheBorder) << "no texel step crosses the border at " << x << " cm from the midline";
        EXPECT_LT(*acrossTheBorder, 0.045) << "the texels' spacing at " << x << " cm from the midline";
    }
}
