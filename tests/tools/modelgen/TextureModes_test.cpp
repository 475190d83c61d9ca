/*
 * Checks the texture side of the shared model. There must be fifty 256 x 256 skin modes in falling
 * variance, each equal to its own mirror across the columns, with the named modes present. The
 * mean paint must give lips redder than the cheek, dark brows and crown, a dark pupil and a bright
 * white.
 */
#include "SharedModel.h"

#include "modelgen/FacePaint.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace modelgen;

TEST(TextureModes, FiftySymmetricModesInDecreasingVariance)
{
    const std::vector<TextureMode>& modes = sharedModel().texture;
    ASSERT_EQ(modes.size(), 50u);
    for (size_t k = 0; k < modes.size(); ++k) {
        const ColourImage& skin = modes[k].skin;
        ASSERT_EQ(skin.width, 256);
        ASSERT_EQ(skin.height, 256);
        if (k > 0) {
            EXPECT_GE(textureModeVariance(modes[k - 1]), textureModeVariance(modes[k])) << "mode " << k;
        }
        // The fitting library keeps only the left half and mirrors it.
        for (int y = 0; y < skin.height; y += 7)
            for (int x = 0; x < skin.width / 2; ++x)
                ASSERT_EQ(skin.at(x, y), skin.at(mirroredColumn(x, skin.width), y))
                    << "mode " << k << " at " << x << "," << y;
    }
    for (const char* name : {"Skin tone", "Redness", "Lip colour", "Brow darkness"}) {
        bool found = false;
        // found stays true once any mode carries the name.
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
        // best starts far behind the head, so any vertex in the 0.15 cm box replaces it, and the
        // one with the largest z wins.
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
    // Redness measured as red minus green, against the cheek's.
    EXPECT_GT(lip[0] - lip[1], cheek[0] - cheek[1]); // lips are redder
    EXPECT_LT(brightness(brow), 0.5 * brightness(cheek));
    EXPECT_LT(brightness(crown), 0.5 * brightness(cheek));
    // brightness sums all three channels, so 60 and 600 are on that summed scale.
    EXPECT_LT(brightness(paint::eyeColour(0.0, 0.0)), 60.0f);  // pupil
    EXPECT_GT(brightness(paint::eyeColour(0.7, 0.0)), 600.0f); // white of the eye
    // Both display textures come from the same painting.
    const ColourImage texture = paintSkinTexture(model.surface256);
    EXPECT_EQ(texture.width, 256);
}
