/*
 * Tests that the program folder built by writeProgramFolder from the shared model reads back with
 * the program's own readers: the display parts under csamDefault, the fitting model under
 * Internal, the controls, detail textures and example faces. The fixture deletes and writes the
 * folder once for the whole suite and keeps whether that worked in a flag that each test checks
 * before it starts. Its helpers read morph files into a basis id plus symmetric and asymmetric
 * lists, and BMP files into images, marking the test failed with the file's path when a read
 * fails. The last test loads the whole set as the program would and checks the eye rims against
 * the skin.
 */
#include "tools/modelgen/support/SharedModel.h"

#include "common/EgmFile.h"
#include "common/EgtFile.h"
#include "common/TriFile.h"
#include "modelgen/mesh/Landmarks.h"
#include "modelgen/output/ProgramFolder.h"
#include "plastiq/face/CompSam.h"
#include "plastiq/face/CtlFile.h"
#include "plastiq/face/KeywordFile.h"
#include "plastiq/face/MvFile.h"
#include "plastiq/image/QimBmpFile.h"
#include "plastiq/image/QimQimFile.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace modelgen;

namespace {

const std::string kRoot = "program";

// The folder is written once for every test of the suite, as the build writes it.
class ProgramFolderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Clearing the folder first keeps files left from an earlier run from passing a check that
        // the writer no longer meets.
        std::filesystem::remove_all(kRoot);
        std::string failed;
        // On failure the writer leaves its reason in failed, which is shown with the failed
        // expectation.
        written_ = writeProgramFolder(kRoot, sharedModel(), failed);
        EXPECT_TRUE(written_) << failed;
    }
    // Runs before each test, so no test reads a folder whose writing failed part-way.
    void SetUp() override { ASSERT_TRUE(written_); }

    static std::string at(const std::string& relative) { return kRoot + "/" + relative; }

    template <typename Morph>
    struct MorphSets {
        int32_t id = 0;
        std::vector<Morph> symmetric, asymmetric;
    };
    using Morphs = MorphSets<QanGeometryMorph>;
    using TextureMorphs = MorphSets<QanEgtMorph>;
    // The reader fills the id and both lists; a failed read is only an EXPECT, so the partly
    // filled sets still return and callers ASSERT on sizes before indexing.
    template <typename Morph, typename Reader>
    static MorphSets<Morph> readMorphs(const std::string& relative, Reader reader)
    {
        MorphSets<Morph> m;
        EXPECT_TRUE(reader(at(relative), m.id, m.symmetric, m.asymmetric)) << relative;
        return m;
    }
    static Morphs readEgm(const std::string& relative)
    {
        return readMorphs<QanGeometryMorph>(relative, qanReadEgmFile);
    }
    static TextureMorphs readEgt(const std::string& relative)
    {
        return readMorphs<QanEgtMorph>(relative, qanReadEgtFile<QanEgtPlane>);
    }
    static QimRgbaImage readBmp(const std::string& relative)
    {
        QimRgbaImage image;
        EXPECT_TRUE(qimLoadBmp(at(relative), image)) << relative;
        return image;
    }

    // Shared by every test of the suite; it stays false unless SetUpTestSuite wrote the folder.
    static inline bool written_ = false;
};

} // namespace

