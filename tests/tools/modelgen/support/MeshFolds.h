#pragma once
// The sharpest fold of a part of a mesh: the largest angle between the faces of two triangles that share an
// edge, where a smooth surface has next to none.
#include "modelgen/mesh/HeadMesh.h"

#include <functional>
#include <vector>

struct Fold {
    double degrees = 0.0;
    modelgen::Vec3 at; // the centroid of the later triangle of the pair
};

// Over the triangles whose centroids `counts` takes.
Fold sharpestFold(const std::vector<modelgen::Vec3>& positions, const std::vector<modelgen::Triangle>& triangles,
                  const std::function<bool(const modelgen::Vec3&)>& counts);
