/*
 * Checks Mv3LkSam against the small model that SamFixtures.h writes as files in the working
 * folder: its loading, its refusal of spoilt files, geometry and normal synthesis, mirrored
 * fixed-point texture synthesis, extra-set deltas, the render texture, the detail mask, detail
 * encoding and photo detail. The fixture writes and loads the model once per suite, and each test
 * reads it only through a const reference. The load test writes its own files, spoils one per case
 * and writes it back, so every case starts from the good set. One test loads the generated model
 * instead of the small one.
 */
#include "ravelfit/model/Mv3LkSam.h"

#include "../core/CheckIds.h"
#include "GeneratedModel.h"
#include "MatrixPrinting.h"
#include "SamFixtures.h"
#include "common/LastError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <functional>
#include <random>

namespace {

using PixelB = QimRgbaT<unsigned char>;
using PixelF = QimRgbaT<float>;

// Fills a one-column matrix with the values in order; an empty list gives a column of no rows,
// which the shape checks below use as a wrong row count.
MvMatrixV<float> column(std::vector<float> values)
{
    MvMatrixV<float> c(std::uint32_t(values.size()), 1);
    for (std::uint32_t i = 0; i < values.size(); ++i)
        c(i, 0) = values[i];
    return c;
}

// The model of SamFixtures.h, written and loaded once; the tests only read it.
class Mv3LkSamTest : public ::testing::Test {
protected:
    // The files must be written before loadSam, which reads them by name from the working folder
    // (see the missing-file cases below).
    static void SetUpTestSuite()
    {
        SamFiles().write();
        loaded_ = new Mv3LkSam;
        loadSam(*loaded_);
    }
    // Nulling the pointer means no later code can reach the freed model through it.
    static void TearDownTestSuite()
    {
        delete loaded_;
        loaded_ = nullptr;
    }

