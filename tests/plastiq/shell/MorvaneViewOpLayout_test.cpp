// The view-options panel's trackbar maths and its layout at both layout units.

#include "plastiq/shell/MorvaneViewOpLayout.h"
#include "plastiq/shell/MorvaneViewOpWin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

TEST(MorvaneViewOpLayout, TrackbarPositionsRoundHalfUpAndStayInTheirRange)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double value;
        int modulation;
        int gamma;
    } cases[] = {
        {-1.0, 0, 150},  {0.0, 0, 150},     {0.004, 0, 150},   {0.006, 1, 150}, {1.0, 100, 150},
        {1.5, 150, 150}, {1.504, 150, 150}, {1.506, 150, 151}, {2.0, 150, 200}, {2.2, 150, 220},
        {2.5, 150, 250}, {9.0, 150, 250},   {nan, 0, 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(MorvaneViewOpWinC::modulationPosition(c.value), c.modulation);
        EXPECT_EQ(MorvaneViewOpWinC::gammaPosition(c.value), c.gamma);
    }
    // Every position stands for the value that leads back to it.
    for (int position = 0; position <= 250; ++position)
        EXPECT_EQ(MorvaneViewOpWinC::gammaPosition(position / 100.0), std::max(position, 150)) << position;
}

namespace {

std::vector<MorvaneBox> allBoxes(const MorvaneViewOpLayout& l)
{
    MorvaneBox closedCombo = l.detailCombo;
    closedCombo.height = 0; // the list drops over what lies below
    return {l.helpButton,         l.detailLabel,        closedCombo,     l.modulationLabel, l.modulationTrackbar,
            l.modulationTicks[0], l.modulationTicks[1], l.overlayButton, l.gammaLabel,      l.gammaTrackbar,
            l.gammaTicks[0],      l.gammaTicks[1],      l.gammaTicks[2], l.polysButton,     l.countsText};
}

} // namespace

TEST(MorvaneViewOpLayout, AtBothUnitsEveryControlFitsThePanelAndTheTickLabelsSitUnderTheirTicks)
{
    // Measures as Arial and a trackbar give them at each unit; the panel at its minimum client size.
    const struct {
        MorvaneViewOpMeasures measures;
        int width;
        int height;
    } cases[] = {{{16, 15, 85, 82, 18, 8, 5}, 396, 188}, {{12, 11, 66, 63, 14, 8, 4}, 296, 140}};
    for (const auto& c : cases) {
        const MorvaneViewOpMeasures& m = c.measures;
        SCOPED_TRACE(m.unit);
        const MorvaneViewOpLayout l = morvaneViewOpLayout(c.width, m);
        for (const MorvaneBox& box : allBoxes(l)) {
            EXPECT_GE(box.x, 0);
            EXPECT_LE(box.x + box.width, c.width);
            EXPECT_LE(box.y + box.height, c.height);
        }
        // The two columns do not meet.
        EXPECT_LT(l.detailCombo.x + l.detailCombo.width, l.modulationTrackbar.x);
        EXPECT_EQ(l.modulationTrackbar.x, l.gammaTrackbar.x);
        // A label's centre is at the trackbar's end tick: the channel start plus half a thumb in.
        const int leftTick = l.gammaTrackbar.x + m.channelStart + m.thumbHalf;
        const int rightTick = l.gammaTrackbar.x + l.gammaTrackbar.width - m.channelStart - m.thumbHalf;
        EXPECT_EQ(l.gammaTicks[0].x + m.tickLabelWidth / 2, leftTick);
        EXPECT_EQ(l.gammaTicks[2].x + m.tickLabelWidth / 2, rightTick);
        EXPECT_NEAR(l.gammaTicks[1].x + m.tickLabelWidth / 2, (leftTick + rightTick) / 2, 1);
        EXPECT_EQ(l.modulationTicks[1].x, l.gammaTicks[2].x);
        EXPECT_EQ(l.gammaTicks[0].y, l.gammaTrackbar.y + l.gammaTrackbar.height);
        // The counts start right of "Change Polys".
        EXPECT_GT(l.countsText.x, l.polysButton.x + l.polysButton.width);
    }
}
