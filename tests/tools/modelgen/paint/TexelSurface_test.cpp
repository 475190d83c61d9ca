#include "modelgen/paint/TexelSurface.h"

#include <gtest/gtest.h>

#include <vector>

using namespace modelgen;

namespace {

// A square of skin laid over the whole layout in strips a quarter of a texel high, whose edges are alternately in
// shade (0) and open (1), as the rings round the lids lie closer than a texel: the shade's mean is 0.5 everywhere.
struct StripedSquare {
    MeshPart skin;
    std::vector<double> shade;
};

StripedSquare stripedSquare(int side)
{
    StripedSquare square;
    const int lines = 4 * side + 1;
    for (int k = 0; k < lines; ++k)
        for (const double u : {0.0, 1.0}) {
            const double v = static_cast<double>(k) / (lines - 1);
            square.skin.positions.push_back({u, v, 0.0});
            square.skin.texCoords.push_back({u, v});
            square.shade.push_back(k % 2 == 0 ? 0.0 : 1.0);
        }
    for (int k = 0; k + 1 < lines; ++k) {
        const int a = 2 * k, b = a + 1, c = a + 3, d = a + 2;
        for (const Triangle& t : {Triangle{a, b, c}, Triangle{a, c, d}}) {
            square.skin.triangles.push_back(t);
            square.skin.texTriangles.push_back(t);
        }
    }
    return square;
}

} // namespace

// Each texel carries the mean of the shade over its footprint, not the value at its centre: where the skin's
// strips lie closer than a texel, a sample at each centre picked one strip's edge or the next from texel to
// texel, in blocks that a view shows as streaks. Sampled at their centres, every texel of this square takes the
// shade of the strips' edges through them, 0 where the mean is 0.5.
TEST(TexelSurface, EachTexelCarriesTheMeanShadeOverItsFootprint)
{
    constexpr int kSide = 4;
    const StripedSquare square = stripedSquare(kSide);
    const TexelSurface surface = mapSkinTexels(square.skin, kSide, square.shade);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const size_t i = static_cast<size_t>(y) * kSide + x;
            ASSERT_TRUE(surface.covered[i]) << "texel " << x << ", " << y;
            EXPECT_NEAR(surface.shade[i], 0.5, 0.1) << "texel " << x << ", " << y;
        }
}
