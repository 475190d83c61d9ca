#pragma once
// The skin's section along one spoke of the lid rings: the curve where the skin meets the plane through the
// eyeball's centre and the spoke's two ends, traced along the skin from the lid margin outwards. Unlike a
// ray, the trace follows the skin into the air under the fold over the upper lid and out round its edge.
#include "modelgen/common/Vec3.h"

#include <vector>

namespace modelgen {

class LidSection {
public:
    // From `from`, near the margin, to `to`, on the skin further from the eye; `centre` inside the eye.
    LidSection(const Vec3& centre, const Vec3& from, const Vec3& to);

    double length() const { return measure_.back(); }
    // The point `walked` cm along the section from its start.
    Vec3 pointAt(double walked) const;
    // The traced points, and each one's length along the section and angle round the centre in the plane,
    // growing from the start towards the end.
    const std::vector<Vec3>& points() const { return points_; }
    const std::vector<double>& measure() const { return measure_; }
    const std::vector<double>& turn() const { return turn_; }

private:
    std::vector<Vec3> points_;
    std::vector<double> measure_, turn_;
};

} // namespace modelgen
