#pragma once
// Where the mean head's features sit. Natural frame of the generator, in centimetres: x towards the
// subject's left, y up, z out of the face; the eye line is at y = 0.
#include "modelgen/common/Vec3.h"

namespace modelgen::anatomy {

// Every ray of the skin grid starts here; the closed head is star-shaped around this point.
inline const Vec3 rayCentre{0.0, -3.0, -1.5};

// The subject's left eyeball; the right one is its mirror. The ball is larger than a real one: the lid
// opening lies on it and spans the width of a real eye.
inline const Vec3 leftEyeCentre{3.2, 0.0, 5.8};
constexpr double eyeballRadius = 1.55;
constexpr double irisRadius = 0.585;
// Thickness of the lid margin that stands on the eyeball around the opening.
constexpr double lidThickness = 0.13;

// Heights (y) and half widths of features that the landmarks are found by.
constexpr double browHeight = 2.3;
constexpr double cheekboneHeights[2] = {-3.0, -0.5}; // the band in which the cheekbones are widest
constexpr double alarHeight = -4.0;
constexpr double alarHalfWidth = 2.0;
constexpr double stomionHeight = -6.72;
constexpr double upperLipTop = -5.4; // the red of the upper lip ends below, the groove under the nose above
constexpr double mouthHalfWidth = 2.6;
constexpr double gonionHeight = -8.4;
constexpr double chinGrooveHeight = -8.4; // the groove between the lower lip and the chin, at its deepest
constexpr double pogonionHeight = -9.7;
constexpr double neckFrontHeight = -14.5; // where the line from the chin down the throat ends
constexpr double neckCutHeight = -17.6;   // the cut under the neck, under the throat

// The lid opening, in angles around the eyeball centre (radians): half width, and the heights of the upper
// and lower lid at the middle of the opening.
constexpr double openingHalfWidth = 1.25;
constexpr double openingUpper = 0.36;
constexpr double openingLower = -0.26;

// Crown-to-neck layout of the texture: texel rows [rowTop, 256) hold the skin, the rows above it
// the eyes. Columns of the head run all the way round, the face in the middle.
constexpr double skinRowTop = 36.0;
constexpr int textureSide = 256;
// The eyes' discs in the rows above the skin (texels of the 256 layout): the right eye on the
// left half, the left eye mirrored on the right half; one eyeball radius spans discRadius texels.
constexpr double eyeDiscRightColumn = 40.0;
constexpr double eyeDiscRow = 17.0;
constexpr double eyeDiscRadius = 15.0;

} // namespace modelgen::anatomy
