#pragma once
// Two process-wide values every window of the shell and the pages reads: the layout class, chosen
// once from the width of the desktop work area, and the character set of the user interface's
// fonts.

#include <optional>

struct MorvaneSize {
    int width;
    int height;
};

struct MorvaneLayoutClass {
    int unit;                // layout unit in pixels
    MorvaneSize display;     // display window's minimum client size
    MorvaneSize viewOptions; // view-options panel's minimum client size
    MorvaneSize tabHost;     // tab host's minimum size
};

// The larger layout above 800 pixels, the smaller one from 641 to 800; none at 640 or less.
std::optional<MorvaneLayoutClass> morvaneLayoutForWorkAreaWidth(int width);

// The layout of this run: the larger one until the start-up sets it.
const MorvaneLayoutClass& morvaneLayout();
void morvaneSetLayout(const MorvaneLayoutClass& layout);

unsigned char morvaneUiCharSet();
void morvaneSetUiCharSet(unsigned char charSet);
