/*
 * Computes every box of the view-options panel from the client width and the measured sizes, in
 * integer arithmetic. Rows stack downward under the help button, and the controls split into a
 * left column at the margin and a right column starting at c + u. Each tick label is centred under
 * the thumb's centre at one end or the middle of its trackbar's travel.
 */
#include "plastiq/shell/MorvaneViewOpLayout.h"

namespace {

// A tick label centred under a trackbar's tick at `fraction` of its travel (0: left end, 1: right end).
MorvaneBox tickLabel(const MorvaneBox& trackbar, const MorvaneViewOpMeasures& m, int twiceFraction)
{
    // left and right are the thumb-centre positions at the two ends of the channel, shifted by
    // half a label width. Example: left 100, right 200 and twiceFraction 1 give x = 100 + 100 * 1
    // / 2 = 150.
    const int left = trackbar.x - m.tickLabelWidth / 2 + m.channelStart + m.thumbHalf;
    const int right = trackbar.x - m.tickLabelWidth / 2 + trackbar.width - m.channelStart - m.thumbHalf;
    const int x = left + (right - left) * twiceFraction / 2;
    return {x, trackbar.y + trackbar.height, m.tickLabelWidth, m.smallHeight};
}

} // namespace

MorvaneViewOpLayout morvaneViewOpLayout(int clientWidth, const MorvaneViewOpMeasures& m)
{
    const int u = m.unit;
    const int margin = u / 2;
    const int rowHeight = 3 * u / 2;
    // Example: width 400 and u 16 give c 192, columns 184 wide, the left one from 8 to 192 and the
    // right one from 208 to 392, so a gap of u separates them.
    const int c = (clientWidth - u) / 2;
    const int columnWidth = c - margin;
    const int right = c + u;

    MorvaneViewOpLayout layout{};
    layout.helpButton = {margin, margin, m.helpTextWidth + 2 * u, rowHeight};
    const int y1 = rowHeight + 2 * margin;
    const int y2 = y1 + u;
    layout.detailLabel = {margin, y1, columnWidth, u};
    layout.detailCombo = {margin, y2, columnWidth, 10 * u};
    layout.modulationLabel = {right, y1, columnWidth, u};
    layout.modulationTrackbar = {right, y2, columnWidth, rowHeight};
    layout.modulationTicks = {tickLabel(layout.modulationTrackbar, m, 0), tickLabel(layout.modulationTrackbar, m, 2)};

    const int y4 = y2 + 5 * u / 2 + u;
    layout.overlayButton = {margin, y4, columnWidth, rowHeight};
    layout.gammaLabel = {right, y4 - u, columnWidth, u};
    layout.gammaTrackbar = {right, y4, columnWidth, rowHeight};
    layout.gammaTicks = {tickLabel(layout.gammaTrackbar, m, 0), tickLabel(layout.gammaTrackbar, m, 1),
                         tickLabel(layout.gammaTrackbar, m, 2)};

    const int y5 = y4 + rowHeight;
    layout.polysButton = {margin, y5 + u, m.polysTextWidth + 2 * u, rowHeight};
    // The counts start 5 pixels right of the polys button. On a narrow panel their width can reach
    // zero or less, and drawCounts then draws nothing.
    layout.countsText = {layout.polysButton.width + margin + 5, y5 + u + u / 4,
                         clientWidth - m.polysTextWidth - 4 * u - 5, u};
    return layout;
}
