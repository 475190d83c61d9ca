#pragma once
// The almond-shaped lid opening of the left eye, in angles around the eyeball centre: ax turns
// towards the subject's left (outwards), ay upwards. The right eye uses the mirror image.
namespace modelgen {

struct EyeAngles {
    double ax = 0.0;
    double ay = 0.0;
};

// Upper and lower lid heights at horizontal angle ax; equal (closed) at the corners.
double upperLid(double ax);
double lowerLid(double ax);

// Signed measure of the opening: negative inside, 0 on the lid margin, positive outside.
double openingField(const EyeAngles& a);

// Point k of n on the margin, counter-clockwise seen from the front, starting at the outer corner.
EyeAngles openingPoint(int k, int n);

// How far the upper lid's crease lies above its margin at ax (radians, about 8 mm of lid in the middle, less
// towards the corners, where the fold's overhang tapers).
double creaseHeight(double ax);
// How far the groove under the lower lid lies below its margin (radians, about 5 mm of lid).
constexpr double kLowerGrooveDepth = 0.3;
// How strongly the fold over the upper lid and the groove under the lower one show at ax: 1 across the
// middle of the opening, 0 at the corners (the fold runs on further towards the outer corner).
double lidReliefStrength(double ax);
// How far the fold over the upper lid hangs down over the lid from the crease (cm along the lid), and the
// air between the lid and the fold's underside there; both fade out towards the corners with the fold.
constexpr double kFoldOverhang = 0.55;
constexpr double kFoldGap = 0.06;
double foldOverhang(double ax);
// How far the lower lid sinks back (cm) towards the outer corner, most along its margin, so that it passes
// under the end of the upper lid there, as a person's does, instead of standing out against it.
double lowerLidSink(const EyeAngles& a);
// Where a point lies on the lids: above the opening's middle 0 on the upper margin and 1 on the crease, below
// it the depth under the lower margin in grooves (1 on the groove under the lower lid).
double lidLevel(const EyeAngles& a);

} // namespace modelgen
