/*
 * Drives QanCompSamC, a face built from parts loaded out of a model set that
 * testmodel::writeModelSet writes into a folder, and steered by coefficient blocks per shape or
 * texture channel and symmetric or asymmetric half. Before each test the fixture clears the
 * last-error store, reseeds the random generator, silences the face log and writes the set afresh.
 * loadModel then loads the controls, adds the head and then the ear, and reapplies the starting
 * coefficients so both parts are synthesised. Graphics doubles stand in for drawing by recording
 * or counting what the model asks of its parts, and InternalErrorRecorder catches internal-check
 * ids instead of letting them raise. Where two routes to a face must agree, vertices and texture
 * pixels are compared exactly.
 */
#include "plastiq/face/CompSam.h"

#include "support/InternalErrorRecorder.h"
#include "TestModelSet.h"
#include "common/LastError.h"
#include "modelfiles/EgmWriter.h"
#include "modelfiles/EgtWriter.h"
#include "modelfiles/TriWriter.h"
#include "plastiq/face/FaceLog.h"
#include "plastiq/face/MvFile.h"
#include "plastiq/image/QimBmpFile.h"
#include "plastiq/image/QimJpegFile.h"
#include "plastiq/util/QutRandom.h"

#include <gtest/gtest.h>

#include <direct.h>
#include <new>

using namespace modelfiles;

namespace {

// SetUp reseeds with this value before every test, so random faces repeat from run to run.
constexpr unsigned kSeed = 77; // shown by every failure of a test that draws random numbers

// Records what the model asks of the drawing side.
class RecordingPart : public QanSurfMixC {
public:
    // Keeps a reference to the graphics' vector, which must outlive the part.
    explicit RecordingPart(std::vector<std::string>& calls) : calls_(calls) {}
    void render(bool, bool, bool, bool, bool sphereLit) override
    {
        // Each draw logs the part's vertex count and whether sphere lighting was asked for, so the
        // head (15 vertices) and the ear (6) can be told apart and their order checked.
        calls_.push_back("render " + std::to_string(vertexCount()) + (sphereLit ? " lit" : ""));
    }
    void buildSpecularMap(float low, float high, float shininess, const std::vector<QanLight>&) override
    {
        // std::to_string of a float prints six decimals, which is why the expected strings read
        // like "0.150000".
        calls_.push_back("specular " + std::to_string(low) + " " + std::to_string(high) + " " +
                         std::to_string(shininess));
    }
    bool initGl(int32_t lightingTexture) override
    {
        // Logs the vertex count with the texture option the model passes on; returning true lets
        // initialisation go on.
        calls_.push_back("initGl " + std::to_string(vertexCount()) + " " + std::to_string(lightingTexture));
        return true;
    }

private:
    std::vector<std::string>& calls_;
};

// Every part this graphics makes writes into the same calls list, so one vector shows the order
// across parts and the winding change.
class RecordingGraphics : public QanFaceGraphics {
public:
    std::unique_ptr<QanSurfMixC> makePart() override { return std::make_unique<RecordingPart>(calls); }
    void setFrontFaceClockwise(bool clockwise) override { calls.push_back(clockwise ? "clockwise" : "counter"); }
    std::vector<std::string> calls;
};

class CompSamTest : public ::testing::Test {
protected:
    // The folder is created before the model set is written into it; the result of _mkdir is not
    // checked, so a folder left by an earlier run is reused.
    void SetUp() override
    {
        lastErrorClear();
        qutRandSeed(kSeed);
        // A sink that drops each message keeps the log quiet; TearDown removes it again by passing
        // nullptr.
        qanSetFaceLogSink([](const std::string&) {});
        _mkdir(folder_.c_str());
        // sizes_ is read here, after any derived fixture's constructor has changed it, as
        // TweenModelTest does for the asymmetric texture count.
        controlPath_ = testmodel::writeModelSet(folder_, sizes_);
    }
    void TearDown() override
    {
        qanSetFaceLogSink(nullptr);
        lastErrorClear();
    }

    // Head before ear matters: seam links are kept under the part added later, and the head names
    // shared morph targets.
    void loadModel(QanCompSamC& model)
    {
        ASSERT_TRUE(model.loadControls(controlPath_));
        ASSERT_TRUE(model.addPartFromBase(folder_ + "/head"));
        ASSERT_TRUE(model.addPartFromBase(folder_ + "/ear"));
        // Setting the coefficients to their own values synthesises every part from the starting
        // face; the result is not checked here.
        model.setCoeffs(model.coeffs());
    }

