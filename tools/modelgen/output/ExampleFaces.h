#pragma once
// A few faces for the "Examples" folder, drawn from the control file's own statistics.
#include "modelfiles/CtlWriter.h"

#include <array>
#include <string>
#include <vector>

namespace modelgen {

struct ExampleFace {
    std::string name;
    int32_t geometryBasisId = 0;
    int32_t textureBasisId = 0;
    std::array<std::vector<float>, 4> blocks; // shape-symmetric, shape-asymmetric, texture-symmetric, -asymmetric
};

std::vector<ExampleFace> exampleFaces(const modelfiles::CtlContent& controls);

bool writeExampleFace(const std::string& path, const ExampleFace& face);

} // namespace modelgen
