/*
 * Tests surface synthesis. Kernels enlarge a morph sum onto the mean texture and modulate a
 * texture with a detail image. QanSurfMixC, loaded from a generated model set, checks several
 * things. Shape is base plus scaled displacements. Texture passes through a gamma table.
 * Mismatched morph files and textures are refused. Vertex dragging projects onto each morph. Every
 * rejected call is reported and leaves the part as it was. The fixture writes the set into "sam",
 * silences the log and loads the mesh before each test. A parameterised test synthesises one
 * texture on one thread and on two, and requires the same bytes.
 */
#include "plastiq/face/SurfSam.h"

#include "support/InternalErrorRecorder.h"
#include "TestModelSet.h"
#include "common/LastError.h"
#include "modelfiles/EgmWriter.h"
#include "modelfiles/EgtWriter.h"
#include "plastiq/face/FaceLog.h"
#include "plastiq/face/SurfMix.h"
#include "plastiq/image/QimBmpFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <direct.h>

using namespace modelfiles;

namespace {

QimFloatImage plane(int width, int height, std::initializer_list<float> values)
{
    // Fills the image row by row from the list, which must hold width * height values.
    QimFloatImage image(width, height, 0.0);
    auto it = values.begin();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, *it++);
    return image;
}

// The gamma table as the texture synthesis builds it for gamma g, computed here on its own.
unsigned char gammaOf(float value, float g)
{
    // The exponent is 2.6 / g, about 1.18 for g = 2.2. Entry i is (i / 255)^e * 255 rounded to the
    // nearest integer.
    const float e = 2.6f / g;
    unsigned char table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<unsigned char>(int(std::pow(float(i) / 255.0f, e) * 255.0f + 0.5f));
    // Clamping to 254.99 keeps i + 1 at 255 or below, so the % 256 never wraps. A whole value such
    // as 92 has f = 0 and gives exactly table[92].
    const float v = std::clamp(value, 0.0f, 254.99f);
    const int i = int(v);
    const float f = v - float(i);
    return static_cast<unsigned char>(int(float(table[i]) * (1.0f - f) + float(table[(i + 1) % 256]) * f + 0.5f));
}

TEST(SurfSamKernels, UpsamplingBlendsNeighboursAndNeedsAWholeFactor)
{
    // A 2 x 2 sum onto a 4 x 4 mean gives a factor of 2 on both sides.
    const QimFloatImage sum = plane(2, 2, {0, 4, 8, 12});
    const QimFloatImage mean =
        plane(4, 4, {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100});
    QimFloatImage out;
    ASSERT_TRUE(qanUpsampleAddMean(sum, mean, out));
    // Each output blends its two nearest sum values at 0.75 / 0.25. Row 0 gives 0, 0.25 * 4 = 1,
    // 0.75 * 4 = 3 and 4 at the clamped edge, each plus 100.
    const float firstRow[4] = {100, 101, 103, 104};
    for (int x = 0; x < 4; ++x)
        EXPECT_FLOAT_EQ(out.pixel(x, 0), firstRow[x]) << x;
    EXPECT_FLOAT_EQ(out.pixel(0, 1), 100.0f + 0.75f * 0.0f + 0.25f * 8.0f);
    // The far corner clamps to sum value 12.
    EXPECT_FLOAT_EQ(out.pixel(3, 3), 112.0f);

    lastErrorClear();
    InternalErrorRecorder recorder;
    // A 3 x 3 sum onto 4 x 4 gives 4 / 3, which is not a whole factor. The call must fail with
    // LE_INCOMPATIBLE_MODEL and record the internal error.
    EXPECT_FALSE(qanUpsampleAddMean(plane(3, 3, {0, 0, 0, 0, 0, 0, 0, 0, 0}), mean, out));
    EXPECT_TRUE(recorder.saw(internal_error_ids::surfSamUpsampleFactor));
    std::string detail;
    EXPECT_EQ(lastErrorGet(detail), LE_INCOMPATIBLE_MODEL);
    EXPECT_EQ(detail, "Mean texture dimensions are not an integer multiple of EGT dimensions");
    lastErrorClear();
}

