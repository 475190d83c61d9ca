// Picking on the composite model: which parts lie under a screen point, and the vertex to drag.

#include "plastiq/face/CompSam.h"

void QanCompSamC::pickSurfacePoints(int x, int y, const QanPickView& view, std::vector<std::string>& parts,
                                    std::vector<QanVec3f>& points) const
{
    parts.clear();
    points.clear();
    for (const auto& [name, part] : parts_) {
        QanSurfacePick pick;
        if (!part->pickSurfacePoint(x, y, view, pick))
            continue;
        parts.push_back(name);
        points.push_back(part->facetPoint(pick.facet, pick.weights[0], pick.weights[1], pick.weights[2]));
    }
}

int QanCompSamC::pickPartVertex(int x, int y, const QanPickView& view, const std::string& name) const
{
    const QanSurfMixC* found = part(name);
    return found ? found->pickVertex(x, y, view) : -1;
}
