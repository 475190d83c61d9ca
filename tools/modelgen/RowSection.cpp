#include "RowSection.h"

#include "Anatomy.h"
#include "FlatSkin.h"

#include <cmath>
#include <stdexcept>

namespace modelgen {

namespace {

constexpr double kStep = 0.02;    // cm walked along the section between its traced points
constexpr int kMostSteps = 20000; // 4 m: a walk that has not arrived by then has lost the skin

// The row's cone, flattened: (x, z) of a point taken from the ray centre, its height following from its
// distance from the axis. The flattening keeps angles round the axis and distances from it.
class Cone : public FlatSkin<Cone> {
public:
    explicit Cone(double elevation) : rise_(std::tan(elevation)) {}

    Vec3 point(double x, double z) const { return anatomy::rayCentre + Vec3{x, std::hypot(x, z) * rise_, z}; }

private:
    double rise_;
};

using Flat = RowSection::Flat;

Flat flatten(const Vec3& p)
{
    return {p.x - anatomy::rayCentre.x, p.z - anatomy::rayCentre.z};
}

// Angle round the vertical axis through the ray centre, growing towards the back on the subject's left.
double azimuth(const Flat& f)
{
    return std::atan2(f.x, f.z);
}

// Walks the section from `from` until it passes round to `to`'s azimuth, keeping the head's inside on one
// hand throughout, so that the walk follows the skin through every fold.
std::vector<Flat> traceSection(const Cone& cone, const Flat& from, const Flat& to)
{
    std::vector<Flat> path{from};
    Flat at = from;
    const double end = azimuth(to);
    // The hand that keeps the inside is chosen so that the first step heads round towards `to`.
    const auto [gx0, gz0] = cone.gradient(at.x, at.z);
    const double hand = (-gz0 * at.z - gx0 * at.x) * (end - azimuth(from)) > 0.0 ? 1.0 : -1.0;
    for (int step = 0; step < kMostSteps; ++step) {
        const auto [gx, gz] = cone.gradient(at.x, at.z);
        const double norm = std::hypot(gx, gz);
        at = {at.x - hand * gz / norm * kStep, at.z + hand * gx / norm * kStep};
        cone.ontoSkin(at.x, at.z);
        if ((azimuth(at) - end) * (end - azimuth(from)) >= 0.0) {
            path.push_back(to);
            return path;
        }
        path.push_back(at);
    }
    throw std::runtime_error("a row's section of the skin never reached its end");
}

} // namespace

RowSection::RowSection(double elevation, const Vec3& from, const Vec3& to)
    : elevation_(elevation), path_(traceSection(Cone(elevation), flatten(from), flatten(to)))
{}

bool RowSection::foldsBack() const
{
    const double forwards = azimuth(path_.back()) - azimuth(path_.front());
    for (size_t k = 1; k < path_.size(); ++k)
        if ((azimuth(path_[k]) - azimuth(path_[k - 1])) * forwards < 0.0)
            return true;
    return false;
}

std::vector<Vec3> RowSection::sample(int count) const
{
    const Cone cone(elevation_);
    // Length along the path. Spacing by length alone keeps the points of neighbouring rows in step where
    // the rim turns: weighting the turns as well pulled them apart into folds at the top of the ear.
    std::vector<double> measure(path_.size(), 0.0);
    for (size_t k = 1; k < path_.size(); ++k)
        measure[k] = measure[k - 1] + std::hypot(path_[k].x - path_[k - 1].x, path_[k].z - path_[k - 1].z);
    std::vector<Vec3> points{cone.point(path_.front().x, path_.front().z)};
    size_t k = 1;
    for (int n = 1; n + 1 < count; ++n) {
        const double target = measure.back() * n / (count - 1);
        while (measure[k] < target)
            ++k;
        const double f = (target - measure[k - 1]) / (measure[k] - measure[k - 1]);
        Flat p{path_[k - 1].x + f * (path_[k].x - path_[k - 1].x), path_[k - 1].z + f * (path_[k].z - path_[k - 1].z)};
        cone.ontoSkin(p.x, p.z);
        points.push_back(cone.point(p.x, p.z));
    }
    points.push_back(cone.point(path_.back().x, path_.back().z));
    return points;
}

} // namespace modelgen
