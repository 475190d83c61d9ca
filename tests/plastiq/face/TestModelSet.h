#pragma once
// A small model set built by test code: control statistics for a few modes, and (below) parts
// with meshes and morphs. Values are simple closed forms so that tests can predict them.

#include "modelfiles/CtlWriter.h"

#include <array>
#include <string>

namespace testmodel {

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

} // namespace testmodel