TEST(SurfSamKernels, UnequalFactorsGoOnWithTheRowsFactorInsideThePlane)
{
    // Rows grow by 2, columns by 4: placed by the rows' factor, the columns run past the plane.
    const QimFloatImage sum = plane(2, 1, {3, 3});
    const QimFloatImage mean(8, 2, 100.0);
    QimFloatImage out;
    InternalErrorRecorder recorder;
    // The call still succeeds and records the factor error exactly once. With every sum value 3,
    // each of the 8 x 2 outputs must be 100 + 3.
    EXPECT_TRUE(qanUpsampleAddMean(sum, mean, out));
    EXPECT_TRUE(recorder.sawExactly({internal_error_ids::surfSamUpsampleFactor}));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_FLOAT_EQ(out.pixel(x, y), 103.0f) << x << ", " << y;
    lastErrorClear();
}

// The assembly leaves out a neutral detail no larger than the texture: the modulation must give
// back every texel of the texture unchanged, for every such size.
TEST(SurfSamKernels, ANeutralDetailNoLargerThanTheTextureGivesTheTextureBack)
{
    struct Case {
        int textureWidth, textureHeight, detailWidth, detailHeight;
    };
    // The detail sizes run from equal to the texture down to a quarter of its sides, including a
    // texture that isn't square.
    const Case cases[] = {{8, 8, 8, 8}, {8, 8, 4, 4}, {8, 8, 2, 2}, {8, 4, 4, 2}, {16, 8, 16, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.textureWidth << "x" << c.textureHeight << " with " << c.detailWidth << "x"
                                        << c.detailHeight);
        QimRgbaImage texture(c.textureWidth, c.textureHeight, 255.0);
        // Every texel gets its own colour from x and y, so a shifted or blended texel would show.
        for (int y = 0; y < c.textureHeight; ++y)
            for (int x = 0; x < c.textureWidth; ++x)
                texture.setPixel(x, y,
                                 QimRgba8{static_cast<unsigned char>(37 * x + 11 * y),
                                          static_cast<unsigned char>(255 - 23 * x), static_cast<unsigned char>(19 * y),
                                          255});
        // A detail of 64 in every channel is the neutral one.
        const QimRgbaImage modulated = qanModulateDetail(texture, QimRgbaImage(c.detailWidth, c.detailHeight, 64.0));
        ASSERT_EQ(modulated.width(), c.textureWidth);
        ASSERT_EQ(modulated.height(), c.textureHeight);
        for (int y = 0; y < c.textureHeight; ++y)
            for (int x = 0; x < c.textureWidth; ++x)
                ASSERT_EQ(modulated.pixel(x, y), texture.pixel(x, y)) << x << ", " << y;
    }
}

TEST(SurfSamKernels, DetailOf64IsNeutralAndHigherValuesBrighten)
{
    QimRgbaImage texture(4, 4, 100.0);
    const QimRgbaImage neutral(4, 4, 64.0);
    // The output is texture * detail / 64, so 64 leaves 100 and 128 gives 100 * 128 / 64 = 200.
    EXPECT_EQ(qanModulateDetail(texture, neutral).pixel(2, 1), (QimRgba8{100, 100, 100, 255}));
    const QimRgbaImage doubling(4, 4, 128.0);
    EXPECT_EQ(qanModulateDetail(texture, doubling).pixel(3, 3), (QimRgba8{200, 200, 200, 255}));
    const QimRgbaImage bright(2, 2, 255.0);
    // A smaller detail is enlarged to the texture; 100 x 255 / 64 is clamped to 255.
    EXPECT_EQ(qanModulateDetail(texture, bright).pixel(0, 0), (QimRgba8{255, 255, 255, 255}));
    const QimRgbaImage other(4, 2, 128.0);
    EXPECT_EQ(qanModulateDetail(texture, other).pixel(0, 0), (QimRgba8{100, 100, 100, 100}));
}

