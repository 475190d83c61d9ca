/*
 * Tests for QanControlsC, which reads and sets age, gender, caricature, asymmetry and race values
 * on a face's coefficient blocks. Most tests load controls from a control file that testmodel
 * writes and qanReadCtlFile reads, and they build a fixed off-mean face with someFace. Each test
 * then checks one of four things: values read back as they were set, blocks that a call should not
 * touch stay equal, bad arguments report exact internal error ids and leave the face unchanged, or
 * degenerate loaded data and unloaded controls move nothing. Random tests rely on SetUp reseeding
 * with kSeed, so each run draws the same numbers.
 */
#include "plastiq/face/Controls.h"

#include "support/InternalErrorRecorder.h"
#include "TestModelSet.h"
#include "common/LastError.h"
#include "plastiq/face/CtlFile.h"
#include "plastiq/util/QutRandom.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Shared bound for values read back after a set, where float round trips through the control
// directions lose a little precision.
constexpr float kTolerance = 1e-4f;
constexpr unsigned kSeed = 1234; // shown by every failure of a test that draws random numbers

// Pairs the loaded controls with the four block row counts read from the same file, indexed 0 to 3
// as someFace uses them.
struct LoadedControls {
    QanControlsC controls;
    int32_t sizes[4] = {};
};

// Writes a generated control file, then reads it back. genders selects the file variant that
// GroupZeroDrawsFromTheGenderDistributionsWhenPresent relies on. A failed read is a non-fatal
// expectation, so the test goes on with whatever the controls hold.
LoadedControls loadControls(bool genders = false, testmodel::Sizes sizes = {})
{
    LoadedControls loaded;
    int32_t geometryId = 0;
    int32_t textureId = 0;
    QanNamedControlLists lists;
    const std::string path = testmodel::writeControlFile(genders ? "genders.ctl" : "plain.ctl", sizes, false, genders);
    EXPECT_TRUE(qanReadCtlFile(path, geometryId, textureId, loaded.sizes, lists, loaded.controls));
    return loaded;
}

// A face off the mean in every block, so that caricature and asymmetry are not zero.
QanCoeffSet someFace(const int32_t sizes[4])
{
    QanCoeffSet face;
    for (int b = 0; b < 4; ++b) {
        // Each block is sized from the loaded file, so the face always matches the controls' block
        // sizes.
        face.block(b) = qanZeroColumn(uint32_t(sizes[b]));
        // Values cycle through seven levels from -0.8 to 1.0. For example, block 0 row 1 gives (5
        // % 7) = 5, and 0.3 * 5 - 0.8 = 0.7.
        for (int32_t i = 0; i < sizes[b]; ++i)
            face.block(b)(uint32_t(i), 0) = 0.3f * float((i * 5 + b) % 7) - 0.8f;
    }
    return face;
}

// loaded_ is a member initializer, so the control file is written and read again for every test
// instance, before SetUp runs.
class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lastErrorClear();
        // Reseeding per test makes the random draws independent of test order.
        qutRandSeed(kSeed);
    }
    LoadedControls loaded_ = loadControls();
    // Aliases the controls held in this fixture's own loaded_.
    const QanControlsC& controls_ = loaded_.controls;
};

TEST(Controls2x2, InverseAndProduct)
{
    // m is symmetric, so its element order does not matter. det = 5 and the inverse is
    // [[3,-1],[-1,2]] / 5. Applied to (3, 5), that gives (9 - 5) / 5 = 0.8 and (-3 + 10) / 5 =
    // 1.4.
    const QanFloat2x2 m = {2.0f, 1.0f, 1.0f, 3.0f};
    const QanFloat2 x = qanMul2x2(qanInvert2x2(m), {3.0f, 5.0f});
    EXPECT_NEAR(x[0], 0.8f, 1e-6f);
    EXPECT_NEAR(x[1], 1.4f, 1e-6f);
}