TEST_F(ProgramFolderTest, DisplayPartsLoadAndFitTogether)
{
    struct Case {
        const char* part;
        int textureSide;
        int planeSide;
        float middleColumn, middleRow;
    };
    // The middle values are texel positions in the fitting model's 256-texel texture: 128.5 for
    // the skin's own centre, columns 216.5 and 40.5 at row 16.5 for the two eyes' discs.
    for (const Case& c : {Case{"skin_hi", 512, 256, 128.5f, 128.5f}, Case{"eyeL_hi", 128, 32, 216.5f, 16.5f},
                          Case{"eyeR_hi", 128, 32, 40.5f, 16.5f}}) {
        SCOPED_TRACE(c.part);
        const std::string base = std::string("csamDefault/") + c.part;
        QanTriMesh mesh;
        ASSERT_TRUE(qanReadTriFile(at(base + ".tri"), mesh));
        EXPECT_TRUE(mesh.quads.empty());
        EXPECT_EQ(mesh.triangleTextureIndices.size(), mesh.triangles.size());
        const Morphs egm = readEgm(base + ".egm");
        EXPECT_EQ(egm.id, kBasisIds.geometry);
        ASSERT_EQ(egm.symmetric.size(), 50u);
        ASSERT_EQ(egm.asymmetric.size(), 30u);
        // Each symmetric morph holds one offset per vertex of the part's mesh.
        EXPECT_EQ(egm.symmetric[0].size(), mesh.vertices.size());
        const QimRgbaImage texture = readBmp(base + ".bmp");
        EXPECT_EQ(texture.width(), c.textureSide);
        EXPECT_EQ(texture.height(), c.textureSide);
        const TextureMorphs egt = readEgt(base + ".egt");
        EXPECT_EQ(egt.id, kBasisIds.texture);
        ASSERT_EQ(egt.symmetric.size(), 50u);
        EXPECT_TRUE(egt.asymmetric.empty());
        // The morph planes need not match the display texture's size: 256 against 512 for the
        // skin, 32 against 128 for an eye.
        EXPECT_EQ(static_cast<int>(egt.symmetric[0].planes[0].width()), c.planeSide);
        // The grid's middle cell points into the fitting model's texture: at the same place for
        // the skin, at the eye's disc above the skin for an eye.
        QimTexCoordGrid grid;
        ASSERT_TRUE(qimLoadQimFile(at(base + ".qim"), grid));
        const std::array<float, 2> middle = grid(grid.rows() / 2, grid.cols() / 2);
        EXPECT_NEAR(middle[0] * 256.0f, c.middleColumn, 1.0f);
        // The v coordinate counts up from the bottom while rows count down, so (1 - v) * 256 gives
        // the row; a v of 0.935 gives row 16.6, within 1 of 16.5.
        EXPECT_NEAR((1.0f - middle[1]) * 256.0f, c.middleRow, 1.0f);
        QutKeywordFileC keys;
        EXPECT_TRUE(keys.load(at(base + ".qx3d")));
    }
    QutKeywordFileC set;
    ASSERT_TRUE(set.load(at("csamDefault/main.qx3d")));
    std::vector<std::string> parts;
    // getDefaultLoad lists the parts in load order, which the comparison below checks exactly.
    ASSERT_TRUE(set.getDefaultLoad(parts));
    // The skin loads first so that the eyes link their rims to it.
    EXPECT_EQ(parts, (std::vector<std::string>{"skin_hi", "eyeL_hi", "eyeR_hi"}));
}

TEST_F(ProgramFolderTest, FittingModelHoldsTheNineFilesWithLabelledLandmarks)
{
    QanTriMesh mesh;
    ASSERT_TRUE(qanReadTriFile(at("Internal/qd.tri"), mesh));
    EXPECT_TRUE(mesh.quads.empty());
    // The fitting mesh carries one named surface point for each landmark, in the order of
    // kLandmarkNames.
    ASSERT_EQ(mesh.surfacePoints.size(), static_cast<size_t>(kLandmarkCount));
    for (int k = 0; k < kLandmarkCount; ++k) {
        EXPECT_EQ(mesh.surfacePoints[k].name, kLandmarkNames[k]);
        // Each landmark's facet index must name a triangle that exists in the mesh.
        EXPECT_LT(mesh.surfacePoints[k].facetIndex, static_cast<int32_t>(mesh.triangles.size()));
    }
    const Morphs egm = readEgm("Internal/qd.egm");
    ASSERT_FALSE(egm.symmetric.empty());
    EXPECT_EQ(egm.symmetric[0].size(), mesh.vertices.size());
    const QimRgbaImage mean = readBmp("Internal/qd.bmp");
    EXPECT_EQ(mean.width(), 256);
    EXPECT_EQ(mean.height(), 256);
    for (const char* file : {"Internal/qd.egt", "Internal/qdH.egt", "Internal/qdF.egt", "Internal/qdP.egt"}) {
        const TextureMorphs egt = readEgt(file);
        EXPECT_EQ(egt.id, kBasisIds.texture) << file;
        ASSERT_FALSE(egt.symmetric.empty()) << file;
        // All four texture morph files of the fitting model share the 256 by 256 layout of the
        // mean texture.
        EXPECT_EQ(egt.symmetric[0].planes[0].width(), 256u) << file;
        EXPECT_EQ(egt.symmetric[0].planes[0].height(), 256u) << file;
    }
    for (const char* file : {"Internal/qdFade.bmp", "Internal/qdMask.bmp"}) {
        const QimRgbaImage image = readBmp(file);
        EXPECT_EQ(image.width(), 256) << file;
        EXPECT_EQ(image.height(), 256) << file;
    }
}

