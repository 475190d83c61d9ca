#pragma once
// The width of a value box: a right-aligned edit box that shows a typed number in a printf format,
// held to a range.

#include <windows.h>

// The range a box's typed values are held to, and the format it shows them in ("%.2f").
struct MorvaneValueRange {
    const char* format;
    double low;
    double high;
};

// The box's width in its layout, or more where the wider of its range's ends, as the box shows them,
// needs it: that text and one text height of the font for the box's border and its margins.
int morvaneValueBoxWidth(HWND window, HFONT font, int layoutWidth, const MorvaneValueRange& range);