    // Owned by the suite and shared by its tests; sam_ binds to it when each test object is built,
    // which is after SetUpTestSuite has run, and gives that test read-only access.
    static Mv3LkSam* loaded_;
    const Mv3LkSam& sam_ = *loaded_;
};

// Needs this definition outside the class because the member isn't declared inline.
Mv3LkSam* Mv3LkSamTest::loaded_ = nullptr;

// The first argument of modeCount picks geometry (0) or texture (1), as the benchmark's printout
// also uses them; an index of 2 in either position fails its own check.
TEST_F(Mv3LkSamTest, LoadsEveryPartOfTheModel)
{
    EXPECT_TRUE(sam_.isLoaded());
    EXPECT_EQ(sam_.modeCount(0, 0), 2u);
    EXPECT_EQ(sam_.modeCount(0, 1), 1u);
    EXPECT_EQ(sam_.modeCount(1, 0), 2u);
    EXPECT_EQ(sam_.modeCount(1, 1), 1u);
    expectAssertion([&] { sam_.modeCount(2, 0); }, mvid::samModeCountChannel);
    expectAssertion([&] { sam_.modeCount(0, 2); }, mvid::samModeCountSymmetry);
    EXPECT_EQ(sam_.geometryBasisId(), 7u);
    EXPECT_EQ(sam_.textureBasisId(), 9u);

    // An offset (1, 0, 0) of the file is scaled and turned like the vertices, not centred.
    EXPECT_EQ(sam_.geometryModes(0)[0][1], MvVec3f(0.0f, -0.04131f, 0.0f));
    EXPECT_EQ(sam_.geometryModes(0)[0][0], MvVec3f(0.0f, 0.0f, 0.0f));

    // Texture planes keep the left half of the face region only.
    const Mv3TextureMode& mode = sam_.textureModes(0)[1];
    EXPECT_EQ(mode.scale, 2.0f);
    EXPECT_EQ(mode.planes[2].width(), 96u);
    EXPECT_EQ(mode.planes[2].height(), 191u);
    // Plane coordinates start at (32, 39) of the texture, so texel (40, 100) is stored at (8, 61).
    EXPECT_EQ(mode.planes[2].at(40 - 32, 100 - 39), -10);

    // An extra set holds its file's symmetric modes, then its asymmetric ones.
    ASSERT_EQ(sam_.extraTextureModes(0).size(), 5u);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(sam_.extraTextureModes(0)[i].scale, float(i + 1));
    EXPECT_EQ(sam_.extraTextureModes(1).size(), 1u);
    EXPECT_EQ(sam_.extraTextureModes(2).size(), 2u);

    // Linearisation entries 0 and 255 map to themselves in this fixture, which is what the render
    // test relies on at its ends.
    EXPECT_EQ(sam_.meanTexture()[1].at(3, 210), 10.0f);
    EXPECT_EQ(sam_.linearisation()[0], 0.0f);
    EXPECT_EQ(sam_.linearisation()[255], 255.0f);
}

// One case of a spoilt file: a non-null check selects the assertion path, and otherwise the loader
// must throw with exactly this message.
struct LoadErrorCase {
    const char* name;
    const char* file;                     // the file that is spoilt
    std::function<void(SamFiles&)> spoil; // by changing its content, or, when not set, removing it
    std::string message;                  // the exception's text, or
    const MvCheckId* check;               // the assertion that fails
};

// Loads the good set once, then for each case spoils a single file, loads it into a copy of that
// model, expects the failure, and expects the copy unchanged.
TEST(Mv3LkSamLoad, RefusesWhatDoesNotFitAndKeepsTheModel)
{
    const MvCheckId* none = nullptr;
    const LoadErrorCase cases[] = {
        {"mesh missing", "qd.tri", nullptr, "Unable to read file : qd.tri", none},
        {"mean texture not a power of two", "qd.bmp", [](SamFiles& f) { f.mean = meanTextureImage(300, 256); },
         "SAM Mean BMP file must be power of 2 dimensions, not : (300,256)", none},
        {"mean texture missing", "qd.bmp", nullptr, "Unable to read file : qd.bmp", none},
        {"geometry modes of another vertex count", "qd.egm", [](SamFiles& f) { f.egm = geometryModes(4); },
         "EGM vertex count doesn't match : qd.egm", none},
        {"geometry modes without the extra vertices of target morphs", "qd.tri",
         [](SamFiles& f) {
             // Only the mesh gains a target morph, while the geometry mode file stays as it was,
             // so the loader reports the mismatch against qd.egm although qd.tri is the file that
             // changed.
             f.mesh.targetMorphs = {{u"smile", {1}, {{2, 6, 3}}}};
         },
         "EGM vertex count doesn't match : qd.egm", none},
        {"no geometry modes", "qd.egm",
         [](SamFiles& f) {
             f.egm.symmetric.clear();
             f.egm.asymmetric.clear();
         },
         "", &mvid::samNoGeometryModes},
        {"no texture modes", "qd.egt", [](SamFiles& f) { f.egt = textureModes(9, 0, 0); }, "",
         &mvid::samNoTextureModes},
        {"texture modes not 256 x 256", "qd.egt",
         [](SamFiles& f) {
             // The planes are cut to 128 rows together with the header, so the file stays readable
             // and only the size check can fail.
             f.egt = textureModes(9, 1, 0);
             f.egt.rows = 128;
             for (auto& plane : f.egt.symmetric[0].planes)
                 plane.resize(128 * 256);
         },
         "", &mvid::samFirstTextureModeSize},
        {"texture modes cut short", "qd.egt", [](SamFiles& f) { f.egt.symmetric[1].planes[2].resize(100); },
         "Unable to read file : qd.egt", none},
        {"empty extra set", "qdF.egt", [](SamFiles& f) { f.extra[1] = textureModes(9, 0, 0); }, "",
         &mvid::samExtraSetEmpty},
        {"extra set of another basis", "qdP.egt", [](SamFiles& f) { f.extra[2] = textureModes(10, 1, 1); }, "",
         &mvid::samExtraSetBasisId},
        {"extra set of a larger texture", "qdH.egt",
         [](SamFiles& f) {
             // The width and the plane lengths change together, as above, so that only the width
             // check against the main texture fails.
             f.extra[0] = textureModes(9, 1, 0);
             f.extra[0].cols = 512;
             for (auto& plane : f.extra[0].symmetric[0].planes)
                 plane.resize(256 * 512);
         },
         "", &mvid::samExtraSetWidth},
    };
    // Writing the whole good set first makes each spoilt file the only difference from a model
    // that loads.
    const SamFiles good;
    good.write();
    Mv3LkSam loaded;
    ASSERT_TRUE(loadSam(loaded));
    for (const LoadErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.spoil) {
            // A copy, so that the good set stays intact for writing back; write(c.file) writes
            // only the spoilt file.
            SamFiles spoilt = good;
            c.spoil(spoilt);
            spoilt.write(c.file);
        } else {
            // The cases without spoil are the two missing-file ones, whose messages name the
            // removed file.
            std::remove(c.file);
        }
        // Loading into a copy keeps loaded intact for the next case, so each case checks its
        // failure against a model loaded a moment before.
        Mv3LkSam sam = loaded;
        if (c.check) {
            const QuietLog quiet;
            expectAssertion([&] { loadSam(sam); }, *c.check);
        } else {
            try {
                loadSam(sam);
                // Reached only when loadSam returns instead of throwing.
                ADD_FAILURE() << "expected " << c.message;
            } catch (const MvException& e) {
                EXPECT_EQ(e.text(), c.message);
            }
        }
        // Nothing half-loaded: the model is the one loaded before.
        EXPECT_TRUE(sam.isLoaded());
        EXPECT_EQ(sam.modeCount(1, 0), 2u);
        EXPECT_EQ(sam.surface().vertices().size(), 5u);
        // Restores the one spoilt or removed file, so the next case again differs from the good
        // set in a single file.
        good.write(c.file);
        // Clears the error state so that a failure recorded in one case doesn't carry over into
        // the next.
        lastErrorClear();
    }
}