TEST_F(ProgramFolderTest, DisplaySetAndFittingModelShareOneBasis)
{
    // The skin's vertices come first in the fitting mesh and move the same way in both files, so
    // fitted coefficients mean the same face in the program.
    const Morphs display = readEgm("csamDefault/skin_hi.egm");
    const Morphs fitting = readEgm("Internal/qd.egm");
    ASSERT_EQ(display.symmetric.size(), fitting.symmetric.size());
    // Every 97th vertex is sampled; since the skin's vertices come first, display index v names
    // the same vertex in the fitting mesh, and a tolerance of 0.02 per coordinate allows for
    // rounding in the files.
    for (size_t k = 0; k < display.symmetric.size(); ++k)
        for (size_t v = 0; v < display.symmetric[k].size(); v += 97)
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(display.symmetric[k][v][c], fitting.symmetric[k][v][c], 0.02)
                    << "mode " << k << " vertex " << v;
}

TEST_F(ProgramFolderTest, ControlsDetailTexturesAndExamplesLoad)
{
    // sizes receives the row count of each of the four coefficient blocks, which every example
    // face must match.
    int32_t geometryId = 0, textureId = 0, sizes[4] = {};
    QanNamedControlLists lists;
    QanControlsC controls;
    ASSERT_TRUE(qanReadCtlFile(at("qd.ctl"), geometryId, textureId, sizes, lists, controls));
    EXPECT_EQ(geometryId, kBasisIds.geometry);
    const QimRgbaImage smooth = readBmp("Detail/Smooth.bmp");
    EXPECT_EQ(smooth.width(), smooth.height());
    // The smooth detail texture is flat mid grey: texel (10, 10) must be 64 in each channel and
    // fully opaque.
    EXPECT_EQ(smooth.row(10)[10], (QimRgba8{64, 64, 64, 255}));
    int examples = 0;
    for (const auto& entry : std::filesystem::directory_iterator(at("Examples"))) {
        QanSavedFace face;
        ASSERT_TRUE(qanLoadMvFile(entry.path().string(), face)) << entry.path();
        EXPECT_EQ(face.geometryBasisId, geometryId);
        EXPECT_EQ(face.textureBasisId, textureId);
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ(static_cast<int32_t>(face.coeffs.block(b).rows()), sizes[b]);
        ++examples;
    }
    // The directory's order is unspecified, so only the count is checked.
    EXPECT_GE(examples, 3);
}

// The rims of the eye parts stay on the skin's lid margins whatever the face: both parts move their
// coincident vertices by the same morphs.
TEST_F(ProgramFolderTest, TheProgramLoadsTheSetAndKeepsTheEyesOnTheLidsOfAnyFace)
{
    const HeadMesh& mesh = sharedModel().mesh;
    QanCompSamC face;
    ASSERT_TRUE(face.loadControls(at("qd.ctl")));
    for (const char* part : {"skin_hi", "eyeL_hi", "eyeR_hi"})
        ASSERT_TRUE(face.addPartFromBase(at(std::string("csamDefault/") + part))) << part;
    EXPECT_EQ(face.geometryBasisId(), kBasisIds.geometry);
    for (const auto& entry : std::filesystem::directory_iterator(at("Detail")))
        EXPECT_TRUE(face.addDetailTexture(entry.path().string())) << entry.path();
    // Loading an example sets coefficients, so the render vertices below come from a morphed face
    // rather than the mean.
    ASSERT_TRUE(face.loadFace(at("Examples/Example 1.mv")));
    const auto& skin = face.part("skin_hi")->renderVertices();
    // Each rim lists skin vertex indices; the eye's vertex k must sit on skin vertex rim[k] to
    // within 0.001 in every coordinate.
    for (const auto& [eye, rim] : {std::pair{"eyeL_hi", &mesh.rimLeft}, std::pair{"eyeR_hi", &mesh.rimRight}}) {
        const auto& eyeVertices = face.part(eye)->renderVertices();
        for (size_t k = 0; k < rim->size(); ++k)
            for (int c = 0; c < 3; ++c)
                ASSERT_NEAR(eyeVertices[k].position[c], skin[(*rim)[k]].position[c], 1e-3) << eye << " rim " << k;
    }
}
