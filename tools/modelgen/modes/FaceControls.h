#pragma once
// The population behind the model: five groups ("All Races" and four others), each with a mean
// face and a covariance in the joint space of the symmetric shape and texture coefficients; age
// and gender as linear attributes; and the named sliders. Produces the content of the control file.
#include "ShapeModes.h"
#include "TextureModes.h"

#include "modelfiles/CtlWriter.h"

namespace modelgen {

struct BasisIds {
    int32_t geometry = 0;
    int32_t texture = 0;
};

// Mean age of every group (years) and the spread that one unit of the age latent stands for.
constexpr double kMeanAge = 40.0;
constexpr double kAgeSpread = 13.0;
// Gender value of a typical woman (positive) and man (negative).
constexpr double kTypicalGender = 1.5;

modelfiles::CtlContent buildControls(const ShapeBasis& shape, const std::vector<TextureMode>& texture, BasisIds ids);

} // namespace modelgen