class SurfSamTest : public ::testing::Test {
protected:
    // Every test starts with no error, a log sink that drops lines, the model set on disk and the
    // head mesh loaded.
    void SetUp() override
    {
        lastErrorClear();
        qanSetFaceLogSink([](const std::string&) {});
        // The result is not checked, so a "sam" folder left from an earlier run does not stop the
        // setup.
        _mkdir("sam");
        testmodel::writeModelSet("sam", sizes_);
        ASSERT_TRUE(head_.loadMesh("sam/head.tri"));
    }
    void TearDown() override
    {
        // Passing nullptr removes the silent sink that SetUp installed.
        qanSetFaceLogSink(nullptr);
        lastErrorClear();
    }

    // Block sizes come in the order gs, ga, ts, ta, for block indices 0 to 3, all zero. A texture
    // or shape synthesis with them gives the mean.
    QanCoeffSet zeroCoeffs() const
    {
        QanCoeffSet coeffs;
        const int sizes[4] = {sizes_.gs, sizes_.ga, sizes_.ts, sizes_.ta};
        for (int b = 0; b < 4; ++b)
            coeffs.block(b) = qanZeroColumn(uint32_t(sizes[b]));
        return coeffs;
    }

    testmodel::Sizes sizes_;
    QanSurfMixC head_;
};

TEST_F(SurfSamTest, ShapeSynthesisAddsScaledDisplacements)
{
    // Loading with false must fill the symmetric set with the model set's gs morphs and take its
    // basis id.
    ASSERT_TRUE(head_.loadGeometryMorphs("sam/head.egm", false));
    EXPECT_EQ(head_.geometryBasisId(), testmodel::kGeometryBasisId);
    EXPECT_EQ(head_.morphCount(QAN_GEOMETRY_MORPHS, QAN_SYMMETRIC), sizes_.gs);
    QanCoeffSet coeffs = zeroCoeffs();
    // Symmetric morph 1 gets weight 2 and asymmetric morph 0 gets weight -1. Each vertex must end
    // at base + 2 * sym - asym, with the first argument of geometryDisplacement 0 for symmetric
    // and 1 for asymmetric.
    coeffs.block(QAN_SHAPE, QAN_SYMMETRIC)(1, 0) = 2.0f;
    coeffs.block(QAN_SHAPE, QAN_ASYMMETRIC)(0, 0) = -1.0f;
    head_.applyCoeffs(QAN_SHAPE, coeffs);
    for (int v = 0; v < head_.vertexCount(); ++v) {
        const QanVec3f& base = head_.basePositions()[size_t(v)];
        const auto sym = testmodel::geometryDisplacement(0, 1, v);
        const auto asym = testmodel::geometryDisplacement(1, 0, v);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(head_.renderVertices()[size_t(v)].position[size_t(k)],
                        base[size_t(k)] + 2.0f * sym[size_t(k)] - asym[size_t(k)], 1e-6f);
    }
    // The extra vertices of the target morph move with the morphs too.
    EXPECT_NEAR(head_.extraVertices()[0][1], -0.2f + 2.0f * testmodel::geometryDisplacement(0, 1, 15)[1], 1e-6f);
}

// With false, a 20-vertex file is refused with the path and an internal error, and no morph is
// loaded. With true it loads one morph, but a 16-vertex file is still refused.
TEST_F(SurfSamTest, GeometryMorphsMustFitThePart)
{
    EgmContent longer;
    longer.basisId = 5;
    longer.vertexCount = 20;
    longer.symmetric = {{1.0f, std::vector<std::array<int16_t, 3>>(20, {1, 2, 3})}};
    ASSERT_TRUE(writeEgmFile("longer.egm", longer));
    EgmContent shorter = longer;
    shorter.vertexCount = 16;
    shorter.symmetric[0].deltas.resize(16);
    ASSERT_TRUE(writeEgmFile("shorter.egm", shorter));

    InternalErrorRecorder recorder;
    EXPECT_FALSE(head_.loadGeometryMorphs("longer.egm", false));
    std::string detail;
    EXPECT_EQ(lastErrorGet(detail), LE_INCOMPATIBLE_MODEL);
    EXPECT_EQ(detail, "longer.egm");
    EXPECT_TRUE(recorder.saw(internal_error_ids::surfSamEgmVertexCount));
    EXPECT_EQ(head_.morphCount(QAN_GEOMETRY_MORPHS, QAN_SYMMETRIC), 0);
    lastErrorClear();
    EXPECT_TRUE(head_.loadGeometryMorphs("longer.egm", true));
    EXPECT_EQ(head_.morphCount(QAN_GEOMETRY_MORPHS, QAN_SYMMETRIC), 1);
    EXPECT_FALSE(head_.loadGeometryMorphs("shorter.egm", true));
}

