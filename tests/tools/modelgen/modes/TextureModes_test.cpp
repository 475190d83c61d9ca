#include "tools/modelgen/support/SharedModel.h"

#include "modelgen/shape/Anatomy.h"
#include "modelgen/common/Angles.h"
#include "modelgen/shape/EarShape.h"
#include "modelgen/paint/FacePaint.h"
#include "modelgen/shape/HeadShape.h"
#include "modelgen/mesh/MeshRay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

using namespace modelgen;

TEST(TextureModes, FiftySymmetricModesInDecreasingVariance)
{
    const std::vector<TextureMode>& modes = sharedModel().texture;
    const std::vector<double> share = texelShares(sharedModel().surface256);
    ASSERT_EQ(modes.size(), 50u);
    for (size_t k = 0; k < modes.size(); ++k) {
        const ColourImage& skin = modes[k].skin;
        ASSERT_EQ(skin.width, 256);
        ASSERT_EQ(skin.height, 256);
        if (k > 0) {
            EXPECT_GE(textureModeVariance(modes[k - 1], share), textureModeVariance(modes[k], share)) << "mode " << k;
        }
        // The fitting library keeps only the left half and mirrors it.
        for (int y = 0; y < skin.height; y += 7)
            for (int x = 0; x < skin.width / 2; ++x)
                ASSERT_EQ(skin.at(x, y), skin.at(mirroredColumn(x, skin.width), y))
                    << "mode " << k << " at " << x << "," << y;
    }
    for (const char* name : {"Skin tone", "Redness", "Lip colour", "Brow darkness"}) {
        bool found = false;
        for (const TextureMode& m : modes)
            found = found || m.name == name;
        EXPECT_TRUE(found) << name;
    }
}

TEST(TextureModes, MeanTextureHasSkinLipsBrowsHairAndEyes)
{
    const FaceModel& model = sharedModel();
    const auto brightness = [](const Rgb& c) { return c[0] + c[1] + c[2]; };
    // The colour of the skin's foremost point near (x, y) as seen from the front.
    const auto colourAt = [&model](double x, double y) {
        Vec3 best{0.0, 0.0, -1e9};
        for (const Vec3& p : model.mesh.skin.positions)
            if (std::abs(p.x - x) < 0.15 && std::abs(p.y - y) < 0.15 && p.z > best.z)
                best = p;
        return paint::skinColour(best);
    };
    const Rgb cheek = colourAt(4.0, -3.0);
    const Rgb lip = colourAt(0.0, -7.3);
    const Rgb brow = colourAt(3.0, 2.35);
    const Rgb crown = paint::skinColour({0.0, 11.0, 0.0});
    EXPECT_GT(lip[0] - lip[1], cheek[0] - cheek[1]); // lips are redder
    EXPECT_LT(brightness(brow), 0.5 * brightness(cheek));
    EXPECT_LT(brightness(crown), 0.5 * brightness(cheek));
    // The ear canal's floor faces out of the ear and catches a frontal light unless it is painted dark: its
    // floor is the skin nearest the head's centre along the canal's axis.
    const Vec3 canalAxis = leftEarCanalAxis();
    Vec3 canalFloor{0.0, 0.0, 0.0};
    double floorDepth = 1e9;
    for (const Vec3& p : model.mesh.skin.positions) {
        const Vec3 d = p - anatomy::rayCentre;
        const double along = dot(d, canalAxis);
        if (along > 0.0 && along < floorDepth && length(d - canalAxis * along) < 0.3) {
            floorDepth = along;
            canalFloor = p;
        }
    }
    EXPECT_LT(brightness(paint::skinColour(canalFloor)), 0.5 * brightness(cheek));
    EXPECT_LT(brightness(paint::eyeColour(0.0, 0.0)), 60.0f);  // pupil
    EXPECT_GT(brightness(paint::eyeColour(0.7, 0.0)), 600.0f); // white of the eye
    // Both display textures come from the same painting.
    const ColourImage texture = paintSkinTexture(model.surface256, model.texture);
    EXPECT_EQ(texture.width, 256);
}

namespace {

// The mean texture's colour where a ray meets the skin.
Rgb textureColourAt(const MeshPart& skin, const ColourImage& texture, const MeshHit& hit)
{
    const Triangle& corners = skin.texTriangles[hit.facet];
    double u = 0.0, v = 0.0;
    for (int k = 0; k < 3; ++k) {
        u += hit.weights[k] * skin.texCoords[corners[k]].u;
        v += hit.weights[k] * skin.texCoords[corners[k]].v;
    }
    return texture.sample(u, v);
}

} // namespace

