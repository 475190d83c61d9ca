#pragma once
// Colours of the mean head by position, on the 0..255 scale, painted over the regions that the texture
// modes also act on.
#include "modelgen/common/ColourImage.h"
#include "FaceRegions.h"
#include "modelgen/common/Vec3.h"

namespace modelgen::paint {

Rgb skinColour(const Vec3& p);
// The hair's colour over the head, the streaks aside: the change of the hair colour mode is in proportion to it.
extern const Rgb kMeanHairColour;
// The change from the palest iris to the deepest brown one: more pigment in its streaks.
extern const Rgb kIrisPigmentChange;
// The share of the colour at p that the brows' hairs paint over the skin.
double browHairs(const Vec3& p);
// The share of the colour at p that is the skin's own: neither the hair's nor the brows'.
double bareSkin(const Vec3& p);
// The colour change of a beard's shadow at its full density.
Rgb beardShadow(const Vec3& p);
// A change of the skin's colour as it shows at p: on the lips each channel changes in proportion to the
// lips' own colour, so that darker skin has lips of the same hue, not a painted-looking deep red.
Rgb skinChange(const Rgb& delta, const Vec3& p);

// An eye texture at offsets (du, dv) from the pupil, in eyeball radii (dv upwards).
Rgb eyeColour(double du, double dv);
double iris(double du, double dv);

} // namespace modelgen::paint
