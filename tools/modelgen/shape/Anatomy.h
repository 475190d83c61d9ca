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

// Construction points of the subject's left side (the right side is their mirror) and of the midline, which
// the shape, the shape modes and the paint are built round. A feature that two of them place differently has
// two names, one for each use: moving one of them changes the generated faces.

// The skull: the cranium is built round this centre and the "Cranium size" mode scales about it; the
// "Head depth" mode deepens the head behind its plane.
inline const Vec3 craniumCentre{0.0, 2.6, -1.7};

// The mouth of the left ear's canal, on which the outer ear's plate is built.
inline const Vec3 leftEarCanal{7.25, -1.45, -1.15};
// Where the ear joins the side of the head: the "Ear size" mode grows the ear away from it.
inline const Vec3 leftEarRoot{7.0, -1.3, -1.2};
// The middle of the ear's paint region, an oval over the outer ear.
inline const Vec3 leftEarPaintCentre{7.9, -1.2, -1.3};

// The left cheekbone, the solid that the mean head's cheekbone is, and the middle of what the "Cheekbones" mode
// moves, further out and forwards, where the bone shows under the skin.
inline const Vec3 leftCheekboneCentre{4.3, -1.6, 4.8};
inline const Vec3 leftCheekboneModeCentre{4.8, -1.5, 5.0};
// The soft fullness of the left cheek between the cheekbone and the mouth: the swelling of the mean head, the
// middle of the cheek modes' changes, a little lower and further back, and the middle of the cheek's paint region,
// higher and further forwards, where the cheek faces the light.
inline const Vec3 leftCheekFatCentre{3.9, -4.6, 5.8};
inline const Vec3 leftCheekModeCentre{3.8, -4.8, 5.6};
inline const Vec3 leftCheekPaintCentre{3.8, -3.4, 6.4};

// The middle of the left brow, over the eye, about which the brow modes' changes fall off.
inline const Vec3 leftBrowCentre{2.9, browHeight, 7.2};

// The middle of the mouth, about which the mouth modes' changes fall off: 0.2 mm above the line where the lips meet
// (stomionHeight).
inline const Vec3 mouthModeCentre{0.0, -6.7, 8.8};

// Inside the chin, a little below and well behind its most forward point (pogonionHeight): the chin modes'
// changes fall off about it, so that the whole front of the jaw moves and no ball forms on the chin.
inline const Vec3 chinModeCentre{0.0, -10.0, 6.2};
// The middle of the jaw's front that the "Chin width" mode stretches sideways, a little further back.
inline const Vec3 chinWidthCentre{0.0, -10.0, 6.0};
// The middle of the chin's flat front on the mean head, from which the groove under the lower lip is set back.
inline const Vec3 chinFrontCentre{0.0, -9.8, 7.6};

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