TEST_F(Mv3LkSamTest, ZeroCoefficientsGiveTheMeanModel)
{
    // Row counts must equal the model's 2 symmetric and 1 asymmetric geometry modes; any other
    // count fails the samShapeRows check, as shown further down.
    const Mv3CoefficientPair shape = {column({0, 0}), column({0})};
    std::vector<MvVec3f> vertices, normals;
    sam_.synthGeometry(shape, vertices, normals);
    EXPECT_EQ(vertices, sam_.surface().vertices());
    // The fixture's mesh has five vertices, so there is one normal per vertex.
    ASSERT_EQ(normals.size(), 5u);
    // The fan lies in a plane: every normal is the plane's unit normal.
    for (const MvVec3f& n : normals)
        EXPECT_EQ(n, MvVec3f(0.0f, 0.0f, 1.0f));

    Mv3FloatPlanes texture;
    sam_.synthTexture({column({0, 0}), column({0})}, texture);
    for (unsigned k = 0; k < 3; ++k)
        for (unsigned r = 0; r < 256; ++r)
            for (unsigned c = 0; c < 256; ++c)
                ASSERT_EQ(texture[k].at(c, r), sam_.meanTexture()[k].at(c, r)) << k << " " << c << " " << r;
}

TEST_F(Mv3LkSamTest, GeometryAddsScaledOffsets)
{
    std::vector<MvVec3f> vertices, normals;
    // With coefficients of 2 and 0 on the symmetric modes and 0.5 on the asymmetric one, only
    // symmetric mode 0 and the asymmetric mode move any vertex.
    sam_.synthGeometry({column({2, 0}), column({0.5f})}, vertices, normals);
    const std::vector<MvVec3f>& mean = sam_.surface().vertices();
    // Symmetric mode 0 moves vertex 1 by 2 x (0, -0.04131, 0); the asymmetric mode every vertex
    // by 0.5 x (0.04131, 0, 0).
    const MvVec3f shift(0.5f * 0.04131f, 0.0f, 0.0f);
    EXPECT_EQ(vertices[0], mean[0] + shift);
    EXPECT_EQ(vertices[1], mean[1] + MvVec3f(0.0f, -0.04131f, 0.0f) * 2.0f + shift);
    for (const MvVec3f& n : normals)
        EXPECT_NEAR(n.m[0] * n.m[0] + n.m[1] * n.m[1] + n.m[2] * n.m[2], 1.0f, 1e-6f);

    // First one symmetric row where two are needed, then no asymmetric row where one is needed;
    // both must fail the same check.
    expectAssertion([&] { sam_.synthGeometry({column({0}), column({0})}, vertices, normals); }, mvid::samShapeRows);
    expectAssertion([&] { sam_.synthGeometry({column({0, 0}), column({})}, vertices, normals); }, mvid::samShapeRows);
}