    std::string folder_ = "model";
    testmodel::Sizes sizes_;
    std::string controlPath_;
};

class TweenModelTest : public CompSamTest {
protected:
    TweenModelTest()
    {
        // Its own folder keeps this model set apart from the default one written by other tests.
        folder_ = "tweenmodel";
        // No asymmetric texture morphs: the tween has to work with that block empty.
        sizes_.ta = 0;
    }
};

TEST_F(CompSamTest, ModelSetLoadsWithItsPartsAndIds)
{
    QanCompSamC model;
    loadModel(model);
    std::vector<std::string> names;
    model.listPartNames(names);
    // Names come back sorted, "ear" before "head", though the head was added first.
    EXPECT_EQ(names, (std::vector<std::string>{"ear", "head"}));
    EXPECT_EQ(model.polygonCount(), 8 + 4 + 2 + 1);
    // 15 + 6 are the head's and ear's vertex counts, the same counts the recording graphics sees
    // when the parts draw.
    EXPECT_EQ(model.vertexCount(), 15 + 6);
    EXPECT_EQ(model.geometryBasisId(), testmodel::kGeometryBasisId);
    EXPECT_EQ(model.textureBasisId(), testmodel::kTextureBasisId);
    EXPECT_TRUE(model.partHasTexCoords("head"));
    EXPECT_FALSE(model.partHasTexCoords("ear"));
    EXPECT_TRUE(model.part("head")->texture().allocated());
    // Adding a part of a name already used changes nothing.
    EXPECT_TRUE(model.addPart({folder_ + "/other/head.tri", "", "", "", "", ""}));
    // Still 21: the second part named "head" was dropped.
    EXPECT_EQ(model.vertexCount(), 21);
    // The controls start the face at age 30 and gender 1.
    EXPECT_NEAR(model.controls().linearValue(0, QAN_AGE, QAN_SHAPE, model.coeffs()), 30.0f, 1e-3f);

    QanVec3f min, max;
    // Only the x extent is checked here, between 1.4 and 1.6.
    model.boundingBox(min, max);
    EXPECT_LT(max[0], 1.6f);
    EXPECT_GT(max[0], 1.4f);
    QanCompSamC empty;
    // A model with no parts reports the unit box instead of an empty or inverted one.
    empty.boundingBox(min, max);
    EXPECT_EQ(min, (QanVec3f{0, 0, 0}));
    EXPECT_EQ(max, (QanVec3f{1, 1, 1}));
}

TEST_F(CompSamTest, PartsOfAnotherModelSetAreRefused)
{
    QanCompSamC model;
    loadModel(model);
    TriContent tri;
    tri.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    tri.triangles = {{0, 1, 2}};
    ASSERT_TRUE(writeTriFile("stranger.tri", tri));
    EgmContent egm;
    egm.basisId = 99;
    egm.vertexCount = 3;
    egm.symmetric = {{1.0f, {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}}};
    ASSERT_TRUE(writeEgmFile("stranger.egm", egm));
    // The stranger's geometry basis id, 99, is not the model's, so the part is refused as
    // incompatible, the egm file named as detail, and nothing is added; a base path with no files
    // is refused as well.
    EXPECT_FALSE(model.addPartFromBase("stranger"));
    std::string detail;
    EXPECT_EQ(lastErrorGet(detail), LE_INCOMPATIBLE_MODEL);
    EXPECT_EQ(detail, "stranger.egm");
    EXPECT_EQ(model.part("stranger"), nullptr);
    EXPECT_FALSE(model.addPartFromBase("nothing-here"));
}

TEST_F(CompSamTest, CoefficientSetsMustMatchTheModel)
{
    QanCompSamC model;
    loadModel(model);
    const QanCoeffSet before = model.coeffs();
    QanCoeffSet wrong = before;
    // Seven rows do not fit the model's asymmetric texture block, so setCoeffs fails with an empty
    // detail and keeps the old coefficients.
    wrong.block(QAN_TEXTURE, QAN_ASYMMETRIC) = qanZeroColumn(7);
    EXPECT_FALSE(model.setCoeffs(wrong));
    std::string detail;
    EXPECT_EQ(lastErrorGet(detail), LE_INCOMPATIBLE_MODEL);
    EXPECT_EQ(detail, "");
    EXPECT_EQ(model.coeffs(), before);
    lastErrorClear();

    QanCoeffSet moved = before;
    // Moves only the third symmetric shape coefficient by 3.
    moved.block(QAN_SHAPE, QAN_SYMMETRIC)(2, 0) += 3.0f;
    ASSERT_TRUE(model.setCoeffs(moved));
    const QanSurfMixC& head = *model.part("head");
    const float expected = head.basePositions()[4][2];
    float zMove = 0.0f;
    // The expected height of head vertex 4 is its base z plus each shape coefficient times its
    // morph's z displacement at that vertex, summed over the gs symmetric and ga asymmetric
    // morphs; the synthesis must be exactly this linear sum.
    for (int j = 0; j < sizes_.gs; ++j)
        zMove += moved.block(0, 0)(uint32_t(j), 0) * testmodel::geometryDisplacement(0, j, 4)[2];
    for (int j = 0; j < sizes_.ga; ++j)
        zMove += moved.block(0, 1)(uint32_t(j), 0) * testmodel::geometryDisplacement(1, j, 4)[2];
    EXPECT_NEAR(head.renderVertices()[4].position[2], expected + zMove, 1e-5f);
}

TEST_F(CompSamTest, SeamsLinkCoincidingVerticesAndWeldTheirNormals)
{
    QanCompSamC model;
    loadModel(model);
    // The ear, added later, links its left column to the head's right column (vertices 4, 9, 14).
    const auto& links = model.seamLinks();
    // Links are stored only under the later part, the ear.
    ASSERT_EQ(links.count("ear"), 1u);
    EXPECT_EQ(links.count("head"), 0u);
    const auto& earLinks = links.at("ear");
    // Three ear vertices are linked. Ear vertex 0 finds head vertex 4 and ear vertex 2 finds head
    // vertex 9, so the ear's indices do not follow the head's.
    ASSERT_EQ(earLinks.size(), 3u);
    EXPECT_EQ(earLinks.at(0).front().part, "head");
    EXPECT_EQ(earLinks.at(0).front().vertex, 4);
    EXPECT_EQ(earLinks.at(2).front().vertex, 9);

    QanCoeffSet bent = model.coeffs();
    // A bend of 20 pulls the normals apart unless they are welded; each linked ear vertex must
    // then carry its head partner's normal exactly.
    bent.block(QAN_SHAPE, QAN_SYMMETRIC)(2, 0) += 20.0f;
    ASSERT_TRUE(model.setCoeffs(bent));
    const QanSurfMixC& head = *model.part("head");
    const QanSurfMixC& ear = *model.part("ear");
    for (const auto& [v, vertexLinks] : earLinks)
        EXPECT_EQ(ear.renderVertices()[size_t(v)].normal,
                  head.renderVertices()[size_t(vertexLinks.front().vertex)].normal);

    // The part is removed by its tri file name here, and every link goes with it.
    model.removePart("head.tri");
    EXPECT_TRUE(model.seamLinks().empty());
    // Welding with no links left must still run without harm.
    model.weldSeams();
}

// The shape applied again as it stands leaves every part as it is; a part added since it was
// applied is synthesised and welded all the same.
TEST_F(CompSamTest, TheSameShapeAgainReachesAPartAddedSince)
{
    // Positions and then normals of each render vertex, flattened so whole parts compare in one
    // equality.
    const auto vertexValues = [](const QanCompSamC& model, const char* part) {
        std::vector<float> values;
        for (const QanRenderVertex& v : model.part(part)->renderVertices()) {
            values.insert(values.end(), v.position.begin(), v.position.end());
            values.insert(values.end(), v.normal.begin(), v.normal.end());
        }
        return values;
    };
    QanCompSamC whole;
    loadModel(whole);
    QanCoeffSet bent = whole.coeffs();
    bent.block(QAN_SHAPE, QAN_SYMMETRIC)(2, 0) += 20.0f;
    ASSERT_TRUE(whole.setCoeffs(bent));

    QanCompSamC grown;
    ASSERT_TRUE(grown.loadControls(controlPath_));
    // The shape is set while only the head exists, so the ear added next arrives without it.
    ASSERT_TRUE(grown.addPartFromBase(folder_ + "/head"));
    ASSERT_TRUE(grown.setCoeffs(bent));
    ASSERT_TRUE(grown.addPartFromBase(folder_ + "/ear"));
    // The ear as it loaded, before the shape reaches it.
    const std::vector<float> earAsLoaded = vertexValues(grown, "ear");
    // The same coefficients again must still reach the newly added ear: equal values are no reason
    // to skip a part that was never synthesised.
    ASSERT_TRUE(grown.setCoeffs(bent));
    // The ear changed, so the repeat was not skipped.
    EXPECT_NE(vertexValues(grown, "ear"), earAsLoaded);
    for (const char* part : {"head", "ear"}) {
        // After that repeat, the grown model matches the model that had both parts from the start,
        // welding included.
        EXPECT_EQ(vertexValues(grown, part), vertexValues(whole, part)) << part;
        const std::vector<float> before = vertexValues(whole, part);
        // whole already stands at bent, so applying the shape channel again must leave each part
        // unchanged.
        whole.applyChannel(QAN_SHAPE, bent);
        EXPECT_EQ(vertexValues(whole, part), before) << part;
    }
}

TEST_F(CompSamTest, PartsOfAThousandVerticesGetNoSeamLinks)
{
    // 999 vertices still get linked at the seam and 1000 do not, so parts of a thousand vertices
    // or more are left out of seam linking.
    for (const int columns : {999, 1000}) {
        TriContent strip;
        for (int c = 0; c < columns; ++c)
            strip.vertices.push_back({1.0f + 0.0005f * float(c / 3), float(c % 3) * 0.5f, 0.0f});
        // c steps one column at a time; the bound c + 5 < columns keeps the next column's three
        // vertices in range for the two quads per column.
        for (int c = 0; c + 5 < columns; c += 3)
            for (int r = 0; r < 2; ++r)
                strip.quads.push_back({c + r, c + 3 + r, c + 4 + r, c + 1 + r});
        ASSERT_TRUE(writeTriFile("strip.tri", strip));
        QanCompSamC model;
        ASSERT_TRUE(model.addPartFromBase(folder_ + "/head"));
        ASSERT_TRUE(model.addPartFromBase("strip"));
        // Links are keyed by the part name without its extension.
        EXPECT_EQ(model.seamLinks().count("strip"), columns == 999 ? 1u : 0u) << columns;
    }
}

TEST_F(CompSamTest, SlidersMoveAlongTheirDirections)
{
    QanCompSamC model;
    loadModel(model);
    EXPECT_EQ(model.sliderCount(QAN_TEXTURE, QAN_SYMMETRIC), 2);
    std::wstring name;
    model.sliderName(QAN_TEXTURE, QAN_SYMMETRIC, 1, name);
    // Index 1 is the second symmetric texture slider.
    EXPECT_EQ(name, L"Tan2");
    model.setSliderValue(QAN_SHAPE, QAN_SYMMETRIC, 0, 1.75f);
    EXPECT_FLOAT_EQ(model.sliderValue(QAN_SHAPE, QAN_SYMMETRIC, 0), 1.75f);
    // From here on internal checks are recorded rather than raised. An index or channel out of
    // range gives 0 and leaves its id behind.
    InternalErrorRecorder recorder;
    // Index 2 is past the symmetric shape sliders.
    EXPECT_EQ(model.sliderValue(QAN_SHAPE, QAN_SYMMETRIC, 2), 0.0f);
    EXPECT_EQ(model.sliderCount(2, 0), 0);
    EXPECT_TRUE(recorder.saw(internal_error_ids::compSamSliderValueIndex));
    EXPECT_TRUE(recorder.saw(internal_error_ids::compSamSliderCountChannel));
}

TEST_F(CompSamTest, AttributeControlsReadBackAndSetTheRaceGroup)
{
    QanCompSamC model;
    loadModel(model);
    model.setLinearControl(2, QAN_AGE, QAN_TEXTURE, 50.0f);
    EXPECT_NEAR(model.controls().linearValue(2, QAN_AGE, QAN_TEXTURE, model.coeffs()), 50.0f, 1e-3f);
    model.setRaceMorph(1, 4, 0.75f);
    EXPECT_NEAR(model.controls().raceMorphValue(1, 4, model.coeffs()), 0.75f, 1e-4f);
    // There is no race group until a caricature is set; setCaricature makes its own group, 3, the
    // current one.
    EXPECT_EQ(model.raceGroup(), kQanNoRaceGroup);
    model.setCaricature(3, QAN_SHAPE, QAN_CARICATURE, 1.5f);
    EXPECT_EQ(model.raceGroup(), 3);
    EXPECT_NEAR(model.controls().caricature(3, QAN_SHAPE, QAN_CARICATURE, model.coeffs()), 1.5f, 1e-4f);
}

// Parts that count the textures they are given to show.
// A head with a texture large enough for the helper thread to take a share of its rows, its shape
// synthesised meanwhile: the face is the one its channels give applied one after the other.
TEST_F(CompSamTest, BothChannelsAtOnceGiveWhatTheyGiveOneAfterTheOther)
{
    // 256 pixels square, large enough for the helper thread to take a share of the rows.
    constexpr int kSide = 256;
    QimRgbaImage texture(kSide, kSide, 255.0);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            texture.setPixel(x, y, {uint8_t(x), uint8_t(y), uint8_t(2 * x + y), 255});
    ASSERT_TRUE(qimSaveBmp(folder_ + "/head.bmp", texture));
    EgtContent egt;
    egt.basisId = testmodel::kTextureBasisId;
    // The morphs are half the texture's side, 128 by 128, so each plane holds 256 x 256 / 4 =
    // 16384 values.
    egt.rows = egt.cols = kSide / 2;
    for (int j = 0; j < sizes_.ts + sizes_.ta; ++j) {
        EgtMorphRecord morph{0.5f, {}};
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < kSide * kSide / 4; ++i)
                morph.planes[size_t(k)].push_back(int8_t((i * 11 + j * 17 + k * 3) % 41 - 20));
        (j < sizes_.ts ? egt.symmetric : egt.asymmetric).push_back(morph);
    }
    ASSERT_TRUE(writeEgtFile(folder_ + "/head.egt", egt));