TEST_F(ControlsTest, AgeAndGenderReadTheirWantedValuesWithinLimits)
{
    // The first case lies inside the limits. The others show age clamped to 15..65 and gender to
    // -4..4: 80 reads as 65, -6 as -4, 3 as 15 and 9 as 4.
    const struct {
        float age, gender, expectedAge, expectedGender;
    } cases[] = {{40.0f, 1.5f, 40.0f, 1.5f}, {80.0f, -6.0f, 65.0f, -4.0f}, {3.0f, 9.0f, 15.0f, 4.0f}};
    for (int group : {0, 3})
        for (int channel : {QAN_SHAPE, QAN_TEXTURE})
            for (const auto& c : cases) {
                QanCoeffSet face = someFace(loaded_.sizes);
                const QanCoeffSet before = face;
                controls_.setAgeGender(group, channel, {c.age, c.gender}, face);
                EXPECT_NEAR(controls_.linearValue(group, QAN_AGE, channel, face), c.expectedAge, 1e-3f);
                EXPECT_NEAR(controls_.linearValue(group, QAN_GENDER, channel, face), c.expectedGender, 1e-3f);
                // Setting one channel must leave the other channel's symmetric block and this
                // channel's asymmetric block exactly equal to before.
                EXPECT_EQ(face.block(1 - channel, QAN_SYMMETRIC), before.block(1 - channel, QAN_SYMMETRIC));
                EXPECT_EQ(face.block(channel, QAN_ASYMMETRIC), before.block(channel, QAN_ASYMMETRIC));
            }
}

TEST_F(ControlsTest, CaricatureAndAsymmetryReadTheValueSetAndKeepAgeGender)
{
    for (int kind : {QAN_CARICATURE, QAN_ASYMMETRY})
        for (float value : {2.0f, 0.5f, 0.0f}) {
            QanCoeffSet face = someFace(loaded_.sizes);
            // Age and gender are read before the scale so the test can show that caricature and
            // asymmetry scale only the deviation beyond them.
            const float age = controls_.linearValue(2, QAN_AGE, QAN_SHAPE, face);
            const float gender = controls_.linearValue(2, QAN_GENDER, QAN_SHAPE, face);
            controls_.setCaricature(2, QAN_SHAPE, kind, value, face);
            // 0 is raised to 0.01, so a face never collapses onto the mean.
            EXPECT_NEAR(controls_.caricature(2, QAN_SHAPE, kind, face), std::max(value, 0.01f), kTolerance);
            EXPECT_NEAR(controls_.linearValue(2, QAN_AGE, QAN_SHAPE, face), age, 1e-3f);
            EXPECT_NEAR(controls_.linearValue(2, QAN_GENDER, QAN_SHAPE, face), gender, 1e-3f);
        }
}

TEST_F(ControlsTest, FacesWithoutDeviationAreLeftAlone)
{
    // At the group mean (plus age and gender) the caricature is 0 and cannot be scaled.
    QanCoeffSet face = someFace(loaded_.sizes);
    QanBlock& shape = face.block(QAN_SHAPE, QAN_SYMMETRIC);
    // The mean comes from the same generated content that loadControls wrote with default sizes,
    // so the shape block sits exactly at group 0's mean.
    const std::vector<float> mean = testmodel::controlContent({}).groups[0].meanShape;
    for (uint32_t i = 0; i < shape.rows(); ++i)
        shape(i, 0) = mean[i];
    const QanBlock atMean = shape;
    controls_.setCaricature(0, QAN_SHAPE, QAN_CARICATURE, 0.0f, face);
    EXPECT_EQ(controls_.caricature(0, QAN_SHAPE, QAN_CARICATURE, face), 0.0f);
    EXPECT_EQ(face.block(QAN_SHAPE, QAN_SYMMETRIC), atMean);
    // A zero asymmetric block has nothing to scale, so even a factor of 3 must leave it zero.
    face.block(QAN_SHAPE, QAN_ASYMMETRIC) = qanZeroColumn(3);
    controls_.setCaricature(0, QAN_SHAPE, QAN_ASYMMETRY, 3.0f, face);
    EXPECT_EQ(face.block(QAN_SHAPE, QAN_ASYMMETRIC), qanZeroColumn(3));
    // An empty asymmetric block has no asymmetry rather than 0 / 0.
    face.block(QAN_TEXTURE, QAN_ASYMMETRIC) = QanBlock();
    EXPECT_EQ(controls_.caricature(0, QAN_TEXTURE, QAN_ASYMMETRY, face), 0.0f);
}

