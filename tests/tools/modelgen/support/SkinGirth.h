#pragma once
// The length round a section of the skin, as a tape measure laid round it in a plane reads it.
#include "modelgen/mesh/HeadMesh.h"

// The length round the skin's section by the plane through `on` square to the unit `normal`: every triangle
// that the plane crosses adds the segment it cuts from the plane.
double girthAt(const modelgen::MeshPart& skin, const modelgen::Vec3& on, const modelgen::Vec3& normal);