    QanCompSamC together, inTurn;
    loadModel(together);
    loadModel(inTurn);
    QanCoeffSet coeffs = together.coeffs();
    // Every row of every block moves: 0.3, 0.6, 0.9 and so on for blocks 0 and 2, the same negated
    // for blocks 1 and 3.
    for (int b = 0; b < 4; ++b)
        for (uint32_t r = 0; r < coeffs.block(b).rows(); ++r)
            coeffs.block(b)(r, 0) = 0.3f * float(r + 1) * (b % 2 == 0 ? 1.0f : -1.0f);
    // One call applies both channels, with texture and shape worked on at the same time; inTurn
    // below applies shape and then texture.
    ASSERT_TRUE(together.setCoeffs(coeffs));
    inTurn.applyChannel(QAN_SHAPE, coeffs);
    inTurn.applyChannel(QAN_TEXTURE, coeffs);

    for (const char* name : {"head", "ear"}) {
        const QanSurfMixC& a = *together.part(name);
        const QanSurfMixC& b = *inTurn.part(name);
        ASSERT_EQ(a.renderVertices().size(), b.renderVertices().size()) << name;
        for (size_t v = 0; v < a.renderVertices().size(); ++v) {
            EXPECT_EQ(a.renderVertices()[v].position, b.renderVertices()[v].position) << name << " " << v;
            EXPECT_EQ(a.renderVertices()[v].normal, b.renderVertices()[v].normal) << name << " " << v;
        }
    }
    const QimRgbaImage& a = together.part("head")->texture();
    const QimRgbaImage& b = inTurn.part("head")->texture();
    ASSERT_EQ(a.width(), kSide);
    ASSERT_EQ(b.width(), kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if (!(a.row(y)[x] == b.row(y)[x]))
                FAIL() << "first difference at " << x << ", " << y;
    // The coefficients moved the shape away from the mean head.
    EXPECT_NE(together.part("head")->renderVertices()[3].position, together.part("head")->basePositions()[3]);
}

// Counts uploadTexture calls from every part it makes; the winding is ignored.
class UploadCountingGraphics : public QanFaceGraphics {
public:
    class Part : public QanSurfMixC {
    public:
        explicit Part(int& uploads) : uploads_(uploads) {}
        // Counts each texture handed to the part to show.
        void uploadTexture() override { ++uploads_; }