TEST_F(ControlsTest, RaceMorphReadsTheValueSet)
{
    QanCoeffSet face = someFace(loaded_.sizes);
    // After a morph from group 1 toward group 3, that pair reads back 2.5. The reversed pair reads
    // something else, so the value depends on the direction.
    controls_.setRaceMorph(1, 3, 2.5f, face);
    EXPECT_NEAR(controls_.raceMorphValue(1, 3, face), 2.5f, kTolerance);
    EXPECT_NE(controls_.raceMorphValue(3, 1, face), 2.5f);
}

TEST_F(ControlsTest, BlendKeepsTheEndsAndExtrapolates)
{
    const QanCoeffSet a = someFace(loaded_.sizes);
    QanCoeffSet b = a;
    // b gets a different caricature level, and its first row is shifted so that it is not just a
    // rescaled copy of a.
    controls_.setCaricature(0, QAN_SHAPE, QAN_CARICATURE, 0.4f, b);
    b.block(QAN_SHAPE, QAN_SYMMETRIC)(0, 0) += 0.7f;
    const float levelA = controls_.caricature(0, QAN_SHAPE, QAN_CARICATURE, a);
    for (float w : {1.0f, 0.0f, 1.5f}) {
        QanCoeffSet out = a;
        controls_.blendBlock(QAN_SHAPE, QAN_SYMMETRIC, w, a, b, out);
        // At w = 1 the output is a and at w = 0 it is b. At w = 1.5 the test expects a's
        // caricature level, not an extrapolated one.
        const float expectedLevel = w == 0.0f ? controls_.caricature(0, QAN_SHAPE, QAN_CARICATURE, b) : levelA;
        EXPECT_NEAR(controls_.caricature(0, QAN_SHAPE, QAN_CARICATURE, out), expectedLevel, kTolerance) << w;
        // Row values are checked only at the two ends, since the extrapolated rows have no fixed
        // expectation.
        if (w != 1.5f) {
            const QanBlock& end = w == 1.0f ? a.block(0, 0) : b.block(0, 0);
            for (uint32_t i = 0; i < end.rows(); ++i)
                EXPECT_NEAR(out.block(0, 0)(i, 0), end(i, 0), kTolerance) << w << " row " << i;
        }
    }
}

TEST_F(ControlsTest, RandomFacesLeanTheWayTheSexTypeAsks)
{
    SCOPED_TRACE(::testing::Message() << "random seed " << kSeed);
    // Twenty rounds per sex type with the fixed seed. Sex type 0 must give a combined shape and
    // texture gender at or below zero, and sex type 1 at or above it.
    for (int round = 0; round < 20; ++round)
        for (int sexType : {0, 1}) {
            QanCoeffSet face;
            controls_.randomFace(2, sexType, face);
            // With the default test sizes, a random face gets a two-row texture asymmetric block,
            // so later reads index valid rows.
            ASSERT_EQ(face.block(QAN_TEXTURE, QAN_ASYMMETRIC).rows(), 2u);
            const float shape = controls_.linearValue(2, QAN_GENDER, QAN_SHAPE, face);
            const float texture = controls_.linearValue(2, QAN_GENDER, QAN_TEXTURE, face);
            if (sexType == 0)
                EXPECT_LE(shape + texture, 1e-4f) << round;
            else
                EXPECT_GE(shape + texture, -1e-4f) << round;
        }
}

TEST_F(ControlsTest, GroupZeroDrawsFromTheGenderDistributionsWhenPresent)
{
    // With the gendered file, group 0 yields the exact values -1 or 1 and -2 or 2 at these rows,
    // so the face comes from the file's gender distributions for the requested sex.
    const LoadedControls gendered = loadControls(true);
    for (int sexType : {0, 1}) {
        QanCoeffSet face;
        gendered.controls.randomFace(0, sexType, face);
        EXPECT_EQ(face.block(QAN_SHAPE, QAN_SYMMETRIC)(0, 0), sexType ? 1.0f : -1.0f);
        EXPECT_EQ(face.block(QAN_TEXTURE, QAN_SYMMETRIC)(4, 0), sexType ? 2.0f : -2.0f);
    }
}

