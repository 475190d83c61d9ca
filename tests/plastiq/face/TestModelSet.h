#pragma once
// A small model set built by test code: control statistics for a few modes, and (below) parts
// with meshes and morphs. Values are simple closed forms so that tests can predict them.

#include "modelfiles/CtlWriter.h"

#include <array>
#include <string>

namespace testmodel {

constexpr int32_t kGeometryBasisId = 1001;
constexpr int32_t kTextureBasisId = 2002;

struct Sizes {
    int gs = 6;
    int ga = 3;
    int ts = 5;
    int ta = 2;
};

// Control statistics: unit-variance joint colouring, identity whitening, age and gender
// directions that are neither zero nor parallel, small group means.
modelfiles::CtlContent controlContent(const Sizes& sizes, bool wideNames = false, bool genders = false);

// Writes controlContent to `path`.
std::string writeControlFile(const std::string& path, const Sizes& sizes, bool wideNames = false, bool genders = false);

// Two parts that meet along a seam, in `folder` (which must exist):
// - "head": a 5 x 3 grid in the plane z = 0 over x 0..1, y 0..1 (the first row of cells as
//   triangle pairs, the second as quads), per-vertex texture coordinates (x, y), a delta morph
//   "Smile", a target morph "JawOpen" moving vertices 0 and 1 down by 0.2; an 8 x 8 texture,
//   geometry morphs (gs + ga), texture morphs (ts + ta) on 4 x 4 planes and a keyword file;
// - "ear": a 2 x 3 grid over x 1..1.5 whose left column lies on the head's right column, a
//   delta morph "smile", geometry morphs and a keyword file asking for alpha rendering.
// The head also has a texture-coordinate grid that maps its 8 x 8 texels onto the whole of a
// detail image. Returns the control file's path; the parts are <folder>/head and <folder>/ear.
std::string writeModelSet(const std::string& folder, const Sizes& sizes);

// The displacement of vertex v by symmetric (s = 0) or asymmetric geometry morph j, as stored.
std::array<float, 3> geometryDisplacement(int s, int j, int v);

} // namespace testmodel