// The vertex normals as documented, value by value: each triangle's cross product of its edges
// from corner 0, divided by its length unless 0, added to its corners in triangle order; each
// sum divided by its length where that is above 0.
std::vector<MvVec3f> documentedNormals(const std::vector<MvTriIndices>& triangles, const std::vector<MvVec3f>& v)
{
    // The reference computes in float, in the same order as the comment above describes, so that
    // its results can be compared bit for bit.
    const auto length = [](const MvVec3f& n) { return std::sqrt(n.m[0] * n.m[0] + n.m[1] * n.m[1] + n.m[2] * n.m[2]); };
    std::vector<MvVec3f> normals(v.size(), MvVec3f());
    for (const MvTriIndices& t : triangles) {
        // Both edges start from corner 0, so the winding of each triangle sets the sign of its
        // normal.
        const MvVec3f a = v[t.m[1]] - v[t.m[0]], b = v[t.m[2]] - v[t.m[0]];
        const MvVec3f n(a.m[1] * b.m[2] - a.m[2] * b.m[1], a.m[2] * b.m[0] - a.m[0] * b.m[2],
                        a.m[0] * b.m[1] - a.m[1] * b.m[0]);
        const float len = length(n);
        // A triangle of no area is skipped, which avoids dividing by a zero length and keeps it
        // out of every corner's sum.
        if (len == 0.0f)
            continue;
        for (const std::uint32_t corner : t.m)
            normals[corner] += n / len;
    }
    // A vertex whose sum has zero length, because it has no triangles or because their normals
    // cancel, keeps its zero normal.
    for (MvVec3f& n : normals)
        if (length(n) > 0.0f)
            n = n / length(n);
    return normals;
}

