#include "tools/modelgen/support/SharedModel.h"

#include "modelgen/modes/TextureModes.h"
#include "modelgen/paint/BakedShading.h"
#include "modelgen/shape/HeadShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

using namespace modelgen;

namespace {

// The texel whose point is the skin's foremost one near (x, y): what a frontal view shows there.
size_t frontTexel(const TexelSurface& surface, double x, double y)
{
    size_t best = 0;
    double bestZ = -1e9;
    for (size_t i = 0; i < surface.points.size(); ++i) {
        const Vec3& p = surface.points[i];
        if (surface.covered[i] && std::abs(p.x - x) < 0.15 && std::abs(p.y - y) < 0.15 && p.z > bestZ) {
            bestZ = p.z;
            best = i;
        }
    }
    return best;
}

size_t nearestTexel(const TexelSurface& surface, const Vec3& at)
{
    size_t best = 0;
    for (size_t i = 0; i < surface.points.size(); ++i)
        if (surface.covered[i] && length(surface.points[i] - at) < length(surface.points[best] - at))
            best = i;
    return best;
}

// Mean luminance of the texels within 0.25 cm of a texel's point, so that the skin's grain averages out.
double luminanceAround(const ColourImage& texture, const TexelSurface& surface, size_t centre)
{
    double sum = 0.0;
    int count = 0;
    for (size_t i = 0; i < surface.points.size(); ++i)
        if (surface.covered[i] && length(surface.points[i] - surface.points[centre]) < 0.25) {
            const Rgb& c = texture.texels[i];
            sum += 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
            ++count;
        }
    return sum / count;
}

struct ShadedPlace {
    const char* name;
    Vec3 at; // x, y of a frontal view (foremost skin), or a point of the skin when `front` is false
    bool front;
    double lowest; // the shade factor's bounds there
    double highest;
};

} // namespace

// Measured on the display texture's surface: sockets and creases are darkened, open skin is not, and no
// place is darkened to soot.
TEST(BakedShading, TheHeadShadesItsSocketsAndCreasesAndLeavesOpenSkinAlone)
{
    const TexelSurface& surface = sharedModel().surface512;
    const ShadedPlace places[] = {
        {"cheek", {4.0, -3.0, 0.0}, true, 0.97, 1.0},
        {"forehead", {0.0, 5.0, 0.0}, true, 0.97, 1.0},
        {"chin", {0.0, -10.0, 0.0}, true, 0.95, 1.0},
        {"eye socket beside the nose's root", {1.7, 0.0, 0.0}, true, 0.55, 0.8},
        {"fold over the upper lid's crease", {3.2, 1.2, 0.0}, true, 0.6, 0.85},
        {"under the brow", {3.0, 1.8, 0.0}, true, 0.8, 0.95},
        {"beside the nose", {1.6, -3.0, 0.0}, true, 0.75, 0.92},
        {"under the nose", {0.0, -5.3, 0.0}, true, 0.7, 0.9},
        {"under the lower lip", {0.0, -8.4, 0.0}, true, 0.6, 0.85},
        {"throat under the jaw", {0.0, -12.5, 0.0}, true, 0.7, 0.9},
        {"behind the ear", {7.0, -1.2, -2.6}, false, 0.5, 0.75},
    };
    for (const ShadedPlace& place : places) {
        const size_t i = place.front ? frontTexel(surface, place.at.x, place.at.y) : nearestTexel(surface, place.at);
        EXPECT_GE(surface.shade[i], place.lowest) << place.name;
        EXPECT_LE(surface.shade[i], place.highest) << place.name;
    }
}

// The colours a person sees: the eye sockets and the skin under the nose darker than the cheek by a clear
// margin, whatever the paint adds.
TEST(BakedShading, TheMeanTextureIsDarkerInTheSocketsAndUnderTheNoseThanOnTheCheek)
{
    const FaceModel& model = sharedModel();
    for (const TexelSurface* surface : {&model.surface256, &model.surface512}) {
        const ColourImage texture = paintSkinTexture(*surface, model.texture);
        const double cheek = luminanceAround(texture, *surface, frontTexel(*surface, 4.0, -3.0));
        const double socket = luminanceAround(texture, *surface, frontTexel(*surface, 1.7, 0.0));
        const double underNose = luminanceAround(texture, *surface, frontTexel(*surface, 0.0, -5.3));
        EXPECT_LT(socket, 0.8 * cheek) << surface->side;
        EXPECT_GT(socket, 0.5 * cheek) << surface->side;
        EXPECT_LT(underNose, 0.9 * cheek) << surface->side;
    }
}

// The skin round the nostrils' rims, which the tip's outline crosses in three-quarter view, keeps most of its
// light while the walls inside stay at the floor: when the rims counted their sky down the hollow as closed
// and averaged with the wall beside them, 40 of their 56 vertices lay at the floor (0.5), 0.56 on average,
// and the outline showed them as a dotted dark line.
TEST(BakedShading, TheNostrilsRimsAreNotShadedByTheHollowTheyOpenOnto)
{
    const MeshPart& skin = sharedModel().mesh.skin;
    const std::vector<Vec3>& p = skin.positions;
    std::vector<double> shade = skinOpenness(sharedModel().mesh);
    for (double& s : shade)
        s = bakedShade(s);
    const auto inside = [&](int v) { return nostrilDepth(p[v]) > 0.0; };
    std::set<int> rim;
    for (const Triangle& t : skin.triangles)
        for (int k = 0; k < 3; ++k)
            if (!inside(t[k]) && (inside(t[(k + 1) % 3]) || inside(t[(k + 2) % 3])))
                rim.insert(t[k]);
    double sum = 0.0, wall = 0.0;
    int atTheFloor = 0, wallCount = 0;
    for (int v : rim) {
        sum += shade[v];
        atTheFloor += shade[v] < 0.52;
    }
    for (size_t v = 0; v < p.size(); ++v)
        if (nostrilDepth(p[v]) > 0.1) {
            wall += shade[v];
            ++wallCount;
        }
    EXPECT_GT(sum / rim.size(), 0.64) << rim.size() << " vertices round the rims";
    EXPECT_LE(atTheFloor, 8) << "of " << rim.size() << " vertices round the rims at the floor";
    EXPECT_LT(wall / wallCount, 0.55) << "on the walls";
}
