#include "FittingCamera.h"

#include <cmath>

namespace modelgen {

namespace {

// Rotation about x that turns y towards z by `angle`.
Vec3 tilted(const Vec3& v, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    return {v.x, c * v.y - s * v.z, s * v.y + c * v.z};
}

// The library's pan as seen in the natural frame: a positive pan brings the subject's left side (+x)
// towards the camera.
Vec3 panned(const Vec3& v, double pan)
{
    const double c = std::cos(pan), s = std::sin(pan);
    return {c * v.x - s * v.z, v.y, s * v.x + c * v.z};
}

} // namespace

FittingCamera::FittingCamera(const Vec3& centre, double pan, double tilt) : centre_(centre)
{
    const auto rotate = [&](const Vec3& v) { return tilted(panned(v, pan), tilt); };
    const Vec3 ex = rotate({1, 0, 0}), ey = rotate({0, 1, 0}), ez = rotate({0, 0, 1});
    // Columns ex, ey, ez; the rows are what toCamera takes dot products with.
    rows_ = {Vec3{ex.x, ey.x, ez.x}, Vec3{ex.y, ey.y, ez.y}, Vec3{ex.z, ey.z, ez.z}};
}

Vec3 FittingCamera::toCamera(const Vec3& p) const
{
    const Vec3 q = p - centre_;
    return {dot(rows_[0], q), dot(rows_[1], q), dot(rows_[2], q) - kPriorDistance};
}

Vec3 FittingCamera::fromCameraAxes(const Vec3& d) const
{
    return rows_[0] * d.x + rows_[1] * d.y + rows_[2] * d.z;
}

std::array<double, 2> FittingCamera::project(const Vec3& p) const
{
    const Vec3 c = toCamera(p);
    return {kPriorFocalScale * c.x / -c.z, kPriorFocalScale * c.y / -c.z};
}

Vec3 FittingCamera::position() const
{
    return centre_ + fromCameraAxes({0.0, 0.0, kPriorDistance});
}

Vec3 FittingCamera::rayThrough(double u, double v) const
{
    return normalized(fromCameraAxes({u / kPriorFocalScale, v / kPriorFocalScale, -1.0}));
}

} // namespace modelgen
