#include "TestModelSet.h"

#include <gtest/gtest.h>

using namespace modelfiles;

namespace testmodel {
namespace {

std::vector<float> ramp(int n, float start, float step)
{
    std::vector<float> values(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        values[size_t(i)] = start + step * float(i);
    return values;
}

std::vector<float> alternating(int n, float amplitude, float step)
{
    std::vector<float> values(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        values[size_t(i)] = (i % 2 ? amplitude : -amplitude) + step * float(i);
    return values;
}

std::vector<float> scaledIdentity(int n, float s)
{
    std::vector<float> values(size_t(n) * size_t(n), 0.0f);
    for (int i = 0; i < n; ++i)
        values[size_t(i) * size_t(n) + size_t(i)] = s;
    return values;
}

void fillNamedControls(CtlContent& ctl, const Sizes& sizes)
{
    const int blockSizes[4] = {sizes.gs, sizes.ga, sizes.ts, sizes.ta};
    const char* names[4] = {"Jaw", "Tilt", "Tan", "Blush"};
    for (int list = 0; list < 4; ++list) {
        if (blockSizes[list] == 0)
            continue;
        CtlNamedControl unit;
        unit.direction.assign(size_t(blockSizes[list]), 0.0f);
        unit.direction[0] = 1.0f;
        unit.name = names[list];
        unit.wideName = std::u16string(unit.name.begin(), unit.name.end()) + u"\u00e9";
        ctl.named[list].push_back(unit);
        CtlNamedControl spread = unit;
        spread.direction = ramp(blockSizes[list], 0.5f, 0.25f);
        spread.name += "2";
        spread.wideName += u"2";
        ctl.named[list].push_back(spread);
    }
}

} // namespace

CtlContent controlContent(const Sizes& sizes, bool wideNames, bool genders)
{
    CtlContent ctl;
    ctl.wideNames = wideNames;
    ctl.geometryBasisId = 1001;
    ctl.textureBasisId = 2002;
    ctl.sizes = {sizes.gs, sizes.ga, sizes.ts, sizes.ta};
    fillNamedControls(ctl, sizes);
    const int channelSizes[2] = {sizes.gs, sizes.ts};
    for (int g = 0; g < kCtlGroupCount; ++g) {
        for (int c = 0; c < 2; ++c) {
            ctl.linear[g][0][c] = {ramp(channelSizes[c], 0.5f + 0.05f * float(g), 0.1f), 30.0f};
            ctl.linear[g][1][c] = {alternating(channelSizes[c], 0.3f, 0.02f), 0.0f};
        }
        for (int t = 0; t < kCtlGroupCount; ++t)
            ctl.race[g][t] = {ramp(sizes.gs, 0.1f * float(g + 1), 0.01f * float(t)),
                              ramp(sizes.ts, 0.2f, -0.01f * float(t)), 0.5f};
        CtlGroupStats& stats = ctl.groups[g];
        stats.meanShape = ramp(sizes.gs, 0.0f, 0.05f * float(g));
        stats.meanTexture = ramp(sizes.ts, 0.01f * float(g), 0.0f);
        stats.joint = scaledIdentity(sizes.gs + sizes.ts, 1.0f);
        stats.whitenShape = scaledIdentity(sizes.gs, 1.0f);
        stats.whitenTexture = scaledIdentity(sizes.ts, 1.0f);
    }
    if (genders)
        for (int d = 0; d < 2; ++d)
            // Joint 0: a gendered random face is exactly the distribution's mean.
            ctl.genders.push_back({ramp(sizes.gs, d ? 1.0f : -1.0f, 0.0f), ramp(sizes.ts, d ? 2.0f : -2.0f, 0.0f),
                                   scaledIdentity(sizes.gs + sizes.ts, 0.0f)});
    return ctl;
}

std::string writeControlFile(const std::string& path, const Sizes& sizes, bool wideNames, bool genders)
{
    EXPECT_TRUE(writeCtlFile(path, controlContent(sizes, wideNames, genders)));
    return path;
}

} // namespace testmodel
