#pragma once
// Writer of control files ("QXCTL001" with 8-bit names, "QXCTL002" with UTF-16 names): for test
// fixtures and the model generator. Vectors are written as given, so a fixture can also be malformed.
#include "LeBytes.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace modelfiles {

constexpr int kCtlGroupCount = 5; // "All Races", "African", "European", "East Asian", "South Asian"

struct CtlNamedControl {
    std::vector<float> direction; // block size of its list
    std::string name;             // written for 8-bit files
    std::u16string wideName;      // written for 16-bit files
};

struct CtlLinearControl {
    std::vector<float> direction; // gs floats for shape, ts for texture
    float offset = 0.0f;
};

struct CtlRaceMorph {
    std::vector<float> shape;   // gs floats
    std::vector<float> texture; // ts floats
    float offset = 0.0f;
};

struct CtlGroupStats {
    std::vector<float> meanShape;     // gs
    std::vector<float> meanTexture;   // ts
    std::vector<float> joint;         // (gs + ts)^2, row-major
    std::vector<float> whitenShape;   // gs x gs
    std::vector<float> whitenTexture; // ts x ts
};

struct CtlGenderDistribution {
    std::vector<float> meanShape;
    std::vector<float> meanTexture;
    std::vector<float> joint;
};

struct CtlContent {
    bool wideNames = false;
    int32_t geometryBasisId = 0;
    int32_t textureBasisId = 0;
    std::array<int32_t, 4> sizes{}; // gs, ga, ts, ta
    std::array<std::vector<CtlNamedControl>, 4>
        named; // symmetric shape, asymmetric shape, symmetric texture, asymmetric texture
    // [group][control: 0 age, 1 gender][channel: 0 shape, 1 texture]
    std::array<std::array<std::array<CtlLinearControl, 2>, 2>, kCtlGroupCount> linear;
    std::array<std::array<CtlRaceMorph, kCtlGroupCount>, kCtlGroupCount> race; // [source][target], diagonal unused
    std::array<CtlGroupStats, kCtlGroupCount> groups;
    std::vector<CtlGenderDistribution> genders; // none, or two (male, female)
};

Bytes encodeCtl(const CtlContent& content);
bool writeCtlFile(const std::string& path, const CtlContent& content);

} // namespace modelfiles