TEST_F(ControlsTest, NoiseOfZeroCopiesAndNoiseChangesEveryBlock)
{
    SCOPED_TRACE(::testing::Message() << "random seed " << kSeed);
    const QanCoeffSet in = someFace(loaded_.sizes);
    QanCoeffSet out;
    // A noise amount of 0 must copy the input exactly.
    controls_.addNoise(0.0f, in, out);
    EXPECT_EQ(out, in);
    controls_.addNoise(1.0f, in, out);
    // Noise of 1 keeps every block's row count but changes every block.
    for (int b = 0; b < 4; ++b) {
        EXPECT_EQ(out.block(b).rows(), in.block(b).rows());
        EXPECT_NE(out.block(b), in.block(b));
    }
}

TEST_F(ControlsTest, ArgumentsOutOfRangeAreReportedAndChangeNothing)
{
    namespace ids = internal_error_ids;
    QanCoeffSet face = someFace(loaded_.sizes);
    const QanCoeffSet before = face;
    // Getters called with bad arguments must return 0, not a partly computed value.
    const auto expectZero = [](float value) { EXPECT_EQ(value, 0.0f); };
    // Each case pairs a call having one argument out of range with the exact internal error ids it
    // must report. Kind 2 reports two ids, while kind -1 reports only one.
    const InternalCheckCase cases[] = {
        {"linearValue group",
         [&] { expectZero(controls_.linearValue(5, QAN_AGE, QAN_SHAPE, face)); },
         {ids::controlsLinearValueGroup}},
        {"linearValue control",
         [&] { expectZero(controls_.linearValue(0, 2, QAN_SHAPE, face)); },
         {ids::controlsLinearValueControl}},
        {"linearValue channel",
         [&] { expectZero(controls_.linearValue(0, QAN_AGE, 2, face)); },
         {ids::controlsLinearValueChannel}},
        {"setAgeGender",
         [&] {
             controls_.setAgeGender(0, 2, {40.0f, 1.0f}, face);
         },
         {ids::controlsSetAgeGenderArgs}},
        {"caricature group",
         [&] { expectZero(controls_.caricature(-1, QAN_SHAPE, QAN_CARICATURE, face)); },
         {ids::controlsCaricatureGroup}},
        {"caricature channel",
         [&] { expectZero(controls_.caricature(0, 2, QAN_CARICATURE, face)); },
         {ids::controlsCaricatureChannel}},
        {"caricature kind 2",
         [&] { expectZero(controls_.caricature(0, QAN_SHAPE, 2, face)); },
         {ids::controlsCaricatureKind, ids::controlsCaricatureOtherKind}},
        {"caricature kind -1",
         [&] { expectZero(controls_.caricature(0, QAN_SHAPE, -1, face)); },
         {ids::controlsCaricatureOtherKind}},
        {"setCaricature group",
         [&] { controls_.setCaricature(5, QAN_SHAPE, QAN_CARICATURE, 2.0f, face); },
         {ids::controlsSetCaricatureGroup}},
        {"setCaricature channel",
         [&] { controls_.setCaricature(0, 2, QAN_CARICATURE, 2.0f, face); },
         {ids::controlsSetCaricatureChannel}},
        {"setCaricature kind",
         [&] { controls_.setCaricature(0, QAN_SHAPE, 2, 2.0f, face); },
         {ids::controlsSetCaricatureKind}},
        {"raceMorphValue source",
         [&] { expectZero(controls_.raceMorphValue(5, 0, face)); },
         {ids::controlsRaceValueSource}},
        {"raceMorphValue target",
         [&] { expectZero(controls_.raceMorphValue(0, -1, face)); },
         {ids::controlsRaceValueTarget}},
        {"raceMorphValue same",
         [&] { expectZero(controls_.raceMorphValue(2, 2, face)); },
         {ids::controlsRaceValueSame}},
        {"setRaceMorph source", [&] { controls_.setRaceMorph(-1, 0, 1.0f, face); }, {ids::controlsSetRaceSource}},
        {"setRaceMorph target", [&] { controls_.setRaceMorph(0, 5, 1.0f, face); }, {ids::controlsSetRaceTarget}},
        {"setRaceMorph same", [&] { controls_.setRaceMorph(3, 3, 1.0f, face); }, {ids::controlsSetRaceSame}},
        {"randomFace sex type", [&] { controls_.randomFace(0, 3, face); }, {ids::controlsRandomFaceArgs}},
        {"randomGendered", [&] { controls_.randomGendered(2, face); }, {ids::controlsRandomGenderedArgs}},
    };
    // reportsExactly fails if any id other than the listed ones is reported. The face check after
    // each case shows no call wrote into it.
    for (const auto& c : cases) {
        EXPECT_TRUE(reportsExactly(c)) << c.call;
        EXPECT_EQ(face, before) << c.call;
    }
}