TEST_F(SurfSamTest, TextureSynthesisFromMeanAndMorphs)
{
    EXPECT_FALSE(head_.loadTextureMorphs("sam/head.egt")); // no texture yet: refused quietly
    std::string detail;
    EXPECT_EQ(lastErrorGet(detail), LE_NONE);
    ASSERT_TRUE(head_.loadTexture("sam/head.bmp"));
    ASSERT_TRUE(head_.loadTextureMorphs("sam/head.egt"));
    EXPECT_EQ(head_.textureBasisId(), testmodel::kTextureBasisId);

    QanCoeffSet coeffs = zeroCoeffs();
    // Zero coefficients give the mean texture passed through gamma 2.2, and the texture is then no
    // longer dirty.
    head_.applyCoeffs(QAN_TEXTURE, coeffs);
    EXPECT_FALSE(head_.textureDirty());
    // Texture pixel (0, 0) is (100, 60, 128); at the corner the enlargement takes plane value (0, 0).
    EXPECT_EQ(head_.texture().pixel(0, 0), (QimRgba8{gammaOf(100, 2.2f), gammaOf(60, 2.2f), gammaOf(128, 2.2f), 255}));

    coeffs.block(QAN_TEXTURE, QAN_SYMMETRIC)(0, 0) = 4.0f;
    head_.applyCoeffs(QAN_TEXTURE, coeffs);
    // Morph 0 of red holds (0 + 0 + 0) % 9 - 4 = -4 at (0, 0), scale 0.5: 100 + 4 x 0.5 x -4.
    EXPECT_EQ(head_.texture().pixel(0, 0).r, gammaOf(92.0f, 2.2f));

    // The same gamma twice rebuilds nothing; a new one re-synthesises without a coefficient change.
    head_.setTextureGamma(2.2f);
    EXPECT_FALSE(head_.textureDirty());
    head_.setTextureGamma(1.3f);
    EXPECT_TRUE(head_.textureDirty());
    head_.applyCoeffs(QAN_TEXTURE, coeffs);
    EXPECT_EQ(head_.texture().pixel(0, 0).r, gammaOf(92.0f, 1.3f));
}

TEST_F(SurfSamTest, TextureMorphPlanesMustDivideTheTexture)
{
    // A texture is loaded first, so the only reason for refusal is the 3 x 3 plane size not
    // dividing the texture.
    ASSERT_TRUE(head_.loadTexture("sam/head.bmp"));
    EgtContent egt;
    egt.rows = 3;
    egt.cols = 3;
    egt.symmetric = {{1.0f, {std::vector<int8_t>(9, 1), std::vector<int8_t>(9, 1), std::vector<int8_t>(9, 1)}}};
    ASSERT_TRUE(writeEgtFile("three.egt", egt));
    EXPECT_FALSE(head_.loadTextureMorphs("three.egt"));
    std::string detail;
    EXPECT_EQ(lastErrorGet(detail), LE_INCOMPATIBLE_MODEL);
    EXPECT_EQ(detail, "three.egtMean texture dimensions are not an integer multiple of EGT dimensions");
}

