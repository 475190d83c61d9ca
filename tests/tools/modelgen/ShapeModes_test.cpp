/*
 * Checks the shape modes of the one model that sharedModel() builds. The 50 symmetric and 30
 * asymmetric modes must mirror or antimirror through the mesh's mirror map and fall in order of
 * variance, with the broad proportions among the first six. Named modes must move the regions
 * their names say, coincident skin and eye vertices must move identically, and rebuilding from the
 * default seed must give the same names and variances.
 */
#include "SharedModel.h"

#include <gtest/gtest.h>

using namespace modelgen;

namespace {

// Largest deviation from d(mirror(i)) = symmetry x M d(i), relative to the mode's largest displacement.
double symmetryError(const ShapeMode& mode, const std::vector<int>& mirror, double symmetry)
{
    // largest tracks the biggest displacement seen and error the worst mismatch, both over the
    // vertices that the mirror map lists.
    double largest = 0.0, error = 0.0;
    for (size_t i = 0; i < mirror.size(); ++i) {
        const Vec3& d = mode.displacement[i];
        largest = std::max(largest, length(d));
        // With symmetry 1 the mirror vertex must move by the mirrored displacement; with -1 by its
        // negation, as an antisymmetric mode requires.
        error = std::max(error, length(mode.displacement[mirror[i]] - mirrored(d) * symmetry));
    }
    // A mode that moves nothing returns 1.0, so it fails any tolerance below one rather than
    // dividing zero by zero.
    return largest > 0.0 ? error / largest : 1.0;
}

} // namespace

TEST(ShapeModes, SymmetricModesMirrorAndAsymmetricOnesAntimirror)
{
    const FaceModel& model = sharedModel();
    ASSERT_EQ(model.shape.symmetric.size(), 50u);
    ASSERT_EQ(model.shape.asymmetric.size(), 30u);
    for (size_t k = 0; k < model.shape.symmetric.size(); ++k)
        EXPECT_LT(symmetryError(model.shape.symmetric[k], model.mesh.mirror, 1.0), 1e-12) << "symmetric mode " << k;
    for (size_t k = 0; k < model.shape.asymmetric.size(); ++k)
        EXPECT_LT(symmetryError(model.shape.asymmetric[k], model.mesh.mirror, -1.0), 1e-12) << "asymmetric mode " << k;
}

TEST(ShapeModes, OrderedByDecreasingVarianceWithBroadProportionsFirst)
{
    const ShapeBasis& shape = sharedModel().shape;
    for (const auto* list : {&shape.symmetric, &shape.asymmetric})
        for (size_t k = 1; k < list->size(); ++k)
            EXPECT_GE(modeVariance((*list)[k - 1]), modeVariance((*list)[k])) << "mode " << k;
    for (const char* broad : {"Face width", "Face length", "Jaw width", "Cranium size"}) {
        // The ASSERT stops the test on a negative index, which the check below would otherwise
        // pass.
        const int k = modeIndex(shape.symmetric, broad);
        ASSERT_GE(k, 0) << broad;
        EXPECT_LT(k, 6) << broad;
    }
    for (const char* named :
         {"Nose length", "Nose width", "Brow ridge", "Eye spacing", "Lip fullness", "Chin prominence"})
        EXPECT_GE(modeIndex(shape.symmetric, named), 0) << named;
}

TEST(ShapeModes, NamedModesMoveWhatTheirNamesSay)
{
    const FaceModel& model = sharedModel();
    const auto moveOf = [&](const char* name, const Vec3& at) {
        const ShapeMode& mode = model.shape.symmetric[modeIndex(model.shape.symmetric, name)];
        // A linear scan over every position; on a tie the lower index stays.
        size_t nearest = 0;
        for (size_t i = 1; i < model.positions.size(); ++i)
            if (length(model.positions[i] - at) < length(model.positions[nearest] - at))
                nearest = i;
        return mode.displacement[nearest];
    };
    EXPECT_LT(moveOf("Nose length", {0.0, -3.6, 11.0}).y, -0.1);       // the tip moves down
    EXPECT_GT(moveOf("Chin prominence", {0.0, -10.0, 8.2}).z, 0.2);    // the chin comes forward
    EXPECT_GT(moveOf("Eye spacing", {3.15, 0.0, 7.4}).x, 0.1);         // the left eye moves left
    EXPECT_GT(moveOf("Jaw width", {6.0, -8.0, 1.0}).x, 0.2);           // the jaw widens
    EXPECT_GT(moveOf("Brow ridge", {2.9, 2.3, 8.3}).z, 0.15);          // the brow comes forward
    // Negating y turns "the chin drops" into a positive threshold: y must fall below -0.4.
    EXPECT_GT(moveOf("Face length", {0.0, -11.5, 6.0}).y * -1.0, 0.4); // the chin drops
}

TEST(ShapeModes, CoincidentVerticesOfSkinAndEyesMoveTogether)
{
    const FaceModel& model = sharedModel();
    const size_t skinCount = model.mesh.skin.positions.size();
    const size_t eyeCount = model.mesh.eyeRight.positions.size();
    for (const auto* list : {&model.shape.symmetric, &model.shape.asymmetric})
        for (const ShapeMode& mode : *list)
            for (size_t k = 0; k < model.mesh.rimLeft.size(); ++k) {
                // The displacements list the skin, then the right eye, then the left eye. So
                // left-eye vertex k sits at skinCount + eyeCount + k and must match the skin
                // vertex rimLeft[k] exactly, not merely closely.
                EXPECT_EQ(
                    length(mode.displacement[skinCount + eyeCount + k] - mode.displacement[model.mesh.rimLeft[k]]),
                    0.0);
                EXPECT_EQ(length(mode.displacement[skinCount + k] - mode.displacement[model.mesh.rimRight[k]]), 0.0);
            }
}

TEST(ShapeModes, TheSameSeedGivesTheSameModes)
{
    const FaceModel& model = sharedModel();
    // Rebuilt from the model's own positions and mirror map, so only the seed's determinism is
    // under test; names and variances must be equal, not near.
    const ShapeBasis again = buildShapeBasis(model.positions, model.mesh.mirror, kDefaultSeed);
    ASSERT_EQ(again.symmetric.size(), model.shape.symmetric.size());
    for (size_t k = 0; k < again.symmetric.size(); ++k) {
        EXPECT_EQ(again.symmetric[k].name, model.shape.symmetric[k].name);
        EXPECT_EQ(modeVariance(again.symmetric[k]), modeVariance(model.shape.symmetric[k]));
    }
}