// What shows of a nostril through its opening is painted dark, as the shade inside a person's nostril
// makes it: from the front, from below and from below the side, the texture over the skin seen more than
// 0.5 mm up inside the opening averages at most 40% of the cheek's brightness. Painted only from 0.3 mm up
// and a third of the way to dark, it averaged 59%, 50% and 47%, and from below the side the lit wall inside
// showed under the wing's dark rim as a slit along the wing.
TEST(TextureModes, TheInsideOfTheNostrilsIsDark)
{
    struct View {
        double yawDegrees, pitchDegrees;
    };
    constexpr double kStep = 0.04;
    const FaceModel& model = sharedModel();
    const MeshPart& skin = model.mesh.skin;
    const ColourImage texture = paintSkinTexture(model.surface256, model.texture);
    const auto brightness = [](const Rgb& c) { return c[0] + c[1] + c[2]; };
    const std::optional<MeshHit> cheekHit = castRay(skin, {4.0, -3.0, 20.0}, {0.0, 0.0, -1.0});
    ASSERT_TRUE(cheekHit);
    const double cheek = brightness(textureColourAt(skin, texture, *cheekHit));
    for (const View& view : {View{0.0, 0.0}, View{0.0, -60.0}, View{45.0, -35.0}})
        for (const double side : {-1.0, 1.0}) {
            // The view turned as the previews turn it, towards this side's nostril.
            const double yaw = -side * view.yawDegrees * kPi / 180.0, pitch = view.pitchDegrees * kPi / 180.0;
            const Vec3 right{std::cos(yaw), 0.0, std::sin(yaw)},
                up{std::sin(yaw) * std::sin(pitch), std::cos(pitch), -std::cos(yaw) * std::sin(pitch)};
            const Vec3 sight = cross(up, right);
            double sum = 0.0;
            int inside = 0;
            for (double a = -0.8; a <= 0.8; a += kStep)
                for (double b = -0.8; b <= 0.8; b += kStep) {
                    const Vec3 through = Vec3{0.58 * side, -4.2, 9.7} + right * a + up * b;
                    const std::optional<MeshHit> hit = castRay(skin, through - sight * 20.0, sight);
                    if (!hit || nostrilDepth(pointOf(skin, *hit)) <= 0.05)
                        continue;
                    sum += brightness(textureColourAt(skin, texture, *hit));
                    ++inside;
                }
            ASSERT_GT(inside, 0);
            EXPECT_LT(sum / inside, 0.4 * cheek) << (side > 0 ? "left" : "right") << " nostril seen at yaw "
                                                 << view.yawDegrees << ", pitch " << view.pitchDegrees;
        }
}

// The skin's grain does not repeat itself. Along lines over open skin, what is left of the colour once its
// changes over a centimetre and more are taken away must not match itself at any shift from half a centimetre
// to a few centimetres: a grain built from sines did, and showed as a mesh of diamonds in the program's view.
TEST(TextureModes, TheSkinsGrainHasNoRegularPattern)
{
    struct Line {
        const char* name;
        Vec3 from;
        Vec3 direction;
    };
    const Line lines[] = {
        {"across the forehead", {-3.5, 5.0, 7.6}, {1.0, 0.0, 0.0}},
        {"down the forehead", {1.5, 2.8, 7.8}, {0.0, 1.0, 0.0}},
        {"across the cheek", {2.5, -3.6, 7.0}, {0.5, 0.0, -0.8}},
        {"round the neck", {-4.0, -13.5, 2.5}, {1.0, 0.0, 0.0}},
    };
    constexpr double kStep = 0.02;  // cm
    constexpr int kSamples = 400;   // 8 cm
    constexpr int kHalfWindow = 25; // the local mean over 1 cm
    for (const Line& line : lines) {
        std::vector<double> red(kSamples);
        for (int k = 0; k < kSamples; ++k)
            red[k] = paint::skinColour(line.from + normalized(line.direction) * (k * kStep))[0];
        std::vector<double> grain;
        for (int k = kHalfWindow; k < kSamples - kHalfWindow; ++k) {
            double mean = 0.0;
            for (int j = k - kHalfWindow; j <= k + kHalfWindow; ++j)
                mean += red[j];
            grain.push_back(red[k] - mean / (2 * kHalfWindow + 1));
        }
        double power = 0.0;
        for (double g : grain)
            power += g * g;
        ASSERT_GT(power, 0.0) << line.name;
        double strongest = 0.0;
        for (size_t shift = 25; shift <= 150; ++shift) {
            double match = 0.0;
            for (size_t k = 0; k + shift < grain.size(); ++k)
                match += grain[k] * grain[k + shift];
            strongest = std::max(strongest, match / power);
        }
        EXPECT_LT(strongest, 0.5) << line.name;
    }
}

