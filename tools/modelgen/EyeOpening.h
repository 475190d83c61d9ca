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

} // namespace modelgen