TEST_F(SurfSamTest, CustomTexturesMustHavePowerOfTwoSides)
{
    ASSERT_TRUE(head_.loadTexture("sam/head.bmp"));
    ASSERT_TRUE(head_.loadTextureMorphs("sam/head.egt"));
    // The synthesised texel at (1, 1) is kept to show that a refused custom texture doesn't
    // replace it, and that clearing a custom texture brings it back.
    head_.applyCoeffs(QAN_TEXTURE, zeroCoeffs());
    const QimRgba8 synthesised = head_.texture().pixel(1, 1);

    QimRgbaImage odd(6, 8, 10.0);
    ASSERT_TRUE(qimSaveBmp("odd.bmp", odd));
    // A 6 x 8 image has a side that is not a power of two. It is refused with the path as detail,
    // and the synthesised texture stays.
    EXPECT_FALSE(head_.setCustomTexture("odd.bmp"));
    std::string detail;
    EXPECT_EQ(lastErrorGet(detail), LE_NOT_POWER_OF_2);
    EXPECT_EQ(detail, "odd.bmp");
    EXPECT_EQ(head_.texture().pixel(1, 1), synthesised);
    lastErrorClear();

    QimRgbaImage custom(16, 16, 10.0);
    ASSERT_TRUE(qimSaveBmp("custom.bmp", custom));
    // A 16 x 16 image is accepted, its name is kept, and it replaces the texture until
    // clearCustomTexture.
    ASSERT_TRUE(head_.setCustomTexture("custom.bmp"));
    EXPECT_EQ(head_.customTextureName(), "custom.bmp");
    EXPECT_EQ(head_.texture().width(), 16);
    head_.clearCustomTexture();
    EXPECT_EQ(head_.texture().pixel(1, 1), synthesised);
}

TEST_F(SurfSamTest, VertexDragIsAProjectionOntoEachMorph)
{
    QanBlock untouched = qanZeroColumn(2);
    // With no morphs loaded, the call must leave the output block as it was passed in.
    head_.moveVertexCoeffs(QAN_SYMMETRIC, 3, 1, 0, 0, untouched);
    EXPECT_EQ(untouched, qanZeroColumn(2)); // no morphs yet
    ASSERT_TRUE(head_.loadGeometryMorphs("sam/head.egm", false));
    QanBlock change;
    // A drag of 1 along x at vertex 3 gives one change per symmetric morph, so there are gs rows.
    head_.moveVertexCoeffs(QAN_SYMMETRIC, 3, 1.0f, 0.0f, 0.0f, change);
    ASSERT_EQ(change.rows(), uint32_t(sizes_.gs));
    // Morph 0 moves along x only: delta = N / |d|^2 x 0.008 x d[3].x.
    float squaredNorm = 0.0f;
    // Sums the squares of the x displacements of morph 0 over vertices 0 to 16, giving the |d|^2
    // of the formula above.
    for (int v = 0; v < 17; ++v)
        squaredNorm += std::pow(testmodel::geometryDisplacement(0, 0, v)[0], 2.0f);
    EXPECT_NEAR(change(0, 0), 15.0f / squaredNorm * 0.008f * testmodel::geometryDisplacement(0, 0, 3)[0], 1e-3f);
    EXPECT_EQ(change(1, 0), 0.0f); // morph 1 moves along y
}

