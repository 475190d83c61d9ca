#pragma once
// Where the controls of the view-options panel go, from the panel's width, the layout unit and a
// few measures of the fonts and of a trackbar. Pure arithmetic, so both layout units can be
// checked without a window.

#include <array>

struct MorvaneBox {
    int x;
    int y;
    int width;
    int height;
};

// What the layout needs measured on screen.
struct MorvaneViewOpMeasures {
    int unit;           // layout unit u
    int smallHeight;    // height of the tick-label font
    int helpTextWidth;  // "Viewport Help" in the u font
    int polysTextWidth; // "Change Polys" in the u font
    int tickLabelWidth; // "0.0" in the small font
    int channelStart;   // left edge of a panel trackbar's channel
    int thumbHalf;      // half the width of its thumb
};

struct MorvaneViewOpLayout {
    MorvaneBox helpButton;                     // 1100
    MorvaneBox detailLabel;                    // 1101
    MorvaneBox detailCombo;                    // 1102, with its dropped list
    MorvaneBox modulationLabel;                // 1103
    MorvaneBox modulationTrackbar;             // 1104
    std::array<MorvaneBox, 2> modulationTicks; // 1105, 1106
    MorvaneBox overlayButton;                  // 1107
    MorvaneBox gammaLabel;                     // 1108
    MorvaneBox gammaTrackbar;                  // 1109
    std::array<MorvaneBox, 3> gammaTicks;      // 1110, 1111, 1112
    MorvaneBox polysButton;                    // 1113
    MorvaneBox countsText;                     // the drawn polygon and vertex counts
};

// Two columns of width c - m side by side, c = (W - u) / 2, m = u / 2, in integer arithmetic.
MorvaneViewOpLayout morvaneViewOpLayout(int clientWidth, const MorvaneViewOpMeasures& measures);

inline constexpr int morvaneModulationMinimum = 0;
inline constexpr int morvaneModulationMaximum = 150;
inline constexpr int morvaneGammaMinimum = 150;
inline constexpr int morvaneGammaMaximum = 250;
