#pragma once
// Colours of the mean head by position, and the regions that the texture modes act on. Weights are
// 0..1; colours are on the 0..255 scale.
#include "ColourImage.h"
#include "Vec3.h"

namespace modelgen::paint {

double hair(const Vec3& p);
double brows(const Vec3& p);
double browHalfWidth(double x); // cm, of the brow's full middle band where it passes x
double lips(const Vec3& p);
double beard(const Vec3& p);
double cheeks(const Vec3& p);
double underEyes(const Vec3& p);
double eyeSurround(const Vec3& p); // the socket round the eye and the upper lid
double jawShadow(const Vec3& p);   // along the lower edge of the jaw
double noseToMouthFolds(const Vec3& p);
double mouthToJawFolds(const Vec3& p); // down from the mouth's corners, where the cheek sags with age
double ears(const Vec3& p);
// A fold's line on either side of the face, from (ax, ay) to (bx, by) on the subject's left seen from the
// front: a band of the given half width that fades in and out at its ends.
double alongFold(const Vec3& p, double ax, double ay, double bx, double by, double width);
double skin(const Vec3& p); // 1 - hair

Rgb skinColour(const Vec3& p);
// The colour change of a beard's shadow at its full density.
Rgb beardShadow(const Vec3& p);
// A change of the skin's colour as it shows at p: on the lips each channel changes in proportion to the
// lips' own colour, so that darker skin has lips of the same hue, not a painted-looking deep red.
Rgb skinChange(const Rgb& delta, const Vec3& p);

// An eye texture at offsets (du, dv) from the pupil, in eyeball radii (dv upwards).
Rgb eyeColour(double du, double dv);
double iris(double du, double dv);

} // namespace modelgen::paint