TEST_F(SurfSamTest, ChecksReportTheirLinesAndLeaveThePartAlone)
{
    ASSERT_TRUE(head_.loadGeometryMorphs("sam/head.egm", false));
    ASSERT_TRUE(head_.loadTexture("sam/head.bmp"));
    ASSERT_TRUE(head_.loadTextureMorphs("sam/head.egt"));
    head_.applyCoeffs(QAN_SHAPE, zeroCoeffs());
    head_.applyCoeffs(QAN_TEXTURE, zeroCoeffs());
    // wrongShape's symmetric block has 1 row where gs are expected, and an asymmetric weight of 1
    // that would move vertices if applied. wrongTexture does the same for texture.
    QanCoeffSet wrongShape = zeroCoeffs();
    wrongShape.block(QAN_SHAPE, QAN_SYMMETRIC) = qanZeroColumn(1);
    wrongShape.block(QAN_SHAPE, QAN_ASYMMETRIC)(0, 0) = 1.0f;
    QanCoeffSet wrongTexture = zeroCoeffs();
    wrongTexture.block(QAN_TEXTURE, QAN_SYMMETRIC) = qanZeroColumn(1);
    wrongTexture.block(QAN_TEXTURE, QAN_ASYMMETRIC)(0, 0) = 1.0f;
    // Default contents give files with no morphs, which the two load cases below must reject.
    ASSERT_TRUE(writeEgmFile("nomorphs.egm", EgmContent{}));
    ASSERT_TRUE(writeEgtFile("nomorphs.egt", EgtContent{}));

    namespace ids = internal_error_ids;
    // Each case must report exactly the listed internal error ids. The gamma labels show the
    // exponent 2.6 / g: a gamma of 0.5 gives 5.2, and -2.6 gives -1.
    const InternalCheckCase cases[] = {
        {"morphCount kind 2",
         [&] { EXPECT_EQ(head_.morphCount(2, 0), 0); },
         {ids::surfSamMorphCountKind, ids::surfSamMorphCountOtherKind}},
        {"morphCount kind -1", [&] { EXPECT_EQ(head_.morphCount(-1, 0), 0); }, {ids::surfSamMorphCountOtherKind}},
        {"morphCount symmetry 2", [&] { EXPECT_EQ(head_.morphCount(0, 2), 0); }, {ids::surfSamMorphCountSymmetry}},
        {"applyCoeffs channel 2",
         [&] { head_.applyCoeffs(2, wrongShape); },
         {ids::surfSamApplyChannel, ids::surfSamApplyOtherChannel}},
        {"applyCoeffs channel -1", [&] { head_.applyCoeffs(-1, wrongShape); }, {ids::surfSamApplyOtherChannel}},
        {"shape block sizes", [&] { head_.applyCoeffs(QAN_SHAPE, wrongShape); }, {ids::surfSamShapeCoeffCount}},
        {"texture block sizes", [&] { head_.applyCoeffs(QAN_TEXTURE, wrongTexture); }, {ids::surfSamTextureCoeffCount}},
        {"gamma exponent 5.2", [&] { head_.setTextureGamma(0.5f); }, {ids::surfSamGammaExponentHigh}},
        {"gamma exponent -1", [&] { head_.setTextureGamma(-2.6f); }, {ids::surfSamGammaExponentLow}},
        {"EGT without morphs", [&] { EXPECT_FALSE(head_.loadTextureMorphs("nomorphs.egt")); }, {ids::surfSamEgtEmpty}},
        {"EGM without morphs", [&] { head_.loadGeometryMorphs("nomorphs.egm", false); }, {ids::surfSamEgmEmpty}},
    };
    // Taken after both syntheses, these must survive every case. A rejected call then has changed
    // neither a vertex nor the texture, nor left it dirty.
    const std::vector<QanRenderVertex> vertices = head_.renderVertices();
    const QimRgba8 texel = head_.texture().pixel(1, 1);
    for (const auto& c : cases) {
        EXPECT_TRUE(reportsExactly(c)) << c.call;
        EXPECT_EQ(head_.renderVertices()[3].position, vertices[3].position) << c.call;
        EXPECT_FALSE(head_.textureDirty()) << c.call;
        EXPECT_EQ(head_.texture().pixel(1, 1), texel) << c.call;
    }
}

// A part of one 256 x 256 texture with texture morphs `factor` times smaller, varied in every
// texel, synthesised in two halves on two threads and on one: the same bytes, the rows where the
// halves meet included.
class SurfSamTextureHalves : public ::testing::TestWithParam<int> {};

