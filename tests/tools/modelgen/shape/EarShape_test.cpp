#include "tools/modelgen/support/SkinSection.h"

#include "modelgen/shape/EarShape.h"
#include "modelgen/shape/HeadShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

using namespace modelgen;

namespace {

// Height of the head's surface over the left ear's plate at (across, along) it, seen along the plate's normal
// from outside (cm): the first crossing of the field's zero level, found to well under a micrometre.
double skinHeight(double across, double along)
{
    const EarAxes& ear = leftEarAxes();
    const Vec3 above = ear.canal + ear.back * across + ear.up * along + ear.out * 3.0;
    constexpr double kStep = 0.02;
    double inside = 0.0;
    while (headField(above - ear.out * inside) > 0.0) {
        inside += kStep;
        if (inside > 6.0)
            throw std::runtime_error("the line over the ear's plate misses the head");
    }
    double outside = inside - kStep;
    for (int i = 0; i < 30; ++i) {
        const double middle = 0.5 * (outside + inside);
        (headField(above - ear.out * middle) > 0.0 ? outside : inside) = middle;
    }
    return 3.0 - 0.5 * (outside + inside);
}

} // namespace

// The inner ridge and its lower arm bend smoothly, so the bowl and the groove beside them carry no creases:
// along sections across the ridge's bends, the skin's curvature changes by at most 20 /cm between samples
// 0.1 mm apart. A ridge along a polyline creased along the bisector of each corner, which light showed as
// straight lines across the bowl: the curvature jumped by 25 to 65 /cm in one sample there.
TEST(EarShape, TheBowlAndTheGroovesCarryNoCreases)
{
    struct Cut {
        bool level;          // a level row across the plate, or an upright column
        double at, from, to; // the row's height or the column's place, and its span (cm on the plate)
    };
    const Cut cuts[] = {{false, 1.0, 0.0, 2.3},  {false, 1.15, 0.0, 2.3}, {false, 1.3, 0.0, 2.3},
                        {false, 1.45, 0.0, 2.3}, {true, 1.25, 0.3, 1.6},  {true, 1.5, 0.3, 1.6}};
    constexpr double kSpacing = 0.01, kMostChange = 20.0;
    for (const Cut& cut : cuts) {
        std::vector<double> heights;
        for (double s = cut.from; s <= cut.to; s += kSpacing)
            heights.push_back(cut.level ? skinHeight(s, cut.at) : skinHeight(cut.at, s));
        std::vector<double> curvature;
        for (size_t k = 1; k + 1 < heights.size(); ++k)
            curvature.push_back((heights[k + 1] - 2.0 * heights[k] + heights[k - 1]) / (kSpacing * kSpacing));
        for (size_t k = 1; k < curvature.size(); ++k)
            EXPECT_LT(std::abs(curvature[k] - curvature[k - 1]), kMostChange)
                << (cut.level ? "row at " : "column at ") << cut.at << ", " << cut.from + (k + 1) * kSpacing
                << " along it";
    }
}

// Above the front of the rim's top the head sinks to let the rim stand free, but its bare skin there rises
// out of the dip without a hollow: along sections running out from the outline at 1.4 to 2.8 radians round
// it (the top at pi/2), the skin sinks at most 0.55 mm under any chord of itself. With the dip reaching
// 7 mm past the outline all along, it sank 0.58 and 0.69 mm at 2.0 and 2.3 radians, a hollow that showed.
TEST(EarShape, TheHeadAboveTheFrontOfTheRimRisesOutOfItsDipWithoutAHollow)
{
    constexpr double kMostSinking = 0.055; // cm
    for (const double angle : {1.4, 1.7, 2.0, 2.3, 2.6, 2.8}) {
        Section section; // out from the outline (cm), height over the plate
        for (double out = 0.1; out <= 1.6; out += 0.05)
            section.emplace_back(out,
                                 skinHeight(1.0 + (1.72 + out) * std::cos(angle), 0.5 + (3.1 + out) * std::sin(angle)));
        const double deepest = deepestDip(section);
        EXPECT_LE(deepest, kMostSinking) << "at " << angle << " radians round the outline";
    }
}