TEST(ControlsDegenerate, DirectionsAreReportedOnLoadAndMoveNothing)
{
    testmodel::Sizes sizes;
    modelfiles::CtlContent content = testmodel::controlContent(sizes);
    // Group 1's shape age direction is made all zeros.
    auto& zeroAge = content.linear[1][QAN_AGE][QAN_SHAPE].direction;
    zeroAge.assign(zeroAge.size(), 0.0f);
    auto& parallel = content.linear[2][QAN_GENDER][QAN_TEXTURE].direction;
    // Group 2's texture gender direction becomes twice its age direction, so the two are parallel.
    parallel = content.linear[2][QAN_AGE][QAN_TEXTURE].direction;
    for (float& value : parallel)
        value *= 2.0f;
    // The race 0 to 1 directions are zeroed too, yet only the age and gender ids are expected on
    // load. The morph below must still move nothing.
    content.race[0][1].shape.assign(content.race[0][1].shape.size(), 0.0f);
    content.race[0][1].texture.assign(content.race[0][1].texture.size(), 0.0f);
    ASSERT_TRUE(modelfiles::writeCtlFile("degenerate.ctl", content));

    LoadedControls loaded;
    QanNamedControlLists lists;
    int32_t geometryId = 0, textureId = 0;
    // The recorder is created before reading so it captures reports made during loading.
    InternalErrorRecorder recorder;
    ASSERT_TRUE(qanReadCtlFile("degenerate.ctl", geometryId, textureId, loaded.sizes, lists, loaded.controls));
    EXPECT_TRUE(recorder.sawExactly(
        {internal_error_ids::controlsAgeDirectionZero, internal_error_ids::controlsGenderDirectionParallel}));

    QanCoeffSet face = someFace(loaded.sizes);
    const QanCoeffSet before = face;
    loaded.controls.setAgeGender(1, QAN_SHAPE, {40.0f, 1.0f}, face);
    loaded.controls.setAgeGender(2, QAN_TEXTURE, {40.0f, 1.0f}, face);
    loaded.controls.setRaceMorph(0, 1, 2.0f, face);
    // Operations on the degenerate directions leave the face exactly as before.
    EXPECT_EQ(face, before);
    // Caricature on the degenerate groups stays finite rather than producing a NaN or an infinity.
    EXPECT_TRUE(std::isfinite(loaded.controls.caricature(1, QAN_SHAPE, QAN_CARICATURE, face)));
    EXPECT_TRUE(std::isfinite(loaded.controls.caricature(2, QAN_TEXTURE, QAN_CARICATURE, face)));
}

TEST(ControlsUnloaded, ValuesAreZeroAndOperationsDoNothing)
{
    // Default-constructed controls have loaded nothing. Getters return 0 and setters and
    // randomFace leave the face unchanged.
    QanControlsC controls;
    int32_t sizes[4] = {2, 2, 2, 2};
    QanCoeffSet face = someFace(sizes);
    const QanCoeffSet before = face;
    EXPECT_EQ(controls.linearValue(0, QAN_AGE, QAN_SHAPE, face), 0.0f);
    EXPECT_EQ(controls.caricature(0, QAN_SHAPE, QAN_CARICATURE, face), 0.0f);
    controls.setAgeGender(0, QAN_SHAPE, {40.0f, 1.0f}, face);
    controls.setRaceMorph(0, 1, 1.0f, face);
    controls.randomFace(0, 2, face);
    EXPECT_EQ(face, before);
}

} // namespace