// The generated model's normals for seeded random shapes (seed printed), and for one whose
// chin collapses onto a point, so that triangles of no area and normals that cancel occur:
// every coordinate is the documented sum bit for bit.
TEST(Mv3LkSamGenerated, NormalsAreTheDocumentedSumsBitForBit)
{
    Mv3LkSam sam;
    loadGeneratedModel(sam);
    const unsigned seed = 36;
    std::mt19937 random(seed);
    std::normal_distribution<float> deviate(0.0f, 1.0f);
    // Rounds 0 and 1 check the normals that synthGeometry returns; round 2 collapses part of the
    // shape and checks vertexNormals called directly.
    for (unsigned round = 0; round < 3; ++round) {
        Mv3CoefficientPair shape = {MvMatrixV<float>(std::uint32_t(sam.modeCount(0, 0)), 1),
                                    MvMatrixV<float>(std::uint32_t(sam.modeCount(0, 1)), 1)};
        for (const unsigned s : {0u, 1u})
            for (std::uint32_t m = 0; m < shape[s].rows(); ++m)
                shape[s][m] = deviate(random);
        std::vector<MvVec3f> vertices, normals;
        sam.synthGeometry(shape, vertices, normals);
        if (round == 2) {
            // Below the lowest fifth of the head every vertex on one point: its normals come
            // from the vertices themselves again.
            float lowest = vertices[0].m[1], highest = vertices[0].m[1];
            for (const MvVec3f& v : vertices)
                lowest = std::min(lowest, v.m[1]), highest = std::max(highest, v.m[1]);
            // Every triangle lying wholly in the collapsed band has no area and is skipped, and
            // the vertices at its edge are left with only some of their triangles.
            for (MvVec3f& v : vertices)
                if (v.m[1] < lowest + 0.2f * (highest - lowest))
                    v = MvVec3f(0.0f, lowest, -0.0f);
            Mv3LkSam::vertexNormals(sam.surface().triangles(), vertices, normals);
        }
        const std::vector<MvVec3f> expected = documentedNormals(sam.surface().triangles(), vertices);
        ASSERT_EQ(normals.size(), expected.size());
        // memcmp compares the bits, so a sign difference on zero or a one-ulp difference fails,
        // where == would let both pass.
        for (std::size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(std::memcmp(normals[i].m, expected[i].m, sizeof expected[i].m), 0)
                << "seed " << seed << ", round " << round << ", vertex " << i << ": " << normals[i] << " expected "
                << expected[i];
    }
}

TEST_F(Mv3LkSamTest, TextureIsMirroredAcrossTheFace)
{
    Mv3FloatPlanes texture;
    // Symmetric mode 1 (scale 2) holds -10 at (40, 100): coefficient 0.5 changes it by -10.
    sam_.synthTexture({column({0, 0.5f}), column({0})}, texture);
    for (unsigned k = 0; k < 3; ++k) {
        EXPECT_EQ(texture[k].at(40, 100), sam_.meanTexture()[k].at(40, 100) - 10.0f);
        EXPECT_EQ(texture[k].at(215, 100), sam_.meanTexture()[k].at(215, 100) - 10.0f);
        EXPECT_EQ(texture[k].at(41, 100), sam_.meanTexture()[k].at(41, 100));
    }
}

TEST_F(Mv3LkSamTest, HugeCoefficientsSaturateInsteadOfWrapping)
{
    Mv3FloatPlanes texture;
    // -10 x 1e30 x scale in fixed point is far below -2^31: the change saturates at -65536 and
    // stays a darkening.
    sam_.synthTexture({column({1e30f, 0}), column({0})}, texture);
    // INT_MIN / 32768 is -65536 units, the fixed-point change saturated at its lowest.
    EXPECT_EQ(texture[0].at(40, 100), sam_.meanTexture()[0].at(40, 100) + float(INT_MIN) / 32768.0f);
    sam_.synthTexture({column({-1e30f, 1e30f}), column({0})}, texture);
    EXPECT_EQ(texture[0].at(215, 100), sam_.meanTexture()[0].at(215, 100) + float(INT_MIN) / 32768.0f);
    sam_.synthTexture({column({-1e30f, 0}), column({0})}, texture);
    // A negative coefficient turns the -10 into a brightening, which saturates at INT_MAX / 32768,
    // about 65536 units.
    EXPECT_EQ(texture[0].at(40, 100), sam_.meanTexture()[0].at(40, 100) + float(INT_MAX) / 32768.0f);
}

TEST_F(Mv3LkSamTest, ExtraDeltaHoldsOnlyTheChange)
{
    Mv3FixedPlanes delta;
    // Set 1's mode (scale 1) holds -10 at (40, 100): coefficient 2 gives -20 texture units.
    sam_.extraTextureDelta(1, column({2}), delta);
    // Deltas are in fixed point at 32768 per unit: -20 units are -655360, both at the texel and at
    // its mirror.
    EXPECT_EQ(delta[0].at(40, 100), -20 * 32768);
    EXPECT_EQ(delta[0].at(215, 100), -20 * 32768);
    EXPECT_EQ(delta[2].at(41, 100), 0);

    // Sets are numbered 0 to 2, so 3 fails the index check; set 1 has one mode, so a column of two
    // rows fails the row check.
    expectAssertion([&] { sam_.extraTextureDelta(3, column({2}), delta); }, mvid::samExtraSetIndex);
    expectAssertion([&] { sam_.extraTextureDelta(1, column({2, 0}), delta); }, mvid::samExtraSetRows);
}

// Four texels, one case each: black, exactly 255, above 255, and a delta of 50 units over 0.
TEST_F(Mv3LkSamTest, RenderTextureLinearisesWithOpaqueAlpha)
{
    Mv3FloatPlanes base;
    for (QimImgT<float>& plane : base)
        plane = QimImgT<float>(4, 1, 0.0f);
    base[0].at(1, 0) = 255.0f;
    base[0].at(2, 0) = 300.0f;
    base[1].at(0, 0) = 100.0f;
    Mv3FixedPlanes delta, deltaB;
    for (QimImgT<int>& plane : delta)
        plane = QimImgT<int>(4, 1, 0);
    deltaB = delta;
    delta[0].at(3, 0) = 50 * 32768;
    deltaB[0].at(3, 0) = 50 * 32768;

    QimImgT<PixelF> out;
    // The three-argument form takes one delta; the four-argument form below adds a second, giving
    // 50 + 50 = 100 units at texel 3.
    sam_.renderTexture(base, delta, out);
    EXPECT_EQ(out.at(0, 0).r, 0.0f);
    // 255 comes out just below 255, and 300 gives the same value, so colours above the top are
    // clamped before the lookup.
    EXPECT_LT(out.at(1, 0).r, 255.0f);
    EXPECT_GT(out.at(1, 0).r, 254.99f);
    EXPECT_EQ(out.at(2, 0).r, out.at(1, 0).r);
    // 255 (100 / 255)^g with g = e^0.385: a darkening of mid values.
    EXPECT_NEAR(out.at(0, 0).g, 255.0 * std::pow(100.0 / 255.0, std::exp(0.385)), 1e-3);
    EXPECT_EQ(out.at(3, 0).r, sam_.linearisation()[50]);
    for (const PixelF& p : out)
        EXPECT_EQ(p.a, 255.0f);

    sam_.renderTexture(base, delta, deltaB, out);
    EXPECT_EQ(out.at(3, 0).r, sam_.linearisation()[100]);
    // Empty base planes fail the resize check of the output image.
    expectAssertion([&] { sam_.renderTexture(Mv3FloatPlanes{}, delta, out); }, mvid::qimImgResize);
}

TEST_F(Mv3LkSamTest, DetailMaskFallsWithTheTotalChange)
{
    const QimImgT<float> reference(3, 1, 0.0f);
    QimImgT<unsigned char> mask;
    // Without any delta planes the mask is 255 everywhere, at the reference's width.
    sam_.detailMask(reference, Mv3FixedPlanes{}, mask);
    EXPECT_EQ(mask.width(), 3u);
    for (unsigned char m : mask)
        EXPECT_EQ(m, 255);

    Mv3FixedPlanes delta;
    for (QimImgT<int>& plane : delta)
        plane = QimImgT<int>(3, 1, 0);
    delta[0].at(0, 0) = 60 * 32768; // 60 + 40 units in all: 0
    delta[2].at(0, 0) = -40 * 32768;
    // 10 units take 30 from 255, giving 225.
    delta[1].at(1, 0) = 10 * 32768; // 10 units: 225
    delta[1].at(2, 0) = INT_MIN;    // 65536 units, its magnitude beyond 32 bits: 0
    sam_.detailMask(reference, delta, mask);
    EXPECT_EQ(mask.at(0, 0), 0);
    EXPECT_EQ(mask.at(1, 0), 225);
    EXPECT_EQ(mask.at(2, 0), 0);

    // Plane 1 is narrower than the reference, which fails the width check; an empty reference
    // fails the mask's resize-fill check.
    delta[1] = QimImgT<int>(2, 1, 0);
    expectAssertion([&] { sam_.detailMask(reference, delta, mask); }, mvid::samDetailMaskWidth);
    expectAssertion([&] { sam_.detailMask(QimImgT<float>(), Mv3FixedPlanes{}, mask); }, mvid::qimImgResizeFill);
}

// One encoding case: the red and blue detail value with its alpha, the model colour under it, and
// the byte expected.
struct EncodeCase {
    float detail;
    float alpha;
    unsigned char model;
    unsigned char expected;
};

TEST_F(Mv3LkSamTest, EncodesDetailAsARatioToTheModelColour)
{
    const EncodeCase cases[] = {
        {0.0f, 255.0f, 200, 64},                               // no detail: 64
        {0.0f, 255.0f, 5, 64},       {10.0f, 255.0f, 200, 67}, // (10 + 200) / 200 x 64 = 67.2
        {10.0f, 255.0f, 5, 128},                               // a dark model colour counts as 10
        {10.0f, 510.0f, 200, 66},    // alpha above 255 divides the detail: (5 + 200) / 200 x 64 = 65.6
        {-300.0f, 255.0f, 200, 0},   // clamped at 0
        {1000.0f, 255.0f, 200, 255}, // and at 255
    };
    for (const EncodeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.detail << " over " << int(c.model));
        // A 2 x 2 detail over a 1 x 1 model, so each model pixel covers a 2 x 2 block; green
        // detail is 0 and must give 64, and alpha comes from the model's 77.
        const QimImgT<PixelF> detail(2, 2, PixelF{c.detail, 0.0f, c.detail, c.alpha});
        const QimImgT<PixelB> base(1, 1, PixelB{c.model, 200, c.model, 77});
        QimImgT<PixelB> out;
        sam_.encodeDetail(detail, base, out);
        ASSERT_EQ(out.width(), 2u);
        EXPECT_EQ(out.at(1, 1).r, c.expected);
        EXPECT_EQ(out.at(1, 1).g, 64);
        EXPECT_EQ(out.at(0, 1).b, c.expected);
        EXPECT_EQ(out.at(0, 0).a, 77);
    }
    QimImgT<PixelB> out;
    // A width of 3 isn't a power of two; a model larger than the detail, or an empty one, gives a
    // factor of zero; and 4 x 2 over 1 x 1 gives factors that differ between width and height.
    expectAssertion([&] { sam_.encodeDetail(QimImgT<PixelF>(3, 2), QimImgT<PixelB>(1, 1), out); },
                    mvid::samEncodeDetailPowerOf2);
    expectAssertion([&] { sam_.encodeDetail(QimImgT<PixelF>(2, 2), QimImgT<PixelB>(4, 4), out); },
                    mvid::samEncodeDetailFactorZero);
    expectAssertion([&] { sam_.encodeDetail(QimImgT<PixelF>(2, 2), QimImgT<PixelB>(), out); },
                    mvid::samEncodeDetailFactorZero);
    expectAssertion([&] { sam_.encodeDetail(QimImgT<PixelF>(4, 2), QimImgT<PixelB>(1, 1), out); },
                    mvid::samEncodeDetailFactors);
}