TEST_P(SurfSamTextureHalves, TwoThreadsGiveTheBytesOfOne)
{
    qanSetFaceLogSink([](const std::string&) {});
    constexpr int kSide = 256;
    const int factor = GetParam();
    // The planes are 256 / factor on a side, so factor 4 gives 64 x 64 planes of 4096 bytes each.
    const int side = kSide / factor;
    const std::string base = "halves" + std::to_string(factor);
    // The test model's head lends its texture coordinates, without which no texture loads.
    _mkdir(base.c_str());
    testmodel::writeModelSet(base, testmodel::Sizes{});
    QimRgbaImage mean(kSide, kSide, 255.0);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            mean.setPixel(x, y, {uint8_t(x), uint8_t(y), uint8_t(x + 3 * y), 255});
    ASSERT_TRUE(qimSaveBmp(base + ".bmp", mean));
    EgtContent egt;
    egt.rows = egt.cols = uint32_t(side);
    for (int j = 0; j < 4; ++j) {
        EgtMorphRecord morph{0.25f * float(j + 1), {}};
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < side * side; ++i)
                morph.planes[size_t(k)].push_back(int8_t((i * 7 + (i / side) * 13 + j * 29 + k * 5) % 61 - 30));
        (j < 3 ? egt.symmetric : egt.asymmetric).push_back(morph);
    }
    ASSERT_TRUE(writeEgtFile(base + ".egt", egt));
    QanCoeffSet coeffs;
    coeffs.block(QAN_TEXTURE, QAN_SYMMETRIC) = qanZeroColumn(3);
    coeffs.block(QAN_TEXTURE, QAN_ASYMMETRIC) = qanZeroColumn(1);
    // Three symmetric weights and one asymmetric weight, all non-zero, so every morph contributes.
    const float values[4] = {1.5f, -2.25f, 0.75f, 3.0f};
    for (uint32_t j = 0; j < 3; ++j)
        coeffs.block(QAN_TEXTURE, QAN_SYMMETRIC)(j, 0) = values[j];
    coeffs.block(QAN_TEXTURE, QAN_ASYMMETRIC)(0, 0) = values[3];

    QanHelperThread helper;
    QanSurfMixC parts[2];
    // Only parts[1] gets the helper, so parts[0] synthesises on one thread as the reference.
    parts[1].lendHelper(&helper);
    for (QanSurfMixC& part : parts) {
        ASSERT_TRUE(part.loadMesh(base + "/head.tri"));
        ASSERT_TRUE(part.loadTexture(base + ".bmp"));
        ASSERT_TRUE(part.loadTextureMorphs(base + ".egt"));
        part.applyCoeffs(QAN_TEXTURE, coeffs);
    }
    const QimRgbaImage& one = parts[0].texture();
    const QimRgbaImage& two = parts[1].texture();
    ASSERT_EQ(one.width(), kSide);
    ASSERT_EQ(two.width(), kSide);
    ASSERT_EQ(two.height(), kSide);
    // The mean's red is the column: its byte through gamma, once per column.
    unsigned char meanRed[kSide];
    for (int x = 0; x < kSide; ++x)
        meanRed[x] = gammaOf(float(x), 2.2f);
    int changed = 0;
    for (int y = 0; y < kSide; ++y) {
        // The first texel that differs between the two parts fails the test and prints its
        // position.
        const QimRgba8* a = one.row(y);
        const QimRgba8* b = two.row(y);
        for (int x = 0; x < kSide; ++x) {
            if (!(a[x] == b[x]))
                FAIL() << "first difference at " << x << ", " << y;
            // Counts texels whose red differs from the mean's red after gamma, that is, texels the
            // morphs moved.
            changed += a[x].r != meanRed[x];
        }
    }
    // The morphs moved most texels: the comparison is not one of two mean textures.
    EXPECT_GT(changed, kSide * kSide / 2);
    // Each part of the rows was assembled and composed beside its synthesis: the texture is the
    // one that assembling the whole texture again gives.
    const QimRgbaImage inParts = two.deepCopy();
    // Assembling again over the whole texture must give back the bytes built in parts, with alpha
    // 255 everywhere.
    parts[1].assembleTexture();
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if (!(inParts.row(y)[x] == two.row(y)[x]) || inParts.row(y)[x].a != 255)
                FAIL() << "assembled in parts differs at " << x << ", " << y;
    qanSetFaceLogSink(nullptr);
}

// Factors 1, 2 and 4 give planes of 256, 128 and 64 on a side.
INSTANTIATE_TEST_SUITE_P(Factors, SurfSamTextureHalves, ::testing::Values(1, 2, 4));

} // namespace
