#pragma once
// The grid's rows over the mouth. Its plain rows lie about 3 mm apart there, too far to carry the ridge along
// each lip's border: here every column's vertices from under the nose to above the chin are spread along the
// skin instead: a row on each border and close beside it, where the lips meet, where the lower lip stands
// furthest forward and on the groove's floor under it. Beside the mouth the columns ease back to their plain
// rows.
#include "EarMesh.h"

#include <vector>

namespace modelgen {

// Moves the vertices (in `positions`) of the mouth's rows in the grid's `columns` columns and returns them:
// relaxing the grid must leave them where they are. Their texture coordinates stay those of the plain rows, so
// that the texture's rows crowd at the borders with the vertices.
std::vector<int> lineMouthRows(const SkinGrid& grid, std::vector<Vec3>& positions, int columns);

} // namespace modelgen