    private:
        int& uploads_;
    };
    std::unique_ptr<QanSurfMixC> makePart() override { return std::make_unique<Part>(uploads); }
    void setFrontFaceClockwise(bool) override {}
    int uploads = 0;
};

// An age or gender control applies both channels, yet the channel it leaves alone costs nothing:
// its texture is not synthesised or given to the parts again, unless it was never finished.
TEST_F(CompSamTest, AttributeControlsRedoOnlyTheTextureThatChanged)
{
    UploadCountingGraphics graphics;
    QanCompSamC model;
    // The graphics must be set before parts are added, so that they are made by it.
    model.setGraphics(&graphics);
    ASSERT_TRUE(model.loadControls(controlPath_));
    ASSERT_TRUE(model.addPartFromBase(folder_ + "/head"));
    const struct {
        int control, channel;
        float value;
        int uploads;
    } steps[] = {
        {QAN_AGE, QAN_SHAPE, 40.0f, 1},     // the texture as loaded is still to be finished
        {QAN_AGE, QAN_SHAPE, 50.0f, 0},     // the texture is as it was
        {QAN_GENDER, QAN_SHAPE, -1.0f, 0},  //
        {QAN_AGE, QAN_TEXTURE, 50.0f, 1},   // the texture's own control
        {QAN_GENDER, QAN_TEXTURE, 1.0f, 1}, //
        {QAN_GENDER, QAN_TEXTURE, 1.0f, 0}, // the same value again
    };
    // The count is reset before each step, so each expected number belongs to that step alone.
    for (const auto& step : steps) {
        graphics.uploads = 0;
        model.setLinearControl(0, step.control, step.channel, step.value);
        EXPECT_EQ(graphics.uploads, step.uploads) << step.control << " " << step.channel << " " << step.value;
        // Whether the texture was redone or not, the control must read back its new value.
        EXPECT_NEAR(model.controls().linearValue(0, step.control, step.channel, model.coeffs()), step.value, 1e-3f);
    }
}

// The Generate page's locked pair sets both channels of age or gender at once; the face must be the
// one that setting them in turn leaves.
TEST_F(CompSamTest, ALinearControlSetOnBothChannelsAtOnceGivesWhatSettingThemInTurnGives)
{
    QanCompSamC atOnce, inTurn;
    loadModel(atOnce);
    loadModel(inTurn);
    const struct {
        int control;
        QanFloat2 values;
    } steps[] = {{QAN_GENDER, {-2.0f, 1.5f}}, {QAN_AGE, {52.0f, 24.0f}}, {QAN_GENDER, {0.5f, 0.5f}}};
    for (const auto& step : steps) {
        // The pair is indexed by channel. inTurn sets the texture and then the shape, and the two
        // models must match block for block, vertex for vertex and pixel for pixel.
        atOnce.setLinearControlPair(0, step.control, step.values);
        inTurn.setLinearControl(0, step.control, QAN_TEXTURE, step.values[QAN_TEXTURE]);
        inTurn.setLinearControl(0, step.control, QAN_SHAPE, step.values[QAN_SHAPE]);
        for (int b = 0; b < 4; ++b)
            EXPECT_TRUE(atOnce.coeffs().block(b) == inTurn.coeffs().block(b)) << step.control << " block " << b;
        for (int channel = 0; channel < 2; ++channel)
            EXPECT_NEAR(atOnce.controls().linearValue(0, step.control, channel, atOnce.coeffs()),
                        step.values[size_t(channel)], 1e-3f);
        for (const char* name : {"head", "ear"}) {
            const auto& a = atOnce.part(name)->renderVertices();
            const auto& b = inTurn.part(name)->renderVertices();
            ASSERT_EQ(a.size(), b.size());
            for (size_t v = 0; v < a.size(); ++v)
                ASSERT_EQ(a[v].position, b[v].position) << name << " " << v;
        }
        const QimRgbaImage& a = atOnce.part("head")->texture();
        const QimRgbaImage& b = inTurn.part("head")->texture();
        ASSERT_EQ(a.width(), b.width());
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                ASSERT_TRUE(a.row(y)[x] == b.row(y)[x]) << x << ", " << y;
    }
    // A control other than age and gender changes nothing.
    const QanCoeffSet before = atOnce.coeffs();
    // Neither age nor gender, so the pair is ignored and every block stays as it was.
    atOnce.setLinearControlPair(0, 2, {1.0f, 1.0f});
    for (int b = 0; b < 4; ++b)
        EXPECT_TRUE(atOnce.coeffs().block(b) == before.block(b));
}

TEST_F(CompSamTest, RandomFacesKeepWhatIsAskedFor)
{
    // The seed is printed with any failure so the run can be repeated.
    SCOPED_TRACE(::testing::Message() << "random seed " << kSeed);
    QanCompSamC model;
    loadModel(model);
    // In another group than the current one the kept caricature level is 1.
    model.randomizeFace(2, true, true, true, false);
    // Both channels of group 2 read back a caricature of 1.
    for (int channel = 0; channel < 2; ++channel)
        EXPECT_NEAR(model.controls().caricature(2, channel, QAN_CARICATURE, model.coeffs()), 1.0f, 1e-3f);
    model.setCaricature(2, QAN_SHAPE, QAN_CARICATURE, 0.6f);
    model.setCaricature(2, QAN_TEXTURE, QAN_CARICATURE, 0.7f);
    // The age before the second draw; it must come back clamped to 15 to 65, so an age of 70 would
    // return as 65.
    const float age = model.controls().linearValue(2, QAN_AGE, QAN_SHAPE, model.coeffs());
    model.randomizeFace(2, true, true, true, true);
    // The levels set by hand for group 2 survive the second draw.
    EXPECT_NEAR(model.controls().caricature(2, QAN_SHAPE, QAN_CARICATURE, model.coeffs()), 0.6f, 1e-3f);
    EXPECT_NEAR(model.controls().caricature(2, QAN_TEXTURE, QAN_CARICATURE, model.coeffs()), 0.7f, 1e-3f);
    EXPECT_NEAR(model.controls().linearValue(2, QAN_AGE, QAN_SHAPE, model.coeffs()), std::clamp(age, 15.0f, 65.0f),
                1e-3f);

    // Noise goes to the caller's set; the face stays.
    const QanCoeffSet face = model.coeffs();
    QanCoeffSet noisy;
    // addNoise writes only into noisy: the model's own coefficients must not change.
    model.addNoise(0.5f, face, noisy);
    EXPECT_NE(noisy, face);
    EXPECT_EQ(model.coeffs(), face);
}

TEST_F(TweenModelTest, TweenRestoresTheEndsAndNeedsNoAsymmetricTexture)
{
    QanCompSamC model;
    loadModel(model);
    const QanCoeffSet a = model.coeffs();
    model.setCaricature(0, QAN_SHAPE, QAN_CARICATURE, 2.0f);
    model.setSliderValue(QAN_TEXTURE, QAN_SYMMETRIC, 0, 3.0f);
    const QanCoeffSet b = model.coeffs();
    // With all four weights at 0 the face returns to A.
    model.tween(a, b, 0.0f, 0.0f, 0.0f, 0.0f);
    // Only three blocks are compared: with ta = 0 the asymmetric texture block is empty.
    for (int block = 0; block < 3; ++block)
        for (uint32_t r = 0; r < a.block(block).rows(); ++r)
            EXPECT_NEAR(model.coeffs().block(block)(r, 0), a.block(block)(r, 0), 1e-4f) << block << "," << r;
    // With all four weights at 1 the texture slider set on B comes back.
    model.tween(a, b, 1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_NEAR(model.coeffs().block(QAN_TEXTURE, QAN_SYMMETRIC)(0, 0), b.block(QAN_TEXTURE, QAN_SYMMETRIC)(0, 0),
                1e-4f);
}

TEST_F(CompSamTest, TweenOnAModelWithAsymmetricTextureBlendsThatBlockWithItsOwnWeight)
{
    QanCompSamC model;
    loadModel(model);
    const QanCoeffSet a = model.coeffs();
    // This model, unlike the tween model, has asymmetric texture rows to blend.
    ASSERT_GT(a.block(QAN_TEXTURE, QAN_ASYMMETRIC).rows(), 0u);
    QanCoeffSet b = a;
    for (int block = 0; block < 4; ++block)
        for (uint32_t r = 0; r < b.block(block).rows(); ++r)
            b.block(block)(r, 0) = 0.25f * float(r + 1);

    // Only the asymmetric texture weight moves: the other blocks stay with A.
    EXPECT_TRUE(model.tween(a, b, 0.0f, 0.0f, 0.0f, 1.0f));
    for (int block = 0; block < 3; ++block)
        for (uint32_t r = 0; r < a.block(block).rows(); ++r)
            EXPECT_NEAR(model.coeffs().block(block)(r, 0), a.block(block)(r, 0), 1e-4f) << block << "," << r;
    const QanBlock& blended = model.coeffs().block(QAN_TEXTURE, QAN_ASYMMETRIC);
    for (uint32_t r = 0; r < blended.rows(); ++r)
        EXPECT_NEAR(blended(r, 0), b.block(QAN_TEXTURE, QAN_ASYMMETRIC)(r, 0), 1e-4f) << r;
    std::string detail;
    // A tween over a full set of blocks leaves no error behind.
    EXPECT_EQ(lastErrorGet(detail), LE_NONE);
}

TEST_F(CompSamTest, DraggingAVertexMovesItTowardsTheDrag)
{
    QanCompSamC model;
    loadModel(model);
    const float before = model.part("head")->renderVertices()[7].position[1];
    // A drag of +1 in y at head vertex 7 must raise that vertex.
    model.dragVertex("head", 7, 0.0f, 1.0f, 0.0f);
    EXPECT_GT(model.part("head")->renderVertices()[7].position[1], before);
    const QanCoeffSet unchanged = model.coeffs();
    // Vertex 15 is past the head's 15 vertices and "nose" is no part, so both drags are ignored
    // and leave the coefficients alone.
    model.dragVertex("head", 15, 0.0f, 1.0f, 0.0f);
    model.dragVertex("nose", 1, 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(model.coeffs(), unchanged);
}

TEST_F(CompSamTest, SavedFacesApplyWholeOrNotAtAll)
{
    QanCompSamC model;
    loadModel(model);
    model.setSliderValue(QAN_SHAPE, QAN_SYMMETRIC, 0, 1.25f);
    ASSERT_TRUE(model.saveFace("face.mv"));
    const QanCoeffSet saved = model.coeffs();
    model.setSliderValue(QAN_SHAPE, QAN_SYMMETRIC, 0, -2.0f);
    // The face is loaded back after the slider moved away, and must match the saved one to within
    // 0.0005.
    ASSERT_TRUE(model.loadFace("face.mv"));
    for (int b = 0; b < 4; ++b)
        for (uint32_t r = 0; r < saved.block(b).rows(); ++r)
            EXPECT_NEAR(model.coeffs().block(b)(r, 0), saved.block(b)(r, 0), 0.0005f);

    const QanCoeffSet before = model.coeffs();
    QanSavedFace mismatched;
    mismatched.geometryBasisId = model.geometryBasisId();
    mismatched.textureBasisId = model.textureBasisId();
    mismatched.coeffs = before;
    // The shape channel fits and comes first: it must not be applied when the texture fails.
    mismatched.coeffs.block(QAN_SHAPE, QAN_SYMMETRIC)(0, 0) = 9.0f;
    // One row more than the model's asymmetric texture count, so the texture channel cannot be
    // applied.
    mismatched.coeffs.block(QAN_TEXTURE, QAN_ASYMMETRIC) = qanZeroColumn(uint32_t(sizes_.ta) + 1);
    const QanVec3f shapeBefore = model.part("head")->renderVertices()[7].position;
    // The saved face is refused as a whole: the coefficients and the render vertices both stay as
    // they were.
    EXPECT_FALSE(model.applySavedFace(mismatched));
    EXPECT_EQ(model.coeffs(), before);
    EXPECT_EQ(model.part("head")->renderVertices()[7].position, shapeBefore);

    QanSavedFace foreign = mismatched;
    foreign.coeffs = before;
    // A geometry basis id of 5 is not the model's, so the face is refused unchanged.
    foreign.geometryBasisId = 5;
    EXPECT_FALSE(model.applySavedFace(foreign));
    EXPECT_EQ(model.coeffs(), before);

    // An empty block stands for zeros of the model's size.
    QanSavedFace partial = foreign;
    partial.geometryBasisId = model.geometryBasisId();
    partial.coeffs.block(QAN_SHAPE, QAN_ASYMMETRIC) = QanBlock();
    // The empty asymmetric shape block is read as zeros, so the face applies.
    ASSERT_TRUE(model.applySavedFace(partial));
    // ga zeros, the model's own row count.
    EXPECT_EQ(model.coeffs().block(QAN_SHAPE, QAN_ASYMMETRIC), qanZeroColumn(uint32_t(sizes_.ga)));
}

TEST_F(CompSamTest, FacesOfTheOlderTextureBasisLoadConverted)
{
    // Controls whose texture blocks end up with 50 symmetric rows and no asymmetric ones, under
    // texture basis 81.
    modelfiles::CtlContent content = testmodel::controlContent({6, 3, 50, 0});
    content.textureBasisId = 81;
    ASSERT_TRUE(modelfiles::writeCtlFile("newbasis.ctl", content));
    QanCompSamC model;
    ASSERT_TRUE(model.loadControls("newbasis.ctl"));

    QanSavedFace legacy;
    legacy.geometryBasisId = model.geometryBasisId();
    // The older texture basis id this model converts from. The neighbouring id below is refused
    // and leaves the face as it was.
    legacy.textureBasisId = 2001060902;
    legacy.coeffs = model.coeffs();
    legacy.coeffs.block(QAN_TEXTURE, QAN_SYMMETRIC) = qanZeroColumn(40);
    // The last of the 40 old rows is marked so its place after conversion can be checked.
    legacy.coeffs.block(QAN_TEXTURE, QAN_SYMMETRIC)(39, 0) = 1.5f;
    legacy.coeffs.block(QAN_TEXTURE, QAN_ASYMMETRIC) = qanZeroColumn(8);
    QanSavedFace other = legacy;
    other.textureBasisId = 2001060903;
    const QanCoeffSet before = model.coeffs();
    EXPECT_FALSE(model.applySavedFace(other));
    EXPECT_EQ(model.coeffs(), before);

    // Conversion grows the symmetric texture block from 40 rows to 50 with row 39 keeping 1.5,
    // drops the 8 asymmetric rows, and reports the model's basis 81.
    ASSERT_TRUE(model.applySavedFace(legacy));
    EXPECT_EQ(model.textureBasisId(), 81);
    ASSERT_EQ(model.coeffs().block(QAN_TEXTURE, QAN_SYMMETRIC).rows(), 50u);
    EXPECT_EQ(model.coeffs().block(QAN_TEXTURE, QAN_SYMMETRIC)(39, 0), 1.5f);
    EXPECT_EQ(model.coeffs().block(QAN_TEXTURE, QAN_ASYMMETRIC).rows(), 0u);
}

TEST_F(CompSamTest, FittedDetailComesAndGoes)
{
    QimRgbaImage smooth(256, 256, 70.0);
    ASSERT_TRUE(qimSaveBmp("Smooth.bmp", smooth));
    QanCompSamC model;
    loadModel(model);
    // The accepted image becomes detail entry 1, after entry 0.
    ASSERT_TRUE(model.addDetailTexture("Smooth.bmp"));

    QanSavedFace fitted;
    fitted.geometryBasisId = model.geometryBasisId();
    fitted.textureBasisId = model.textureBasisId();
    fitted.coeffs = model.coeffs();
    ASSERT_TRUE(qimSaveJpegMem(QimRgbaImage(256, 256, 90.0), fitted.detailJpeg, 90));
    // The face's JPEG detail is added as a third entry, named "Photo Detail", and selected.
    ASSERT_TRUE(model.applySavedFace(fitted));
    ASSERT_EQ(model.detailTextureCount(), 3);
    std::wstring name;
    model.detailTextureName(2, name);
    EXPECT_EQ(name, L"Photo Detail");
    EXPECT_EQ(model.selectedDetailTexture(), 2);
    EXPECT_EQ(model.fittedDetailJpeg(), fitted.detailJpeg);

    // Clearing fitted data takes that entry away, and the selection falls back to the loaded image
    // at 1.
    model.clearFittedData();
    EXPECT_EQ(model.detailTextureCount(), 2);
    EXPECT_EQ(model.selectedDetailTexture(), 1);
    EXPECT_TRUE(model.fittedDetailJpeg().empty());
}

TEST_F(CompSamTest, DetailTexturesMustBeSquareMultiplesOf256)
{
    QanCompSamC model;
    const struct {
        int width, height;
        bool accepted;
        const char* reason;
    } cases[] = {{512, 512, true, ""},
                 {768, 768, false, "Detail image size must be greater than or equal to 256 and it must be power of 2."},
                 {128, 128, false, "Detail image size must be greater than or equal to 256 and it must be power of 2."},
                 {512, 256, false, "Detail image must be a square image."}};
    for (const auto& c : cases) {
        const std::string path = "detail" + std::to_string(c.width) + "x" + std::to_string(c.height) + ".bmp";
        ASSERT_TRUE(qimSaveBmp(path, QimRgbaImage(c.width, c.height, 64.0)));
        lastErrorClear();
        EXPECT_EQ(model.addDetailTexture(path), c.accepted) << path;
        std::string detail;
        EXPECT_EQ(lastErrorGet(detail), c.accepted ? LE_NONE : LE_ERROR) << path;
        EXPECT_EQ(detail, c.reason) << path;
    }
    lastErrorClear();
    // A missing file is reported as not found, with its path as detail.
    EXPECT_FALSE(model.addDetailTexture("missing.bmp"));
    std::string detail;
    EXPECT_EQ(lastErrorGet(detail), LE_FILE_NOT_FOUND);
    EXPECT_EQ(detail, "missing.bmp");
    // Entry 0 and the accepted 512 square: none of the refused images was added.
    EXPECT_EQ(model.detailTextureCount(), 2);
    std::wstring name;
    // An index out of range gives the name "Error".
    model.detailTextureName(7, name);
    EXPECT_EQ(name, L"Error");
}

TEST_F(CompSamTest, DetailAmountScalesTheDeviationFrom64)
{
    QanCompSamC model;
    const QanDetailTexture entry{L"x", QimRgbaImage(2, 2, 100.0)};
    const struct {
        float amount;
        unsigned char value;
    } cases[] = {{0.0f, 64}, {1.0f, 100}, {2.0f, 136}, {6.0f, 255}};
    for (const auto& c : cases) {
        model.setDetailAmount(c.amount);
        QimRgbaImage out;
        model.blendDetail(entry, out);
        EXPECT_EQ(out.pixel(1, 1), (QimRgba8{c.value, c.value, c.value, 100})) << c.amount;
    }
}

TEST_F(CompSamTest, MorphTargetsSharedAcrossPartsWithoutRegardToCase)
{
    QanCompSamC model;
    loadModel(model);
    ASSERT_EQ(model.morphTargetCount(), 2);
    std::vector<std::wstring> names;
    std::vector<float> values;
    model.listMorphTargets(names, values);
    // The head, added first, named the shared reference.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"JawOpen", L"Smile"}));
    model.setMorphTargetValue(1, 0.5f);
    EXPECT_EQ(model.morphTargetValue(1), 0.5f);
    float headValue = 0.0f;
    // The ear does not answer to "Smile" under that exact name.
    EXPECT_FALSE(model.part("ear")->morphTargetValue(L"Smile", headValue));

    // Three names against two values sets nothing, so JawOpen stays 0.
    model.setMorphTargetValues({L"JawOpen", L"smile", L"Frown"}, {1.0f, 0.0f});
    EXPECT_EQ(model.morphTargetValue(0), 0.0f);
    // With equal lengths the unknown "Frown" is skipped and JawOpen takes 1.
    model.setMorphTargetValues({L"JawOpen", L"Frown"}, {1.0f, 2.0f});
    EXPECT_EQ(model.morphTargetValue(0), 1.0f);

    model.resetMorphTargets();
    EXPECT_EQ(model.morphTargetValue(0), 0.0f);
    EXPECT_EQ(model.morphTargetValue(1), 0.0f);

    // Only the exact name gives a use back: removing the ear leaves "Smile" with both uses.
    model.removePart("ear");
    EXPECT_EQ(model.morphTargetCount(), 2);
    model.removePart("head");
    std::wstring left;
    model.morphTargetName(0, left);
    // JawOpen went with the head; Smile is the one target left.
    EXPECT_EQ(model.morphTargetCount(), 1);
    EXPECT_EQ(left, L"Smile");
}

TEST_F(CompSamTest, DrawingGoesThroughTheGraphicsOpaquePartsFirst)
{
    RecordingGraphics graphics;
    QanCompSamC model;
    model.setGraphics(&graphics);
    loadModel(model);
    // With shading mode 1 the head is drawn lit.
    model.setShadingMode(1);
    graphics.calls.clear();
    model.render(false, true, true);
    // Head first, lit, and then the ear.
    EXPECT_EQ(graphics.calls, (std::vector<std::string>{"render 15 lit", "render 6"}));
    graphics.calls.clear();
    // One specular map per part, the ear's before the head's, each with its own low, high and
    // shininess values.
    model.setLights({QanLight{1, 1, 1, 0, 0, 1}}, false, true);
    EXPECT_EQ(graphics.calls,
              (std::vector<std::string>{"specular 0.000000 0.000000 0.150000", "specular 0.200000 0.900000 0.300000"}));
    graphics.calls.clear();
    model.setWinding(true);
    // The winding goes once to the graphics and flips every part.
    EXPECT_EQ(graphics.calls, (std::vector<std::string>{"clockwise"}));
    EXPECT_TRUE(model.part("head")->windingFlipped());
}

TEST_F(CompSamTest, LightsTexturesAndGammaReachEveryPart)
{
    RecordingGraphics graphics;
    QanCompSamC model;
    model.setGraphics(&graphics);
    loadModel(model);
    const struct {
        bool shiny, textured;
        const char* head;
    } lights[] = {{true, true, "specular 1.500000 1.500000 0.100000"},
                  {false, false, "specular 0.000000 0.000000 0.150000"}};
    for (const auto& c : lights) {
        graphics.calls.clear();
        // The head's specular values follow shininess and texturing: 1.5, 1.5 and 0.1 when both
        // are on, 0, 0 and 0.15 when both are off.
        model.setLights({QanLight{1, 1, 1, 0, 0, 1}}, c.shiny, c.textured);
        ASSERT_EQ(graphics.calls.size(), 2u);
        // The head's call is the second, after the ear's.
        EXPECT_EQ(graphics.calls[1], c.head) << c.shiny << c.textured;
    }

    model.setWinding(true);
    graphics.calls.clear();
    model.setTextureOption(7);
    // A new texture option re-initialises each part with it, the ear before the head.
    EXPECT_EQ(graphics.calls, (std::vector<std::string>{"initGl 6 7", "initGl 15 7"}));
    graphics.calls.clear();
    model.refreshPart("head");
    model.refreshPart("nose");
    // Only the head is refreshed; the unknown "nose" does nothing.
    EXPECT_EQ(graphics.calls, (std::vector<std::string>{"initGl 15 7"}));

    // A custom texture replaces the synthesised one until the part is given its own back.
    const QimRgba8 own = model.part("head")->texture().pixel(1, 1);
    ASSERT_TRUE(qimSaveBmp("custom.bmp", QimRgbaImage(8, 8, 10.0)));
    // There is no part named "nose" to take the texture.
    EXPECT_FALSE(model.loadPartTexture("nose", "custom.bmp"));
    graphics.calls.clear();
    ASSERT_TRUE(model.loadPartTexture("head", "custom.bmp"));
    EXPECT_EQ(graphics.calls, (std::vector<std::string>{"initGl 15 7"}));
    EXPECT_EQ(model.partTextureFile("head"), "custom.bmp");
    // Every channel of the BMP was filled with 10, alpha included.
    EXPECT_EQ(model.part("head")->texture().pixel(1, 1), (QimRgba8{10, 10, 10, 10}));
    // Reloading forgets the custom file and brings back the texture the part had before it.
    model.reloadPartTexture("head");
    EXPECT_EQ(model.partTextureFile("head"), "");
    EXPECT_EQ(model.part("head")->texture().pixel(1, 1), own);

    // The parts load with the default gamma, which the model reports, and take a new one together.
    EXPECT_FLOAT_EQ(QanCompSamC().textureGamma(), 2.2f);
    EXPECT_FLOAT_EQ(model.textureGamma(), 2.2f);
    model.setTextureGamma(1.0f);
    // A new gamma redoes the texture, so the pixel changes.
    EXPECT_NE(model.part("head")->texture().pixel(1, 1), own);
    EXPECT_FLOAT_EQ(model.textureGamma(), 1.0f);
    EXPECT_FLOAT_EQ(model.part("ear")->textureGamma(), 1.0f);
}

TEST_F(CompSamTest, RemovingAllPartsTakesNamesWithDots)
{
    TriContent tri;
    tri.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    tri.triangles = {{0, 1, 2}};
    ASSERT_TRUE(writeTriFile("left.eye.tri", tri));
    QanCompSamC model;
    // Only the final ".tri" is cut from the file name, so the part is named "left.eye".
    ASSERT_TRUE(model.addPart({"left.eye.tri", "", "", "", "", ""}));
    ASSERT_NE(model.part("left.eye"), nullptr);
    model.removeAllParts();
    // Removing all parts leaves no polygons.
    EXPECT_EQ(model.polygonCount(), 0);
}

} // namespace

namespace {

TEST_F(CompSamTest, DetailTexturesMultiplyThroughTheGrid)
{
    QanCompSamC model;
    loadModel(model);
    const QimRgba8 plain = model.part("head")->texture().pixel(3, 2);
    ASSERT_TRUE(qimSaveBmp("bright.bmp", QimRgbaImage(256, 256, 128.0)));
    ASSERT_TRUE(model.addDetailTexture("bright.bmp"));
    // Entry 1 is the bright image just added.
    ASSERT_TRUE(model.selectDetailTexture(1));
    // 128 through the detail curve of gamma 2.2 is int(2^(1.45 / 2.2) x 64 + 0.5) = 101.
    const QimRgba8 detailed = model.part("head")->texture().pixel(3, 2);
    // Shifting right by 6 divides by 64, so 101 scales each channel by about 1.58, capped at 255.
    EXPECT_EQ(detailed.r, std::min(255, (plain.r * 101) >> 6));
    EXPECT_EQ(detailed.b, std::min(255, (plain.b * 101) >> 6));
    // At amount 0 the detail leaves the texture as it was.
    model.setDetailAmount(0.0f);
    EXPECT_EQ(model.part("head")->texture().pixel(3, 2), plain);
    // Only entries 0 and 1 exist.
    EXPECT_FALSE(model.selectDetailTexture(2));

    // Without a grid a part shows no detail.
    QanCompSamC gridless;
    ASSERT_TRUE(gridless.loadControls(controlPath_));
    // Added from explicit paths with the last two left empty, this head has no grid, so the detail
    // leaves its texture plain.
    ASSERT_TRUE(gridless.addPart(
        {folder_ + "/head.tri", folder_ + "/head.egm", folder_ + "/head.bmp", folder_ + "/head.egt", "", ""}));
    gridless.setCoeffs(gridless.coeffs());
    ASSERT_TRUE(gridless.addDetailTexture("bright.bmp"));
    ASSERT_TRUE(gridless.selectDetailTexture(1));
    EXPECT_EQ(gridless.part("head")->texture().pixel(3, 2), plain);
}

TEST(SurfSamGrid, EnlargingAGridAveragesOnlyCellsWithCoordinates)
{
    QanTexCoordGrid grid(1, 2);
    grid(0, 0) = {0.0f, 0.5f};
    grid(0, 1) = {-1.0f, -1.0f};
    QanTexCoordGrid out;
    // Enlarging by 0 fails.
    EXPECT_FALSE(qanUpsampleGrid(0, grid, out));
    // A factor of 2 turns one row of two cells into two rows of four.
    ASSERT_TRUE(qanUpsampleGrid(2, grid, out));
    ASSERT_EQ(out.rows(), 2u);
    ASSERT_EQ(out.cols(), 4u);
    // Cells that reach the full cell take its value alone; those that see only the empty one stay empty.
    for (uint32_t c = 0; c < 3; ++c)
        EXPECT_EQ(out(1, c), (QanUv{0.0f, 0.5f})) << c;
    // A cell at -1, -1 holds no coordinate; the rightmost cell sees only the empty one and stays
    // empty.
    EXPECT_EQ(out(1, 3), (QanUv{-1.0f, -1.0f}));

    QanTexCoordGrid empty(1, 1);
    empty(0, 0) = {-1.0f, -1.0f};
    // A grid with nothing but empty cells stays empty at any size, here three times larger.
    ASSERT_TRUE(qanUpsampleGrid(3, empty, out));
    EXPECT_EQ(out(2, 2), (QanUv{-1.0f, -1.0f}));
}

TEST(SurfSamGrid, WarpingSamplesTheDetailWhereTheGridPoints)
{
    QimRgbaImage detail(256, 256, 0.0);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            detail.setPixel(x, y, {uint8_t(x), uint8_t(y), 7, 9});
    QanTexCoordGrid grid(1, 2);
    // Pixel centres: u of 10.5 / 256 picks column 10, and v counts up from the bottom, so 1 - 20.5
    // / 256 picks row 20.
    grid(0, 0) = {(10.0f + 0.5f) / 256.0f, 1.0f - (20.0f + 0.5f) / 256.0f};
    grid(0, 1) = {-1.0f, -1.0f};
    QimRgbaImage out;
    ASSERT_TRUE(qanWarpDetail(grid, detail, out));
    ASSERT_EQ(out.width(), 2);
    // Pixel (0, 0) takes the detail pixel at column 10, row 20.
    EXPECT_EQ(out.pixel(0, 0), (QimRgba8{10, 20, 7, 9}));
    // An empty cell gives 64 in all four channels.
    EXPECT_EQ(out.pixel(1, 0), (QimRgba8{64, 64, 64, 64}));
    // An empty grid gives no image.
    EXPECT_FALSE(qanWarpDetail(QanTexCoordGrid(), detail, out));
}

TEST_F(CompSamTest, OverlaysComposeOverTheTextureAndLeaveWithTheirPart)
{
    // Each overlay is a pair of files named after the part, one with _ovi_ and one with _ova_, the
    // overlay's name last.
    ASSERT_TRUE(qimSaveJpeg(folder_ + "/head_ovi_Freckles.jpg", QimRgbaImage(16, 16, 200.0), 95));
    ASSERT_TRUE(qimSaveJpeg(folder_ + "/head_ova_Freckles.jpg", QimRgbaImage(16, 16, 255.0), 95));
    ASSERT_TRUE(qimSaveJpeg(folder_ + "/head_ovi_Wide.jpg", QimRgbaImage(16, 8, 200.0), 95));
    ASSERT_TRUE(qimSaveJpeg(folder_ + "/head_ova_Wide.jpg", QimRgbaImage(16, 8, 255.0), 95));
    QanCompSamC model;
    loadModel(model);
    std::vector<std::string> available = model.availableOverlays();
    std::sort(available.begin(), available.end());
    EXPECT_EQ(available, (std::vector<std::string>{"Freckles", "Wide"}));
    const QimRgba8 plain = model.part("head")->texture().pixel(5, 5);

    model.setActiveOverlays({"Wide"}); // twice as wide but not twice as high: skipped
    EXPECT_EQ(model.part("head")->texture().pixel(5, 5), plain);
    model.setActiveOverlays({"Freckles", "Gone"});
    // "Gone" has no files, so only Freckles stays active.
    EXPECT_EQ(model.activeOverlays(), std::vector<std::string>{"Freckles"});
    const QanSurfMixC& head = *model.part("head");
    EXPECT_EQ(head.texture().width(), 16); // composited at the overlay's larger size
    // Within 3 of 200, allowing for JPEG rounding.
    EXPECT_NEAR(head.texture().pixel(5, 5).r, 200, 3);

    // The overlays belonged to the head and go with it, the active list included.
    model.removePart("head");
    EXPECT_TRUE(model.availableOverlays().empty());
    EXPECT_TRUE(model.activeOverlays().empty());
}

TEST_F(CompSamTest, FittedCoefficientControlsReadAndSetTheirValue)
{
    QanCompSamC model;
    loadModel(model);
    QanSavedFace face;
    face.geometryBasisId = model.geometryBasisId();
    face.textureBasisId = model.textureBasisId();
    face.coeffs = model.coeffs();
    QanCoeffControl control;
    // The control reads offset + direction · coefficients.
    control.offset = 0.5f;
    for (int b = 0; b < 4; ++b)
        control.direction.block(b) = qanZeroColumn(model.coeffs().block(b).rows());
    control.direction.block(QAN_TEXTURE, QAN_SYMMETRIC)(1, 0) = 2.0f;
    // 0.25 is 1 / 2², the direction being 2 long.
    control.inverseSquaredNorm = 0.25f;
    face.controls = {control};
    ASSERT_TRUE(model.applySavedFace(face));
    ASSERT_EQ(model.coeffControlCount(), 1);
    // 0.5 plus 2 times the second symmetric texture coefficient.
    EXPECT_FLOAT_EQ(model.coeffControlValue(0), 0.5f + 2.0f * model.coeffs().block(2)(1, 0));
    model.setCoeffControlValue(0, 3.0f);
    // Setting the value moves the coefficients until the control reads 3.
    EXPECT_FLOAT_EQ(model.coeffControlValue(0), 3.0f);
    model.resetCoeffControls();
    // Reset brings the control to 0.
    EXPECT_FLOAT_EQ(model.coeffControlValue(0), 0.0f);
    // There is only one control; index 1 reads 0.
    EXPECT_EQ(model.coeffControlValue(1), 0.0f);
    model.clearFittedData();
    // Clearing fitted data drops the controls.
    EXPECT_EQ(model.coeffControlCount(), 0);

    // A control without a direction, as a saved face can hold one, cannot move the face.
    for (int b = 0; b < 4; ++b)
        face.controls[0].direction.block(b).setZero();
    ASSERT_TRUE(qanSaveMvFile("flatcontrol.mv", face));
    ASSERT_TRUE(model.loadFace("flatcontrol.mv"));
    const QanCoeffSet loaded = model.coeffs();
    // With a zero direction, setting and resetting leave the loaded face exactly as it was.
    model.setCoeffControlValue(0, 3.0f);
    model.resetCoeffControls();
    EXPECT_EQ(model.coeffs(), loaded);
}

TEST_F(CompSamTest, ChecksReportTheirLinesAndLeaveTheFaceAlone)
{
    QanCompSamC model;
    loadModel(model);
    const QanCoeffSet before = model.coeffs();
    std::wstring name = L"unchanged";
    namespace ids = internal_error_ids;
    // Each misuse must report exactly its own id and change nothing.
    const InternalCheckCase cases[] = {
        {"sliderCount symmetry", [&] { EXPECT_EQ(model.sliderCount(0, 2), 0); }, {ids::compSamSliderCountSymmetry}},
        {"sliderName channel", [&] { model.sliderName(2, 0, 0, name); }, {ids::compSamSliderNameChannel}},
        {"sliderName symmetry", [&] { model.sliderName(0, -1, 0, name); }, {ids::compSamSliderNameSymmetry}},
        {"sliderName index", [&] { model.sliderName(0, 0, 9, name); }, {ids::compSamSliderNameIndex}},
        {"sliderValue channel",
         [&] { EXPECT_EQ(model.sliderValue(-1, 0, 0), 0.0f); },
         {ids::compSamSliderValueChannel}},
        {"sliderValue symmetry",
         [&] { EXPECT_EQ(model.sliderValue(0, 2, 0), 0.0f); },
         {ids::compSamSliderValueSymmetry}},
        {"setSliderValue index", [&] { model.setSliderValue(0, 0, -1, 2.0f); }, {ids::compSamSliderValueIndex}},
        {"clearCoeffBlock channel", [&] { model.clearCoeffBlock(2, 0); }, {ids::compSamClearBlockChannel}},
        {"clearCoeffBlock symmetry", [&] { model.clearCoeffBlock(0, 2); }, {ids::compSamClearBlockSymmetry}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(reportsExactly(c)) << c.call;
        EXPECT_EQ(model.coeffs(), before) << c.call;
    }
    // None of the sliderName calls wrote a name.
    EXPECT_EQ(name, L"unchanged");

    InternalErrorRecorder recorder;
    // Loading controls into a model that already has them is reported as an internal error.
    model.loadControls(controlPath_);
    EXPECT_TRUE(recorder.sawExactly({ids::compSamLoadControlsNotEmpty}));
}

// Parts that cannot be allocated.
class ExhaustedGraphics : public QanFaceGraphics {
public:
    // Every part fails as if memory ran out.
    std::unique_ptr<QanSurfMixC> makePart() override { throw std::bad_alloc(); }
    void setFrontFaceClockwise(bool) override {}
};

TEST_F(CompSamTest, APartThatCannotBeAllocatedIsReportedAsOutOfMemory)
{
    ExhaustedGraphics graphics;
    QanCompSamC model;
    model.setGraphics(&graphics);
    InternalErrorRecorder recorder;
    // addPartFromBase turns the failure into a false result, an out-of-memory error and an
    // internal-check id, and no part named "head" is left.
    EXPECT_FALSE(model.addPartFromBase(folder_ + "/head"));
    EXPECT_TRUE(recorder.sawExactly({internal_error_ids::compSamPartOutOfMemory}));
    std::string detail;
    EXPECT_EQ(lastErrorGet(detail), LE_OUT_OF_MEMORY);
    EXPECT_EQ(model.part("head"), nullptr);
}

} // namespace

namespace {

TEST_F(CompSamTest, SavedFacesCarryTheSelectedDetailAsJpeg)
{
    ASSERT_TRUE(qimSaveBmp("bright.bmp", QimRgbaImage(256, 256, 128.0)));
    QanCompSamC model;
    loadModel(model);
    ASSERT_TRUE(model.saveFace("plain.mv"));
    QanSavedFace plain;
    ASSERT_TRUE(qanLoadMvFile("plain.mv", plain));
    // With no detail selected, the saved face carries no JPEG.
    EXPECT_TRUE(plain.detailJpeg.empty());

    ASSERT_TRUE(model.addDetailTexture("bright.bmp"));
    ASSERT_TRUE(model.selectDetailTexture(1));
    ASSERT_TRUE(model.saveFace("detailed.mv"));
    QanCompSamC other;
    loadModel(other);
    // other has only entry 0, so the loaded detail becomes entry 1 under the name "Photo Detail"
    // and is selected.
    ASSERT_TRUE(other.loadFace("detailed.mv"));
    ASSERT_EQ(other.detailTextureCount(), 2);
    EXPECT_EQ(other.selectedDetailTexture(), 1);
    std::wstring name;
    other.detailTextureName(1, name);
    EXPECT_EQ(name, L"Photo Detail");
    EXPECT_FALSE(other.fittedDetailJpeg().empty());
    // The fitted bytes, shown at full amount, are saved again unchanged.
    ASSERT_TRUE(other.saveFace("again.mv"));
    QanSavedFace again;
    ASSERT_TRUE(qanLoadMvFile("again.mv", again));
    // The JPEG bytes are written back as they were loaded.
    EXPECT_EQ(again.detailJpeg, other.fittedDetailJpeg());
}

} // namespace
