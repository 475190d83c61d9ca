#include "OwnHue.h"

#include <cmath>

namespace modelgen::paint {

namespace {

struct LumaChroma {
    double luma, cb, cr;
};

LumaChroma split(const Rgb& c)
{
    return {0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2], -0.168736 * c[0] - 0.331264 * c[1] + 0.5 * c[2],
            0.5 * c[0] - 0.418688 * c[1] - 0.081312 * c[2]};
}

// Below this chroma (0..255 scale) a colour is grey and has no hue to keep.
constexpr double kGreyChroma = 1.0;

} // namespace

Rgb alongOwnHue(const Rgb& change, const Rgb& colour, double chromaShare)
{
    const LumaChroma d = split(change), m = split(colour);
    const double chroma = std::hypot(m.cb, m.cr);
    // The share of the colour's own chroma to add: the change's chroma along it.
    const double share = chroma < kGreyChroma ? 0.0 : chromaShare * (d.cb * m.cb + d.cr * m.cr) / (chroma * chroma);
    Rgb out;
    for (int c = 0; c < 3; ++c)
        out[c] = static_cast<float>(d.luma + share * (colour[c] - m.luma));
    return out;
}

} // namespace modelgen::paint