// From pale to dark skin and from pale to deep lips, the lips keep a natural colour: never less red than
// the cheek beside them, never towards a painted deep red (green falling to nothing), never near black.
TEST(TextureModes, LipsKeepANaturalColourFromPaleToDarkSkin)
{
    const FaceModel& model = sharedModel();
    const TexelSurface& surface = model.surface256;
    const ColourImage mean = paintSkinTexture(surface, model.texture);
    const auto texelNear = [&surface](const Vec3& at) {
        size_t best = 0;
        for (size_t i = 0; i < surface.points.size(); ++i)
            if (surface.covered[i] && length(surface.points[i] - at) < length(surface.points[best] - at))
                best = i;
        return best;
    };
    const auto mode = [&model](const char* name) {
        for (const TextureMode& m : model.texture)
            if (m.name == name)
                return &m.skin;
        return static_cast<const ColourImage*>(nullptr);
    };
    const ColourImage* tone = mode("Skin tone");
    const ColourImage* lipColour = mode("Lip colour");
    ASSERT_TRUE(tone && lipColour);
    const size_t lip = texelNear({0.0, -7.3, 8.8}), cheek = texelNear({4.0, -3.0, 7.0});
    ASSERT_GT(paint::lips(surface.points[lip]), 0.5);
    const auto colour = [&](size_t texel, double t, double l) {
        const int x = static_cast<int>(texel % surface.side), y = static_cast<int>(texel / surface.side);
        Rgb c{};
        for (int ch = 0; ch < 3; ++ch)
            c[ch] = static_cast<float>(mean.at(x, y)[ch] + t * tone->at(x, y)[ch] + l * lipColour->at(x, y)[ch]);
        return c;
    };
    // Coefficients in standard deviations: the darkest group's mean tone is about +1.5.
    for (double t : {-2.0, 0.0, 2.5})
        for (double l : {-2.0, 0.0, 2.0}) {
            const Rgb lips = colour(lip, t, l), skin = colour(cheek, t, 0.0);
            EXPECT_LE(lips[1] / lips[0], skin[1] / skin[0] + 0.05) << "tone " << t << ", lip colour " << l;
            EXPECT_GT(lips[1] / lips[0], 0.35) << "tone " << t << ", lip colour " << l;
            EXPECT_GT(lips[0] + lips[1] + lips[2], 0.45 * (skin[0] + skin[1] + skin[2]))
                << "tone " << t << ", lip colour " << l;
        }
}

// A beard's shadow is shaved stubble: its darkening varies from texel to texel, as the dots of hairs cut at
// the skin do, over a steady density. A shadow that varied only over centimetres read as grey paint: between
// neighbouring texels of the jaw and the chin it changed by 2.6% of itself on average.
TEST(TextureModes, TheBeardsShadowIsASpeckleOfStubble)
{
    const FaceModel& model = sharedModel();
    const TexelSurface& surface = model.surface256;
    const ColourImage* shadow = nullptr;
    for (const TextureMode& m : model.texture)
        if (m.name == "Beard shadow")
            shadow = &m.skin;
    ASSERT_TRUE(shadow);
    const auto fullBeard = [&surface](size_t i) {
        return surface.covered[i] && paint::beard(surface.points[i]) > 0.95 && paint::lips(surface.points[i]) == 0.0;
    };
    double step = 0.0, level = 0.0;
    for (int y = 0; y < surface.side; ++y)
        for (int x = 0; x + 1 < surface.side; ++x) {
            const size_t i = size_t(y) * surface.side + x;
            if (fullBeard(i) && fullBeard(i + 1) && length(surface.points[i + 1] - surface.points[i]) < 0.3) {
                step += std::abs(shadow->at(x + 1, y)[0] - shadow->at(x, y)[0]);
                level += std::abs(shadow->at(x, y)[0]);
            }
        }
    ASSERT_GT(level, 0.0);
    EXPECT_GT(step / level, 0.06);
}
