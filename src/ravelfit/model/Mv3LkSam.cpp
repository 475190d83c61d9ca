/*
 * Builds the model's linearisation table, reports whether the required parts are loaded and counts
 * modes. newRevision gives each model and each successful load step a new number.
 */
#include "ravelfit/model/Mv3LkSam.h"

#include "ravelfit/core/diagnostics/MvAssert.h"

#include <atomic>
#include <cmath>

Mv3LkSam::Mv3LkSam()
{
    newRevision();
    // g = e^0.385 ≈ 1.47; entry 128 is about 255 × 0.502^1.47 ≈ 93.
    const double g = std::exp(0.385);
    for (int i = 0; i < 256; ++i)
        linearisation_[i] = float(255.0 * std::pow(i / 255.0, g));
}

bool Mv3LkSam::isLoaded() const
{
    return !surface_.triangles().empty() && meanTexture_[0].width() != 0 && !geometryModes_[symmetric].empty() &&
           !textureModes_[symmetric].empty();
}

std::size_t Mv3LkSam::modeCount(unsigned channel, unsigned symmetry) const
{
    mvAssert(channel < 2, mvid::samModeCountChannel);
    mvAssert(symmetry < 2, mvid::samModeCountSymmetry);
    return channel == 0 ? geometryModes_[symmetry].size() : textureModes_[symmetry].size();
}

void Mv3LkSam::newRevision()
{
    // One counter shared by every instance, including the fresh model that load builds, so
    // revisions start at 1 and two models never share a number while it has not wrapped.
    static std::atomic<std::uint64_t> last{0};
    revision_ = last.fetch_add(1, std::memory_order_relaxed) + 1;
}
