#pragma once
// The skin over the nose's tip, underside and wings. The grid's rays from one centre inside the head only
// graze the nose's underside, where the nostrils open, so that a pit there would fall between two of its
// rows. This patch fills a rectangle of the grid's cells round the nose's lower part with a finer lattice
// whose points are found along rays from a point inside the nose, above and behind the openings, which
// looks down into them. The rectangle's own border keeps the grid's vertices, so the skin stays closed. Those
// rays still step from each nostril's rim straight onto its roof, so round each opening the lattice leaves a
// hole that the nostril's own lining fills (NostrilLining.h).
#include "HeadMesh.h"
#include "RayGrid.h"

#include <vector>

namespace modelgen {

// Points that the patch's rectangle of grid cells must enclose.
std::vector<Vec3> noseUndersideOutline();

// A vertex of the grid on the rectangle's border.
struct BorderVertex {
    int vertex = 0; // index in the skin
    GridParam param;
};

// The grid's side of the patch.
struct PatchFrame {
    GridParam first, last;     // the rectangle's corners in grid parameters, t and s increasing
    int rows = 0, columns = 0; // grid cells across it
    std::vector<BorderVertex> border;
};

struct NosePatch {
    std::vector<Vec3> positions;     // the patch's own vertices, to be appended to the skin
    std::vector<GridParam> params;   // theirs, for their texture coordinates
    std::vector<int> mirror;         // each one's mirror image among them
    std::vector<Triangle> triangles; // skin indices: the border's, and the patch's own from `firstVertex` on
    std::vector<int> pinned;         // skin indices of the vertices that relaxing the grid must leave alone
    std::vector<int> onTheLip;       // skin indices of the lattice's vertices on the lip, which it moves only a little
};

NosePatch buildNoseUnderside(const PatchFrame& frame, int firstVertex);

} // namespace modelgen