TEST_F(Mv3LkSamTest, PhotoDetailIsTheDifferenceWeightedByCoverage)
{
    const QimImgT<float> reference(1, 1, 0.0f);
    const QimImgT<PixelB> base(1, 1, PixelB{100, 100, 100, 255});
    QimImgT<PixelB> photo(2, 2, PixelB{160, 100, 40, 255});
    photo.at(1, 0) = PixelB{160, 100, 40, 128};
    photo.at(0, 1) = PixelB{160, 100, 40, 0};
    Mv3FixedPlanes strong;
    for (QimImgT<int>& plane : strong)
        plane = QimImgT<int>(1, 1, 100 * 32768);

    QimImgT<PixelF> out;
    // Without delta planes nothing fades, so only coverage weighs the difference between photo and
    // model.
    sam_.photoDetail(photo, base, reference, Mv3FixedPlanes{}, false, out);
    ASSERT_EQ(out.width(), 2u);
    // Fully covered: f = 1.8 would overshoot, so f = 1 / a = 1.
    EXPECT_EQ(out.at(0, 0).r, 60.0f);
    EXPECT_EQ(out.at(0, 0).b, -60.0f);
    EXPECT_EQ(out.at(0, 0).a, 255.0f);
    // Half covered: f = 1.8.
    const float a = 128.0f / 255.0f;
    EXPECT_FLOAT_EQ(out.at(1, 0).r, (160.0f - 100.0f * a) * 1.8f);
    EXPECT_FLOAT_EQ(out.at(1, 0).a, 1.8f * 128.0f);
    // A pixel the photo doesn't cover at all gives no detail weight.
    EXPECT_EQ(out.at(0, 1).a, 0.0f);

    // Where the delta changes the texture the detail fades out, unless it is kept.
    sam_.photoDetail(photo, base, reference, strong, false, out);
    EXPECT_EQ(out.at(0, 0).r, 0.0f);
    EXPECT_EQ(out.at(0, 0).a, 0.0f);
    sam_.photoDetail(photo, base, reference, strong, true, out);
    EXPECT_EQ(out.at(0, 0).r, 60.0f);

    // The failures mirror encodeDetail's: a photo width that isn't a power of two, a reference
    // larger than the photo, unequal factors in width and height, and a model that isn't the
    // reference's size.
    expectAssertion([&] { sam_.photoDetail(QimImgT<PixelB>(3, 2), base, reference, {}, false, out); },
                    mvid::samPhotoDetailPowerOf2);
    expectAssertion([&] { sam_.photoDetail(photo, base, QimImgT<float>(4, 4), {}, false, out); },
                    mvid::samPhotoDetailFactorZero);
    expectAssertion([&] { sam_.photoDetail(photo, base, QimImgT<float>(1, 2), {}, false, out); },
                    mvid::samPhotoDetailFactors);
    expectAssertion([&] { sam_.photoDetail(photo, QimImgT<PixelB>(2, 2), reference, {}, false, out); },
                    mvid::samPhotoDetailSize);
}

} // namespace
