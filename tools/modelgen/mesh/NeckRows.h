#pragma once
// The grid's lowest rows over the neck. Rays from the head's centre meet the edge where the neck turns
// under into its cut at a height that changes from column to column, so that the edge would run across the
// rows in steps. Here every column's lowest vertices are spread along the skin instead: evenly down the neck's
// side, drawn together round its rounding into the cut, one row where the rounding meets the flat cut and
// the rows below it evenly over the cut.
#include "modelgen/shape/Anatomy.h"
#include "EarMesh.h"

#include <vector>

namespace modelgen {

// The point inside the neck, under the ray centre, that the neck's rows are spread from: over the muscles'
// lower ends the skin is star-shaped around it, not around the ray centre.
inline const Vec3 kNeckSight{anatomy::rayCentre.x, -13.0, anatomy::rayCentre.z};

// Moves the vertices (in `positions`) of the neck's rows in each of the grid's `columns` columns, the
// bottom pole at row `rows` excepted, and returns them: relaxing the grid must leave them where they are.
std::vector<int> lineNeckRows(const SkinGrid& grid, std::vector<Vec3>& positions, int columns, int rows);

} // namespace modelgen
