/*
 * Work areas up to 640 wide get no layout, widths from 641 to 800 get unit 12, and wider ones get
 * unit 16; two panel sizes are also checked.
 */
#include "plastiq/shell/MorvaneLayout.h"

#include <gtest/gtest.h>

TEST(Layout, TheWorkAreaWidthChoosesTheLayout)
{
    const struct {
        int width;
        int unit; // 0: refused
    } cases[] = {{0, 0}, {640, 0}, {641, 12}, {800, 12}, {801, 16}, {1280, 16}};
    for (const auto& c : cases) {
        const auto layout = morvaneLayoutForWorkAreaWidth(c.width);
        EXPECT_EQ(layout ? layout->unit : 0, c.unit) << c.width;
    }
    EXPECT_EQ(morvaneLayoutForWorkAreaWidth(700)->tabHost.width, 408);
    EXPECT_EQ(morvaneLayoutForWorkAreaWidth(900)->viewOptions.height, 192);
}
