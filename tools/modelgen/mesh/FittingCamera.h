#pragma once
// The fitting library's camera at its prior means, in the generator's natural frame (x towards the
// subject's left, y up, z out of the face, centimetres). The library centres the fitting mesh on its
// vertex mean and sees it from 53 cm with a focal scale of 53/6; it pans first (about y) and then tilts
// (about x), and its prior tilt of 0.3 looks down on the head.
#include "modelgen/common/Vec3.h"

#include <array>

namespace modelgen {

constexpr double kPriorTilt = 0.3;
constexpr double kPriorDistance = 53.0;
constexpr double kPriorFocalScale = 53.0 / 6.0;
// The pans of the library's view types: frontal, and profiles with the subject's left (+) or right (-)
// side towards the camera.
constexpr double kFrontalPan = 0.0;
constexpr double kLeftProfilePan = 1.5707963705062866;
constexpr double kRightProfilePan = -kLeftProfilePan;

class FittingCamera {
public:
    // A camera at the given pan and tilt (radians, as the library's view matrix takes them) on the fitting
    // model, whose vertex mean is `centre`. Tilt 0 is a level camera.
    FittingCamera(const Vec3& centre, double pan, double tilt = kPriorTilt);

    // Normalised image coordinates of a natural-frame point: -1..1 across the image, y upward.
    std::array<double, 2> project(const Vec3& p) const;
    // The camera's position, and the unit direction of the ray through an image point, both in the natural
    // frame.
    Vec3 position() const;
    Vec3 rayThrough(double u, double v) const;

private:
    Vec3 toCamera(const Vec3& p) const;       // x right, y up, the camera looking along -z
    Vec3 fromCameraAxes(const Vec3& d) const; // the inverse rotation

    Vec3 centre_;
    std::array<Vec3, 3> rows_; // rotation from the natural frame to the camera's axes
};

} // namespace modelgen
