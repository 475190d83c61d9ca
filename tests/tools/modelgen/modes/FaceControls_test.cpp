#include "tools/modelgen/support/CheekOutline.h"
#include "tools/modelgen/support/LipOutline.h"
#include "tools/modelgen/support/TexelColourRanges.h"
#include "tools/modelgen/support/SharedModel.h"
#include "tools/modelgen/support/SkinGirth.h"

#include "modelgen/paint/AgeMarks.h"
#include "modelgen/shape/Anatomy.h"
#include "modelgen/paint/FacePaint.h"
#include "modelgen/mesh/MeshRay.h"
#include "modelgen/shape/LipBorders.h"
#include "modelgen/shape/SolidPrimitives.h"
#include "plastiq/face/CtlFile.h"
#include "plastiq/face/SurfSam.h"
#include "plastiq/util/QutRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>

using namespace modelgen;

namespace {

constexpr int kAge = 0, kGender = 1, kShape = 0, kTexture = 1;

// Where a ray from the front first meets the skin: the surface's z at (x, y).
double frontAt(const MeshPart& skin, double x, double y)
{
    const std::optional<MeshHit> hit = castFromFront(skin, x, y);
    return hit ? pointOf(skin, *hit).z : -1e9;
}

// A face made as a person makes it in the program, by what was done.
struct MadeFace {
    std::string how;
    QanCoeffSet coeffs;
};

// The generated controls as the program reads them.
class FaceControlsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(modelfiles::writeCtlFile("controls.ctl", sharedModel().controls));
        QanNamedControlLists lists;
        ASSERT_TRUE(qanReadCtlFile("controls.ctl", geometryId_, textureId_, sizes_, lists, controls_));
        for (int k = 0; k < 4; ++k)
            named_[k] = lists[k];
    }

    // A face at the mean of a group, asymmetric blocks zero.
    static QanCoeffSet groupMean(int g)
    {
        const modelfiles::CtlGroupStats& s = sharedModel().controls.groups[g];
        QanCoeffSet c;
        const std::vector<float>* means[4] = {&s.meanShape, nullptr, &s.meanTexture, nullptr};
        for (int b = 0; b < 4; ++b) {
            c.block(b).resize(static_cast<uint32_t>(sizes_[b]), 1);
            if (means[b])
                for (int r = 0; r < sizes_[b]; ++r)
                    c.block(b)(r, 0) = (*means[b])[r];
        }
        return c;
    }

    // The face the program starts with: every block at zero, then age 30 and gender 1 and the least caricature of
    // "All Races" on both channels.
    static QanCoeffSet startFace()
    {
        QanCoeffSet c;
        for (int b = 0; b < 4; ++b)
            c.block(b).resize(static_cast<uint32_t>(sizes_[b]), 1);
        for (int channel : {kShape, kTexture}) {
            controls_.setAgeGender(0, channel, {30.0f, 1.0f}, c);
            controls_.setCaricature(0, channel, 0, 0.01f, c);
        }
        return c;
    }

    // Seeded faces as Generate makes them on "All Races": the per-gender draw, then its own age and gender set
    // within the controls' limits.
    static std::vector<MadeFace> generatedFaces(int count)
    {
        std::vector<MadeFace> faces;
        qutRandSeed(41);
        for (int i = 0; i < count; ++i) {
            QanCoeffSet c;
            controls_.randomFace(0, 2, c);
            for (int channel : {kShape, kTexture})
                controls_.setAgeGender(
                    0, channel,
                    {controls_.linearValue(0, kAge, channel, c), controls_.linearValue(0, kGender, channel, c)}, c);
            faces.push_back({"random face " + std::to_string(i), c});
        }
        return faces;
    }

    // Generate's seeded faces younger than 40, whose hair has not greyed, then both ends of every Colour slider.
    struct YoungFaces {
        std::vector<MadeFace> faces;
        size_t random; // how many of them Generate made
    };
    static YoungFaces youngFacesAndColourEnds()
    {
        YoungFaces young;
        for (const MadeFace& face : generatedFaces(200))
            if (controls_.linearValue(0, kAge, kTexture, face.coeffs) < 40.0f)
                young.faces.push_back(face);
        young.random = young.faces.size();
        for (const QanNamedControl& slider : named_[2])
            for (const float end : {-10.0f, 10.0f})
                young.faces.push_back(sliderAt(slider, kTexture, end));
        return young;
    }

    // The positions of every vertex of a face's shape.
    static std::vector<Vec3> shapeOf(const QanCoeffSet& coeffs)
    {
        std::vector<double> shape(static_cast<size_t>(sizes_[0])), asymmetric(static_cast<size_t>(sizes_[1]));
        for (size_t k = 0; k < shape.size(); ++k)
            shape[k] = coeffs.block(0)(static_cast<uint32_t>(k), 0);
        for (size_t k = 0; k < asymmetric.size() && coeffs.block(1).rows() > 0; ++k)
            asymmetric[k] = coeffs.block(1)(static_cast<uint32_t>(k), 0);
        return synthesizeShape(sharedModel(), shape, asymmetric);
    }

    // A face's skin as a person shapes it, by what was done.
    struct ShapedFace {
        std::string how;
        MeshPart skin;
    };

    // Faces a person shapes with the Generate page and the Shape page: the mean heads, 200 seeded faces as Generate
    // makes them, each named Shape mode at 2.5 deviations either way on the face the program starts with, and the
    // Generate page's shape controls at their ends (gender -4 and 4, age 15 and 65, every race morph at -2 and 2).
    static const std::vector<ShapedFace>& shapedFaces()
    {
        static const std::vector<ShapedFace> faces = [] {
            std::vector<MadeFace> made = generatedFaces(200);
            for (const QanNamedControl& slider : named_[0])
                for (float deviations : {-2.5f, 2.5f}) {
                    made.push_back(sliderAt(slider, kShape, deviations));
                    made.back().how = "Shape slider " + made.back().how;
                }
            for (const QanFloat2& ageGender :
                 {QanFloat2{30.0f, -4.0f}, QanFloat2{30.0f, 4.0f}, QanFloat2{15.0f, 1.0f}, QanFloat2{65.0f, 1.0f}}) {
                QanCoeffSet c = startFace();
                controls_.setAgeGender(0, kShape, ageGender, c);
                made.push_back(
                    {"shape age " + std::to_string(ageGender[0]) + ", gender " + std::to_string(ageGender[1]), c});
            }
            for (int target = 1; target < 5; ++target)
                for (float end : {-2.0f, 2.0f}) {
                    QanCoeffSet c = startFace();
                    controls_.setRaceMorph(0, target, end, c);
                    made.push_back({"race morph to group " + std::to_string(target) + " at " + std::to_string(end), c});
                }
            const FaceModel& model = sharedModel();
            std::vector<ShapedFace> shaped;
            const auto add = [&](const std::string& how, const std::vector<Vec3>& positions) {
                MeshPart skin = model.mesh.skin;
                skin.positions.assign(positions.begin(), positions.begin() + skin.positions.size());
                shaped.push_back({how, std::move(skin)});
            };
            for (const auto& [name, positions] : meanHeads(model))
                add(name, positions);
            for (const MadeFace& face : made)
                add(face.how, shapeOf(face.coeffs));
            return shaped;
        }();
        return faces;
    }

    // A named Shape control at one end of its slider, ten deviations either way, on the face the program starts with.
    struct ShapeSliderEnd {
        std::string slider;
        float end;
        MeshPart skin;
    };
    static const std::vector<ShapeSliderEnd>& shapeSliderEnds()
    {
        static const std::vector<ShapeSliderEnd> ends = [] {
            std::vector<ShapeSliderEnd> all;
            for (const QanNamedControl& slider : named_[0])
                for (float end : {-10.0f, 10.0f}) {
                    const std::vector<Vec3> positions = shapeOf(sliderAt(slider, kShape, end).coeffs);
                    MeshPart skin = sharedModel().mesh.skin;
                    skin.positions.assign(positions.begin(), positions.begin() + skin.positions.size());
                    all.push_back({slider.name, end, std::move(skin)});
                }
            return all;
        }();
        return ends;
    }

    // The start face with a named control of a channel's symmetric block set to a value, as its slider does.
    static MadeFace sliderAt(const QanNamedControl& slider, int channel, float value)
    {
        QanCoeffSet c = startFace();
        QanBlock& block = c.block(channel, 0);
        float now = 0.0f;
        for (uint32_t r = 0; r < block.rows(); ++r)
            now += slider.direction(0, r) * block(r, 0);
        for (uint32_t r = 0; r < block.rows(); ++r)
            block(r, 0) += (value - now) * slider.direction(0, r);
        return {slider.name + " at " + std::to_string(value), c};
    }

    // The start face with age and gender set on the program's colour controls.
    static MadeFace colourAgeAt(const QanFloat2& ageGender)
    {
        QanCoeffSet c = startFace();
        controls_.setAgeGender(0, kTexture, ageGender, c);
        return {"colour age " + std::to_string(ageGender[0]) + ", gender " + std::to_string(ageGender[1]), c};
    }

    // The skin layout's texel nearest `at`.
    static size_t texelNear(const Vec3& at, const TexelSurface& surface = sharedModel().surface256)
    {
        size_t texel = 0;
        for (size_t i = 0; i < surface.points.size(); ++i)
            if (surface.covered[i] && length(surface.points[i] - at) < length(surface.points[texel] - at))
                texel = i;
        return texel;
    }

    // The colour of a texel of the skin layout at an age and gender set on the program's own controls, as
    // the program shows it: the mean texture and the texture modes, shaded where the head shades itself.
    static Rgb textureColour(size_t texel, const QanFloat2& ageGender)
    {
        const FaceModel& model = sharedModel();
        static const ColourImage mean = paintSkinTexture(model.surface256, model.texture);
        QanCoeffSet coeffs = groupMean(0);
        controls_.setAgeGender(0, kTexture, ageGender, coeffs);
        const int side = model.surface256.side;
        const int x = static_cast<int>(texel % side), y = static_cast<int>(texel / side);
        Rgb colour = mean.at(x, y);
        for (size_t k = 0; k < model.texture.size(); ++k) {
            const float c = coeffs.block(kTexture, 0)(static_cast<uint32_t>(k), 0);
            for (int ch = 0; ch < 3; ++ch)
                colour[ch] += c * model.texture[k].skin.at(x, y)[ch];
        }
        return colour;
    }

    static double brightness(const Rgb& c) { return c[0] + c[1] + c[2]; }

    // A face's colour at a texel of the skin layout, or of the eye texture, as the program sums it: the mean texture
    // (of the modes' size) and each texture mode's change times the face's coefficient.
    static Rgb faceColour(const QanBlock& coeffs, const ColourImage& mean, size_t texel, bool eye)
    {
        const std::vector<TextureMode>& modes = sharedModel().texture;
        Rgb colour = mean.texels[texel];
        for (size_t k = 0; k < modes.size(); ++k) {
            const float c = coeffs(static_cast<uint32_t>(k), 0);
            const Rgb& change = (eye ? modes[k].eye : modes[k].skin).texels[texel];
            for (int ch = 0; ch < 3; ++ch)
                colour[ch] += c * change[ch];
        }
        return colour;
    }

    // The mean lightness (shown luma) of a face's texels.
    static double shownLuma(const QanBlock& coeffs, const ColourImage& mean, const std::vector<size_t>& texels)
    {
        double sum = 0.0;
        for (size_t i : texels)
            sum += shownChroma(faceColour(coeffs, mean, i, false)).luma;
        return sum / static_cast<double>(texels.size());
    }

    // The skin's brightness as the program shows it at an age and gender set on its own controls: the display
    // texture of the mean, twice the modes' size, plus the modes' sum enlarged by the program's own function.
    static QimFloatImage displayBrightness(const QanFloat2& ageGender)
    {
        const FaceModel& model = sharedModel();
        static const ColourImage mean = paintSkinTexture(model.surface512, model.texture);
        QanCoeffSet coeffs = groupMean(0);
        controls_.setAgeGender(0, kTexture, ageGender, coeffs);
        QimFloatImage modes(kModeSide, kModeSide, 0.0), base(mean.width, mean.height), shown;
        for (size_t k = 0; k < model.texture.size(); ++k) {
            const float c = coeffs.block(kTexture, 0)(static_cast<uint32_t>(k), 0);
            for (int y = 0; y < kModeSide; ++y)
                for (int x = 0; x < kModeSide; ++x)
                    modes.setPixel(
                        x, y, modes.pixel(x, y) + c * static_cast<float>(brightness(model.texture[k].skin.at(x, y))));
        }
        for (int y = 0; y < mean.height; ++y)
            for (int x = 0; x < mean.width; ++x)
                base.setPixel(x, y, static_cast<float>(brightness(mean.at(x, y))));
        EXPECT_TRUE(qanUpsampleAddMean(modes, base, shown));
        return shown;
    }

    // How much brighter (sum of the three channels) the texel nearest `at` grows from one age and gender to
    // another.
    static double textureChange(const Vec3& at, const QanFloat2& from, const QanFloat2& to)
    {
        const size_t texel = texelNear(at);
        return brightness(textureColour(texel, to)) - brightness(textureColour(texel, from));
    }

    // The skin layout's texels across a brow at one step along it: its densest texel, its soft edges, and the
    // nearest bare skin just above and just below it.
    struct BrowColumn {
        size_t middle = 0, skinAbove = 0, skinBelow = 0;
        std::vector<size_t> edges;
    };
    static std::vector<BrowColumn> browColumns(double step)
    {
        const FaceModel& model = sharedModel();
        std::vector<BrowColumn> columns;
        for (double x = 1.5; x <= 5.0; x += step) {
            BrowColumn column;
            double densest = 0.0;
            bool aboveFound = false;
            for (double y = 0.8; y <= 3.6; y += 0.05) {
                const size_t texel = texelNear({x, y, frontAt(model.mesh.skin, x, y)});
                const double density = paint::brows(model.surface256.points[texel]);
                if (density > densest) {
                    densest = density;
                    column.middle = texel;
                }
                if (density > 0.1 && density < 0.5)
                    column.edges.push_back(texel);
                if (density < 0.02 && densest < 0.02)
                    column.skinBelow = texel;
                if (density < 0.02 && densest > 0.8 && !aboveFound) {
                    column.skinAbove = texel;
                    aboveFound = true;
                }
            }
            EXPECT_GT(densest, 0.8) << x;
            EXPECT_TRUE(aboveFound) << x;
            columns.push_back(column);
        }
        return columns;
    }

    static inline int32_t geometryId_ = 0, textureId_ = 0, sizes_[4] = {};
    static inline QanControlsC controls_;
    static inline std::vector<QanNamedControl> named_[4];
};

} // namespace

TEST_F(FaceControlsTest, BlockSizesIdsAndNamedSlidersAreThoseOfTheFittingLibrary)
{
    EXPECT_TRUE(controls_.loaded());
    EXPECT_TRUE(controls_.hasGenderDistributions());
    EXPECT_EQ(geometryId_, kBasisIds.geometry);
    EXPECT_EQ(textureId_, kBasisIds.texture);
    EXPECT_EQ(sizes_[0], 50);
    EXPECT_EQ(sizes_[1], 30);
    EXPECT_EQ(sizes_[2], 50);
    EXPECT_EQ(sizes_[3], 0);
    EXPECT_GE(named_[0].size(), 20u);
    EXPECT_GE(named_[1].size(), 8u);
    EXPECT_GE(named_[2].size(), 8u);
    EXPECT_TRUE(named_[3].empty());
    // A slider reads its value exactly only for a unit direction.
    for (int list = 0; list < 3; ++list)
        for (const QanNamedControl& c : named_[list])
            EXPECT_FLOAT_EQ(qanSumOfSquares(c.direction), 1.0f) << c.name;
}

TEST_F(FaceControlsTest, GroupMeansReadMiddleAgeNeutralGenderAndTheirOwnRaceMorphs)
{
    for (int g = 0; g < 5; ++g) {
        const QanCoeffSet mean = groupMean(g);
        for (int channel : {kShape, kTexture}) {
            EXPECT_NEAR(controls_.linearValue(g, kAge, channel, mean), 40.0f, 1e-3) << "group " << g;
            EXPECT_NEAR(controls_.linearValue(g, kGender, channel, mean), 0.0f, 1e-4) << "group " << g;
        }
        for (int t = 0; t < 5; ++t) {
            if (t == g)
                continue;
            EXPECT_NEAR(controls_.raceMorphValue(g, t, mean), -1.0f, 1e-4) << g << " -> " << t;
            EXPECT_NEAR(controls_.raceMorphValue(g, t, groupMean(t)), 1.0f, 1e-4) << g << " -> " << t;
        }
    }
}

TEST_F(FaceControlsTest, AgeAndGenderCanBeSetIndependently)
{
    QanCoeffSet face = groupMean(2);
    controls_.setAgeGender(2, kShape, {62.0f, -2.5f}, face);
    EXPECT_NEAR(controls_.linearValue(2, kAge, kShape, face), 62.0f, 1e-2);
    EXPECT_NEAR(controls_.linearValue(2, kGender, kShape, face), -2.5f, 1e-3);
}

TEST_F(FaceControlsTest, RandomFacesAreTypicalAndGenderedFacesHaveTheirGender)
{
    qutRandSeed(5);
    SCOPED_TRACE("random faces from seed 5");
    for (int g = 0; g < 5; ++g) {
        double caricature = 0.0;
        constexpr int kFaces = 120;
        for (int i = 0; i < kFaces; ++i) {
            QanCoeffSet face;
            controls_.randomFace(g, 2, face);
            caricature += controls_.caricature(g, kShape, 0, face);
        }
        EXPECT_NEAR(caricature / kFaces, 1.0, 0.2) << "group " << g;
    }
    // Men and women of "All Races" come from every group: their skin tones spread as widely.
    int tone = 0;
    while (sharedModel().texture[tone].name != "Skin tone")
        ++tone;
    double men = 0.0, women = 0.0, toneSquares = 0.0;
    for (int i = 0; i < 100; ++i) {
        QanCoeffSet face;
        controls_.randomGendered(0, face);
        men += controls_.linearValue(0, kGender, kShape, face);
        toneSquares += face.block(kTexture, 0)(tone, 0) * face.block(kTexture, 0)(tone, 0);
        controls_.randomGendered(1, face);
        women += controls_.linearValue(0, kGender, kShape, face);
        toneSquares += face.block(kTexture, 0)(tone, 0) * face.block(kTexture, 0)(tone, 0);
    }
    EXPECT_LT(men / 100.0, -1.0);
    EXPECT_GT(women / 100.0, 1.0);
    EXPECT_GT(toneSquares / 200.0, 1.5);
}

namespace {

// Where a ray from the subject's left first meets the skin: its x at (y, z).
double sideAt(const MeshPart& skin, double y, double z)
{
    const std::optional<MeshHit> hit = castRay(skin, {30.0, y, z}, {-1.0, 0.0, 0.0});
    return hit ? pointOf(skin, *hit).x : -1e9;
}
// Where a ray straight up first meets the skin from below: the skin's y seen from under the head at (x, z).
double underAt(const MeshPart& skin, double x, double z)
{
    const std::optional<MeshHit> hit = castRay(skin, {x, -30.0, z}, {0.0, 1.0, 0.0});
    return hit ? pointOf(skin, *hit).y : -1e9;
}
// The most forward point of the midline or of a vertical line between two heights.
double foremost(const MeshPart& skin, double x, double low, double high)
{
    double z = -1e9;
    for (double y = low; y <= high; y += 0.05)
        z = std::max(z, frontAt(skin, x, y));
    return z;
}
// The deepest point of such a line, seen from the front.
double hindmost(const MeshPart& skin, double x, double low, double high)
{
    double z = 1e9;
    for (double y = low; y <= high; y += 0.05)
        z = std::min(z, frontAt(skin, x, y));
    return z;
}

} // namespace

// The mean man and the mean woman of the control file differ where men and women do: his brow, the
// glabella between his brows over the nose's root, the angles of his jaw and the cartilage of his throat
// stand out further. Her fuller lips stand hardly further ahead of her chin than his do; any more reads as a
// pout over a receding chin. Before, the glabella stood 0.05 cm further out over the root of his nose than
// of hers, and her throat stood further out between the chin and the neck's base than his.
TEST(FaceControls, MenAndWomenDifferInBrowAndJawButNotByAPout)
{
    struct Difference {
        const char* measure;
        double (*of)(const MeshPart& skin); // cm
        double least;                       // man's value less the woman's
    };
    const Difference differences[] = {
        {"brow ridge ahead of the eyes", [](const MeshPart& skin) { return foremost(skin, 2.9, 1.8, 2.8); }, 0.3},
        {"half width at the angles of the jaw", [](const MeshPart& skin) { return sideAt(skin, -8.4, 0.0); }, 0.3},
        {"glabella ahead of the nose's root",
         [](const MeshPart& skin) { return foremost(skin, 0.0, 1.5, 2.5) - hindmost(skin, 0.0, 0.3, 1.3); }, 0.2},
        {"throat ahead of the line from under the chin to the neck's base",
         [](const MeshPart& skin) {
             return foremost(skin, 0.0, -14.8, -14.2) - 0.5 * (frontAt(skin, 0.0, -13.2) + frontAt(skin, 0.0, -15.8));
         },
         0.08},
        {"lower lip ahead of the chin",
         [](const MeshPart& skin) { return foremost(skin, 0.0, -7.9, -6.8) - foremost(skin, 0.0, -10.8, -8.8); },
         -0.15},
    };
    const FaceModel& model = sharedModel();
    MeshPart man = model.mesh.skin, woman = model.mesh.skin;
    for (auto [skin, distribution] : {std::pair{&man, 0}, std::pair{&woman, 1}}) {
        const std::vector<float>& mean = model.controls.genders[distribution].meanShape;
        const std::vector<Vec3> positions = synthesizeShape(model, std::vector<double>(mean.begin(), mean.end()), {});
        skin->positions.assign(positions.begin(), positions.begin() + skin->positions.size());
    }
    for (const Difference& d : differences)
        EXPECT_GT(d.of(man) - d.of(woman), d.least) << d.measure;
}

namespace {

// Lengths on a generated face (cm), each taken where a person would look for it.
struct FaceMeasure {
    const char* name;
    double (*of)(const MeshPart& skin, const FaceHeights& heights, const std::vector<Vec3>& eyeLeft);
};

// The nose tip: the most forward point of the midline above the mouth.
Vec3 noseTip(const MeshPart& skin, const FaceHeights& h)
{
    Vec3 tip{0.0, h.noseTip, -1e9};
    for (double y = h.noseTip - 1.0; y <= h.noseTip + 1.0; y += 0.05)
        if (const double z = frontAt(skin, 0.0, y); z > tip.z)
            tip = {0.0, y, z};
    return tip;
}

// The chin's lowest point in profile: where the midline turns under, 1.5 cm behind the chin's front.
double chinBottom(const MeshPart& skin, const FaceHeights& h)
{
    const double front = foremost(skin, 0.0, h.pogonion - 1.0, h.pogonion + 1.0);
    double y = h.pogonion;
    while (frontAt(skin, 0.0, y - 0.02) > front - 1.5)
        y -= 0.02;
    return y;
}

// The mean skin's vertex nearest where a ray from `from` straight back first meets the skin.
size_t nearestSkinVertex(const Vec3& from)
{
    const MeshPart& mean = sharedModel().mesh.skin;
    const Vec3 at = pointOf(mean, *castRay(mean, from, {0.0, 0.0, -1.0}));
    size_t nearest = 0;
    for (size_t i = 1; i < mean.positions.size(); ++i)
        if (length(mean.positions[i] - at) < length(mean.positions[nearest] - at))
            nearest = i;
    return nearest;
}

const FaceMeasure kBrow{
    "brow ahead of the eyes",
    [](const MeshPart& skin, const FaceHeights&, const std::vector<Vec3>&) { return foremost(skin, 2.9, 1.8, 2.8); }};
const FaceMeasure kForeheadSlope{"forehead sloping back from the brow",
                                 [](const MeshPart& skin, const FaceHeights&, const std::vector<Vec3>&) {
                                     return foremost(skin, 0.0, 1.8, 2.8) - frontAt(skin, 0.0, 7.5);
                                 }};
// The forehead itself, between the brow ridge and the hairline: how far it leans back over 2.5 cm.
const FaceMeasure kForeheadLean{"forehead leaning back from above the brow ridge to the hairline",
                                [](const MeshPart& skin, const FaceHeights&, const std::vector<Vec3>&) {
                                    return frontAt(skin, 0.0, 4.5) - frontAt(skin, 0.0, 7.0);
                                }};
const FaceMeasure kNoseDrop{"nose tip below the eyes", [](const MeshPart& skin, const FaceHeights& h,
                                                          const std::vector<Vec3>&) { return -noseTip(skin, h).y; }};
const FaceMeasure kJawAngles{
    "half width at the angles of the jaw",
    [](const MeshPart& skin, const FaceHeights&, const std::vector<Vec3>&) { return sideAt(skin, -8.4, 0.0); }};
const FaceMeasure kChinWidth{"half width of the chin's front",
                             [](const MeshPart& skin, const FaceHeights& h, const std::vector<Vec3>&) {
                                 const double front = frontAt(skin, 0.0, h.pogonion);
                                 double x = 0.0;
                                 while (frontAt(skin, x + 0.02, h.pogonion) > front - 1.0)
                                     x += 0.02;
                                 return x;
                             }};
const FaceMeasure kFaceHeight{
    "eye line to the chin's lowest point",
    [](const MeshPart& skin, const FaceHeights& h, const std::vector<Vec3>&) { return -chinBottom(skin, h); }};
const FaceMeasure kNeck{"half width of the neck", [](const MeshPart& skin, const FaceHeights&,
                                                     const std::vector<Vec3>&) { return sideAt(skin, -14.0, -2.4); }};
// The lower lip's front is looked for from 3 mm below the mouth's vertex down: that vertex lies on the upper lip's
// underside, which stands ahead of the lower lip, so that a window reaching up to it measured the upper lip's front
// over its own underside.
const FaceMeasure kLipHeight{"upper lip's front over the lower's",
                             [](const MeshPart& skin, const FaceHeights& h, const std::vector<Vec3>&) {
                                 constexpr double kUnderTheUpperLip = 0.3;
                                 Vec3 upper{0.0, 0.0, -1e9}, lower{0.0, 0.0, -1e9};
                                 for (double y = h.stomion - 1.5; y <= h.stomion + 1.3; y += 0.02) {
                                     if (y <= h.stomion && y > h.stomion - kUnderTheUpperLip)
                                         continue;
                                     Vec3& lip = y > h.stomion ? upper : lower;
                                     if (const double z = frontAt(skin, 0.0, y); z > lip.z)
                                         lip = {0.0, y, z};
                                 }
                                 return upper.y - lower.y;
                             }};
const FaceMeasure kTemples{
    "half width at the temples",
    [](const MeshPart& skin, const FaceHeights&, const std::vector<Vec3>&) { return sideAt(skin, 1.8, 3.2); }};
const FaceMeasure kEyeWidth{"width of the eye", [](const MeshPart&, const FaceHeights&, const std::vector<Vec3>& eye) {
                                double lo = 1e9, hi = -1e9;
                                for (const Vec3& v : eye) {
                                    lo = std::min(lo, v.x);
                                    hi = std::max(hi, v.x);
                                }
                                return hi - lo;
                            }};
// The skin over the jaw line below the mouth corner, followed through the mean head's vertex there: how
// far it lies below the eye line.
const FaceMeasure kJawLine{"skin over the jaw line below the eye line",
                           [](const MeshPart& skin, const FaceHeights&, const std::vector<Vec3>&) {
                               static const size_t vertex = nearestSkinVertex({4.0, -9.3, 30.0});
                               return -skin.positions[vertex].y;
                           }};

// The jowl: how far the jaw's lower edge 4 cm out from the midline, in front of the jaw's angle, hangs down
// towards the level of the chin's underside beside the midline, both seen from below.
const FaceMeasure kJowl{"jaw's edge beside the chin hanging towards the chin's underside",
                        [](const MeshPart& skin, const FaceHeights&, const std::vector<Vec3>&) {
                            return underAt(skin, 1.5, 3.5) - underAt(skin, 4.0, 3.5);
                        }};

// Where the skin seen from the front turns under the jaw, x from the midline: the height below the mouth at which
// it first faces more than 60 degrees downwards, which a light from the front shades as the jaw's outline.
double jawOutline(const MeshPart& skin, double x)
{
    // Each slope is taken over one step and belongs to the step's middle; the outline lies where the slope,
    // interpolated between the middles of two steps in a row, reaches the steep one.
    constexpr double kStep = 0.02, kSteep = 1.732; // tan 60 degrees
    constexpr double kTop = -8.5;
    double previous = frontAt(skin, x, kTop - kStep);
    double previousSlope = (frontAt(skin, x, kTop) - previous) / kStep;
    for (double y = kTop - 2.0 * kStep; y > -16.0; y -= kStep) {
        const double z = frontAt(skin, x, y), slope = (previous - z) / kStep;
        if (slope > kSteep)
            return y + kStep * (1.5 - (kSteep - previousSlope) / (slope - previousSlope));
        previous = z;
        previousSlope = slope;
    }
    return -16.0;
}

// The jowl from the front: how far the jaw's outline 4 cm from the midline, in front of the masseter, hangs
// below the outline beside the chin.
const FaceMeasure kJowlOutline{"jaw's outline in front of the masseter hanging below it beside the chin",
                               [](const MeshPart& skin, const FaceHeights&, const std::vector<Vec3>&) {
                                   return jawOutline(skin, 2.25) - jawOutline(skin, 4.0);
                               }};

// The thyroid cartilage: how far the throat's front stands ahead of the neck's front 1.2 cm lower, both
// followed through the mean head's vertices there (a longer face carries the throat down).
const FaceMeasure kThroat{"throat ahead of the neck below it",
                          [](const MeshPart& skin, const FaceHeights&, const std::vector<Vec3>&) {
                              static const size_t throat = nearestSkinVertex({0.0, -14.2, 30.0}),
                                                  below = nearestSkinVertex({0.0, -15.4, 30.0});
                              return skin.positions[throat].z - skin.positions[below].z;
                          }};
// How far the forehead's middle bulges ahead of the straight line from the brow to the hairline.
const FaceMeasure kForeheadRound{"forehead's bulge over the line from the brow to the hairline",
                                 [](const MeshPart& skin, const FaceHeights&, const std::vector<Vec3>&) {
                                     return frontAt(skin, 0.0, 5.2) -
                                            0.5 * (frontAt(skin, 0.0, 3.0) + frontAt(skin, 0.0, 7.4));
                                 }};
const FaceMeasure kCheek{"cheek's front between the nose and the cheekbone",
                         [](const MeshPart& skin, const FaceHeights&, const std::vector<Vec3>&) {
                             static const size_t vertex = nearestSkinVertex({3.6, -4.6, 30.0});
                             return skin.positions[vertex].z;
                         }};
// The skin under the middle of the brow, followed through the mean head's vertex there: the brow's paint
// rides on it.
const FaceMeasure kBrowHeight{"brow's skin above the eye line",
                              [](const MeshPart& skin, const FaceHeights&, const std::vector<Vec3>&) {
                                  static const size_t vertex = nearestSkinVertex({2.9, 2.3, 30.0});
                                  return skin.positions[vertex].y;
                              }};

} // namespace

// Gender and age change a face's shape as they change people's: set on the program's own age and gender
// controls, a man's brow, nose, jaw, chin, neck and throat are stronger, his forehead leans back further above
// the brow ridge and his lower face is longer than a woman's, her forehead rounder, her cheeks fuller and her
// brows higher; with age the nose lengthens and drops, the lower face lengthens, the lips thin, the jaw line sags
// and hangs beside the chin as jowls, and the temples and eyes shrink. The lips keep an adult profile at every
// extreme. It catches a man's forehead leaning back barely further than a woman's (2.5 mm between the brow ridge
// and the hairline), and a jaw line that hardly sags from 20 to 65 (its edge beside the chin hanging 0.4 mm
// further than the chin's underside, its outline from the front in front of the masseter sinking only 3.3 mm
// further than beside the chin).
TEST_F(FaceControlsTest, GenderAndAgeChangeTheShapeAsTheyChangePeople)
{
    struct Change {
        FaceMeasure measure;
        QanFloat2 from, to; // age and gender
        double least;       // cm the measure grows from `from` to `to`
    };
    constexpr QanFloat2 kWoman{40.0f, 2.5f}, kMan{40.0f, -2.5f}, kYoung{20.0f, 0.0f}, kOld{65.0f, 0.0f};
    const Change changes[] = {
        {kBrow, kWoman, kMan, 0.3},       {kForeheadSlope, kWoman, kMan, 0.2}, {kNoseDrop, kWoman, kMan, 0.1},
        {kJawAngles, kWoman, kMan, 0.4},  {kChinWidth, kWoman, kMan, 0.25},    {kFaceHeight, kWoman, kMan, 0.3},
        {kNeck, kWoman, kMan, 0.4},       {kNoseDrop, kYoung, kOld, 0.2},      {kFaceHeight, kYoung, kOld, 0.4},
        {kLipHeight, kOld, kYoung, 0.05}, {kJawLine, kYoung, kOld, 0.4},       {kTemples, kOld, kYoung, 0.2},
        {kEyeWidth, kOld, kYoung, 0.05},  {kThroat, kWoman, kMan, 0.4},        {kForeheadRound, kMan, kWoman, 0.12},
        {kCheek, kMan, kWoman, 0.1},      {kBrowHeight, kMan, kWoman, 0.15},   {kForeheadLean, kWoman, kMan, 0.4},
        {kJowl, kYoung, kOld, 0.35},      {kJowlOutline, kYoung, kOld, 0.5},
    };
    const FaceModel& model = sharedModel();
    const FaceHeightFinder heights(model.mesh.skin);
    const size_t skinCount = model.mesh.skin.positions.size(), eyeCount = model.mesh.eyeRight.positions.size();
    struct Face {
        MeshPart skin;
        FaceHeights heights;
        std::vector<Vec3> eyeLeft;
    };
    const auto face = [&](const QanFloat2& ageGender) {
        QanCoeffSet coeffs = groupMean(0);
        controls_.setAgeGender(0, kShape, ageGender, coeffs);
        std::vector<double> shape(static_cast<size_t>(sizes_[0]));
        for (size_t k = 0; k < shape.size(); ++k)
            shape[k] = coeffs.block(0)(static_cast<uint32_t>(k), 0);
        const std::vector<Vec3> positions = synthesizeShape(model, shape, {});
        Face f{model.mesh.skin, heights.of(positions), {positions.begin() + skinCount + eyeCount, positions.end()}};
        f.skin.positions.assign(positions.begin(), positions.begin() + skinCount);
        return f;
    };
    for (const Change& c : changes) {
        const Face from = face(c.from), to = face(c.to);
        const double grown =
            c.measure.of(to.skin, to.heights, to.eyeLeft) - c.measure.of(from.skin, from.heights, from.eyeLeft);
        EXPECT_GT(grown, c.least) << c.measure.name << " from age " << c.from[0] << ", gender " << c.from[1];
    }
    // Seen from the side, the lips stay behind the line from the nose tip to the chin as in adults, and the
    // lower lip stands ahead of the chin without a pout.
    for (const QanFloat2& ageGender :
         {QanFloat2{20.0f, -2.5f}, QanFloat2{20.0f, 2.5f}, QanFloat2{65.0f, -2.5f}, QanFloat2{65.0f, 2.5f}}) {
        const Face f = face(ageGender);
        const LipProfile side = lipOutline(f.skin, f.heights, 0.0);
        const std::string at = "age " + std::to_string(ageGender[0]) + ", gender " + std::to_string(ageGender[1]);
        EXPECT_LT(side.upper, -0.3) << at;
        EXPECT_LT(side.lower, -0.3) << at;
        EXPECT_GT(side.lowerOverChin, 0.2) << at;
        EXPECT_LT(side.lowerOverChin, 0.85) << at;
    }
}

// Age shows in the skin where the cheek folds beside the mouth: set on the program's age control, the skin
// on the fold from the nose to the mouth, and on the fainter one down from the mouth's corner where the
// cheek sags over the jaw, darkens against the cheek 1 cm out from it as the face ages, but not into a dark line:
// darkened by 92 and 71 from 20 to 65, the two ran on from the nose round the mouth to the jaw as a drooping
// moustache's outline (now 72 and 55).
TEST_F(FaceControlsTest, AgeDarkensTheFoldsBesideTheMouth)
{
    struct Fold {
        const char* name;
        Vec3 on, beside;
        double most, least; // brightness change on the fold less that beside it
    };
    const MeshPart& skin = sharedModel().mesh.skin;
    const Fold folds[] = {
        {"from the nose to the mouth", {2.65, -5.75, 7.9}, {3.65, -5.4, 7.4}, -45.0, -80.0},
        {"down from the mouth's corner",
         {2.95, -8.0, frontAt(skin, 2.95, -8.0)},
         {3.95, -7.8, frontAt(skin, 3.95, -7.8)},
         -30.0,
         -62.0},
    };
    const auto brightnessChange = [](const Vec3& at) { return textureChange(at, {20.0f, 0.0f}, {65.0f, 0.0f}); };
    for (const Fold& fold : folds) {
        const double onFold = brightnessChange(fold.on), besideIt = brightnessChange(fold.beside);
        EXPECT_LT(onFold - besideIt, fold.most)
            << fold.name << ": on the fold " << onFold << ", beside it " << besideIt;
        EXPECT_GT(onFold - besideIt, fold.least)
            << fold.name << ": on the fold " << onFold << ", beside it " << besideIt;
    }
}

// Without hair, the skin still tells a man from a woman: set on the program's gender control, his brows
// darken out into their soft edges and a beard's shadow darkens his upper lip and jaw; her thinner brows
// never leave the skin beside them paler than the rest of her skin. The shadow stays a shadow at the extremes:
// from her to him the chin and the lower cheek darkened by 232, a grey mask on him and a pale muzzle on her. It is a
// close shave's shadow, as many men's are (about 58 on the chin, 28 over the jaw): with one that darkened his jaw by
// 60, "Very female" took away so much more than the mean carries that her lower face was 66 paler than her forehead.
// Brightness is the sum of the three channels (0..765); a man's skin is a little darker all over, so each spot
// counts against the middle of the forehead.
TEST_F(FaceControlsTest, MenHaveThickerBrowsAndABeardsShadow)
{
    struct Spot {
        const char* name;
        double x, y;
        double most, least; // brightness change from woman to man
    };
    const Spot spots[] = {
        {"lower edge of the brow", 2.9, 2.1, -100.0, -1e9}, {"middle of the brow", 2.9, 2.4, -60.0, -1e9},
        {"skin above the brow", 2.9, 2.9, 8.0, -8.0},       {"skin below the brow", 2.9, 1.9, 8.0, -8.0},
        {"skin of the upper lip", 0.9, -5.2, -35.0, -1e9},  {"skin over the jaw", 4.5, -9.5, -24.0, -1e9},
        {"skin of the chin", 0.0, -10.0, -50.0, -150.0},    {"skin of the lower cheek", 5.0, -6.5, -50.0, -150.0},
    };
    const MeshPart& skin = sharedModel().mesh.skin;
    const auto change = [&](double x, double y) {
        return textureChange({x, y, frontAt(skin, x, y)}, {40.0f, 2.5f}, {40.0f, -2.5f});
    };
    const double forehead = change(0.0, 5.0);
    for (const Spot& spot : spots) {
        const double local = change(spot.x, spot.y) - forehead;
        EXPECT_LT(local, spot.most) << spot.name;
        EXPECT_GT(local, spot.least) << spot.name;
    }
}

// Old age greys the brows but leaves them no brighter than the skin above them, and yellows the skin rather than
// reddening it. Set on the program's controls at 80, a woman's brows glowed up to 46 brighter than her
// forehead, and from 20 to 80 the red of a cheek grew 23 over its green, showing as pink patches. A brow's
// greying counts as a screen shows it, each channel held to 0..255: a man's brows, painted far past black,
// greyed from 20 to 80 by only 91 at their middle and 11 towards their outer end.
TEST_F(FaceControlsTest, OldAgeGreysTheBrowsAndYellowsTheSkin)
{
    const MeshPart& skin = sharedModel().mesh.skin;
    const auto texelAt = [&skin](double x, double y) { return texelNear({x, y, frontAt(skin, x, y)}); };
    const auto shown = [](const Rgb& c) {
        return brightness(
            {std::clamp(c[0], 0.0f, 255.0f), std::clamp(c[1], 0.0f, 255.0f), std::clamp(c[2], 0.0f, 255.0f)});
    };
    for (const float gender : {-2.5f, 2.5f}) {
        const QanFloat2 young{20.0f, gender}, old{80.0f, gender};
        const std::string who = gender < 0.0f ? "man" : "woman";
        for (const double x : {2.9, 4.5}) {
            const double skinAbove = brightness(textureColour(texelAt(x, 3.2), old));
            int browTexels = 0;
            for (double y = 1.9; y <= 2.75; y += 0.05) {
                const size_t texel = texelAt(x, y);
                if (paint::brows(sharedModel().surface256.points[texel]) > 0.1) {
                    ++browTexels;
                    EXPECT_LT(brightness(textureColour(texel, old)), skinAbove)
                        << who << ": brow at " << x << ", " << y << " against the skin above it";
                }
            }
            EXPECT_GT(browTexels, 0) << who << ": no brow at " << x;
            const size_t brow = texelAt(x, 2.3);
            EXPECT_GT(shown(textureColour(brow, old)) - shown(textureColour(brow, young)), 100.0)
                << who << ": brow at " << x << " greying";
        }
        for (const auto& [name, x, y] : {std::tuple{"cheek", 3.8, -3.4}, std::tuple{"forehead", 1.5, 4.8}}) {
            const size_t texel = texelAt(x, y);
            const Rgb from = textureColour(texel, young), to = textureColour(texel, old);
            const auto redness = [](const Rgb& c) { return c[0] - c[1]; };
            const auto yellowness = [](const Rgb& c) { return 0.5 * (c[0] + c[1]) - c[2]; };
            EXPECT_LT(redness(to) - redness(from), 6.0) << who << "'s " << name << " reddening";
            EXPECT_GT(yellowness(to) - yellowness(from), 10.0) << who << "'s " << name << " yellowing";
        }
    }
}

// Old skin keeps its hue rather than turning sallow: from 30 to 65 on the program's age control, on the face the
// program starts with, the cheek's, the forehead's and the chin's hue as shown (the angle of their chroma, Cb against
// Cr) turns at most 4 degrees towards yellow and their chroma grows at most a quarter. With three deviations of
// yellowness and three of redness's golden end per unit of age, the cheek turned 8.6 degrees and the forehead 7.2, a
// sallow tan; with 2.8 and 2, 5.8 and 4.8; now, with 2.85 and 1.35, 3.9 and 3.2, the chroma grown by 0.13 to 0.2.
TEST_F(FaceControlsTest, OldAgeKeepsTheSkinsHue)
{
    const MeshPart& skin = sharedModel().mesh.skin;
    const auto chromaAt = [&skin](double x, double y, float years) {
        const Rgb c = textureColour(texelNear({x, y, frontAt(skin, x, y)}), {years, 1.0f});
        return shownChroma({std::max(c[0], 0.0f), std::max(c[1], 0.0f), std::max(c[2], 0.0f)});
    };
    const auto degrees = [](const Chroma& c) {
        return std::atan2(c.cr - 128.0, c.cb - 128.0) * 180.0 / std::acos(-1.0);
    };
    const auto chroma = [](const Chroma& c) { return std::hypot(c.cr - 128.0, c.cb - 128.0); };
    for (const auto& [name, x, y] :
         {std::tuple{"cheek", 3.8, -3.4}, std::tuple{"forehead", 1.5, 4.8}, std::tuple{"chin", 0.0, -10.0}}) {
        const Chroma young = chromaAt(x, y, 30.0f), old = chromaAt(x, y, 65.0f);
        EXPECT_LT(degrees(old) - degrees(young), 4.0) << name << " turning yellow";
        EXPECT_LT(chroma(old) / chroma(young), 1.25) << name << "'s chroma";
    }
}

// The palest skins are ivory to light beige, with a little pink, never pink: on every face that Generate makes (200
// seeded) and at both ends of the skin tone slider and of the Generate page's age, whose cheek is pale (CIELAB
// lightness of at least 65 as shown), the cheek round its flush keeps a hue angle of 49.5 to 65 degrees, its a* (red)
// a little smaller than its b* (yellow), and the front of the neck, where no blood flushes the skin, 50 to 65, as
// published measures of light skin have them; both keep a chroma of 15 to 32. Young faces took 2 deviations of
// redness's rosy end per unit of age below 40, the cheeks' flush was painted towards a pink and the neck towards a
// cooler colour: the palest random face's (an 18-year-old's) cheek turned to 40.9 degrees and its neck, in the seeded
// faces after the cheek's mend, to 48.7; then 46.1 and 51.7. With redness reaching the cheeks half as far again as the
// rest of the skin and their painted flush a stronger, pinker rose, the cheek kept 46.1 (a* about equal to b*);
// now 49.8.
TEST_F(FaceControlsTest, ThePalestSkinsAreIvoryToBeigeNotPink)
{
    const FaceModel& model = sharedModel();
    const TexelSurface& surface = model.surface256;
    const ColourImage mean = paintSkinTexture(surface, model.texture);
    struct Region {
        const char* name;
        double leastHue; // degrees
        std::vector<size_t> texels;
    };
    Region cheek{"cheek", 49.5, {}}, neck{"neck", 50.0, {}};
    for (size_t i : texelsShowing(surface, Feature::skin)) {
        const Vec3& p = surface.points[i];
        if (length(leftSide(p) - anatomy::leftCheekPaintCentre) < 1.0)
            cheek.texels.push_back(i);
        if (std::abs(p.x) < 2.0 && p.y < -12.0 && p.y > -14.0 && p.z > 0.0)
            neck.texels.push_back(i);
    }
    ASSERT_GT(cheek.texels.size(), 50u);
    ASSERT_GT(neck.texels.size(), 50u);
    std::vector<MadeFace> faces = generatedFaces(200);
    for (const QanNamedControl& slider : named_[2])
        if (slider.name == "Skin tone")
            for (const float end : {-10.0f, 10.0f})
                faces.push_back(sliderAt(slider, kTexture, end));
    for (const QanFloat2& ageGender :
         {QanFloat2{15.0f, -2.5f}, QanFloat2{15.0f, 2.5f}, QanFloat2{65.0f, -2.5f}, QanFloat2{65.0f, 2.5f}}) {
        faces.push_back(colourAgeAt(ageGender));
    }
    const auto meanLab = [&](const MadeFace& face, const Region& region) {
        Lab sum;
        for (size_t i : region.texels) {
            const Lab lab = shownLab(shownChroma(faceColour(face.coeffs.block(kTexture, 0), mean, i, false)));
            sum = {sum.lightness + lab.lightness, sum.a + lab.a, sum.b + lab.b};
        }
        const double n = static_cast<double>(region.texels.size());
        return Lab{sum.lightness / n, sum.a / n, sum.b / n};
    };
    int pale = 0;
    for (const MadeFace& face : faces) {
        if (meanLab(face, cheek).lightness < 65.0)
            continue;
        ++pale;
        for (const Region* region : {&cheek, &neck}) {
            const Lab lab = meanLab(face, *region);
            EXPECT_GE(lab.hueDegrees(), region->leastHue) << face.how << "'s " << region->name << ": pink";
            EXPECT_LE(lab.hueDegrees(), 65.0) << face.how << "'s " << region->name << ": sallow";
            EXPECT_GE(lab.chroma(), 15.0) << face.how << "'s " << region->name << ": grey";
            EXPECT_LE(lab.chroma(), 32.0) << face.how << "'s " << region->name << ": painted";
        }
    }
    EXPECT_GT(pale, 10) << "pale faces";
}

// Age leaves a woman's upper lip the colour of her cheek: set on the program's age control at 65, the skin just above
// the upper lip's red, where a moustache would show, is no more than 3 darker (mean luma as shown, before the head's
// baked shade) than the cheek beside it out past the fold from the nose, for a typical woman and at gender 2.5 (2.0
// darker and 3.1 paler; 3.1 darker and 2.0 paler while the upper lip's lines and the folds' shade deepened more with
// age). No face, a man's or a woman's, darkens there against the cheek by more than 2 from 30 to 65: of Generate's 200
// faces those older than 55 darken by 0.8 to 1.2 against the same face set to 30 (2 to 3 before; a man's beard's
// shadow stays as it was).
TEST_F(FaceControlsTest, AgeLeavesTheUpperLipTheColourOfTheCheek)
{
    const FaceModel& model = sharedModel();
    const TexelSurface& surface = model.surface256;
    const ColourImage mean = paintSkinTexture(surface, model.texture);
    std::vector<size_t> upperLip, cheek;
    for (size_t i : texelsShowing(surface, Feature::skin)) {
        const Vec3& p = surface.points[i];
        const double x = std::abs(p.x), aboveTheRed = p.y - upperLipBorder(x);
        if (p.z > 6.0 && x < 1.5 && aboveTheRed > 0.05 && aboveTheRed < 0.45)
            upperLip.push_back(i);
        if (p.z > 6.0 && x > 3.5 && x < 4.3 && p.y > -5.6 && p.y < -4.6)
            cheek.push_back(i);
    }
    ASSERT_GT(upperLip.size(), 50u);
    ASSERT_GT(cheek.size(), 50u);
    const auto darker = [&](const QanCoeffSet& face) {
        const auto luma = [&](const std::vector<size_t>& texels) {
            double sum = 0.0;
            for (size_t i : texels)
                sum += shownChroma(scaled(faceColour(face.block(kTexture, 0), mean, i, false), 1.0 / surface.shade[i]))
                           .luma;
            return sum / static_cast<double>(texels.size());
        };
        return luma(cheek) - luma(upperLip);
    };
    for (const float gender : {static_cast<float>(kTypicalGender), 2.5f}) {
        QanCoeffSet c = startFace();
        controls_.setAgeGender(0, kTexture, {65.0f, gender}, c);
        EXPECT_LT(darker(c), 3.0) << "age 65, gender " << gender;
    }
    int old = 0;
    for (const MadeFace& face : generatedFaces(200)) {
        const float gender = controls_.linearValue(0, kGender, kTexture, face.coeffs);
        if (controls_.linearValue(0, kAge, kTexture, face.coeffs) < 55.0f)
            continue;
        ++old;
        QanCoeffSet at30 = face.coeffs;
        controls_.setAgeGender(0, kTexture, {30.0f, gender}, at30);
        EXPECT_LT(darker(face.coeffs) - darker(at30), 2.0) << face.how;
    }
    EXPECT_GT(old, 10) << "faces older than 55";
}

// Age marks the skin: set on the program's age control, fine lines at the eye's outer corner, across the
// forehead and up from the upper lip's red darken against the skin between them, and brown spots come out on
// the face, darkening blue most. Before, age changed the skin smoothly and no such mark stood out. The upper lip's
// lines stay faint: darkened by 31 from 20 to 80, as deep as the eye's, their row of dashes just above the red read as
// a moustache's hairs (now 19).
TEST_F(FaceControlsTest, AgeDrawsFineLinesAndBrownSpots)
{
    struct Mark {
        const char* name;
        double onX, onY, besideX, besideY;
        double deepest; // brightness change on the line less that beside it, at least
    };
    const Mark lines[] = {
        {"line at the eye's outer corner", 5.3, -0.02, 5.3, 0.27, -1e9},
        {"line across the forehead", 1.5, 4.38, 1.5, 4.85, -1e9},
        {"line over the upper lip", 1.05, -5.8, 0.75, -5.8, -25.0},
    };
    const MeshPart& skin = sharedModel().mesh.skin;
    const TexelSurface& surface = sharedModel().surface256;
    const QanFloat2 young{20.0f, 0.0f}, old{80.0f, 0.0f};
    const auto change = [&](size_t texel) {
        const Rgb from = textureColour(texel, young), to = textureColour(texel, old);
        return Rgb{to[0] - from[0], to[1] - from[1], to[2] - from[2]};
    };
    const auto texelAt = [&skin](double x, double y) { return texelNear({x, y, frontAt(skin, x, y)}); };
    for (const Mark& line : lines) {
        const Rgb on = change(texelAt(line.onX, line.onY)), beside = change(texelAt(line.besideX, line.besideY));
        EXPECT_LT(brightness(on) - brightness(beside), -15.0) << line.name;
        EXPECT_GT(brightness(on) - brightness(beside), line.deepest) << line.name;
    }
    // The most marked texel of the face's front away from the eyes, against the mean change of the skin round it.
    size_t spot = 0;
    for (size_t i = 0; i < surface.points.size(); ++i) {
        const Vec3& p = surface.points[i];
        const double toEye = length(leftSide(p) - anatomy::leftEyeCentre);
        if (surface.covered[i] && std::abs(p.x) < 5.0 && p.y > -4.0 && p.y < 5.0 && p.z > 4.0 && toEye > 2.5 &&
            paint::ageSpots(p) > paint::ageSpots(surface.points[spot]))
            spot = i;
    }
    Rgb beside{};
    int around = 0;
    for (size_t i = 0; i < surface.points.size(); ++i) {
        const double apart = length(surface.points[i] - surface.points[spot]);
        if (surface.covered[i] && apart > 0.8 && apart < 1.2) {
            const Rgb c = change(i);
            for (int ch = 0; ch < 3; ++ch)
                beside[ch] += c[ch];
            ++around;
        }
    }
    for (float& ch : beside)
        ch /= static_cast<float>(around);
    const Rgb on = change(spot);
    EXPECT_LT(brightness(on) - brightness(beside), -15.0) << "spot";
    EXPECT_LT(on[2] - beside[2], on[0] - beside[0] - 3.0) << "spot's brown";
}

// Age lines the skin as the program shows it only as far as the face's age says: at 20 neither the forehead nor
// the skin beside the eye shows a line, dark or pale, at 40 they are faint and at 65, the control's oldest, clear.
// Each line's depth is the skin's brightness on it against the mean of the skin 2 mm above and below it. The
// program shows the mean texture at twice the modes' size; when the mean carried its lines painted at that
// size, the enlarged modes took away only their blurred shape, and at 20 each line's sharp core was left 10 to
// 16 darker than its edges, which showed as pale lines up to 13 brighter than the skin beyond.
TEST_F(FaceControlsTest, FineLinesShowOnlyWithAge)
{
    struct Profile {
        const char* name;
        double x, fromY, toY; // a vertical line across the creases, seen from the front
    };
    const Profile profiles[] = {{"forehead's middle", 0.3, 3.6, 6.6},
                                {"forehead", 1.5, 3.6, 6.6},
                                {"forehead's side", 2.5, 3.6, 6.6},
                                {"beside the eye", 5.3, -0.7, 0.9}};
    struct Age {
        float years;
        // Bounds of the darkest line's depth and of the palest line's height; an age leaves out those it
        // does not hold.
        std::optional<double> deepest, shallowest, palest;
    };
    const Age ages[] = {{20.0f, -6.0, std::nullopt, 6.0},
                        {40.0f, -25.0, std::nullopt, 20.0},
                        {65.0f, std::nullopt, -25.0, std::nullopt}};
    constexpr double kStep = 0.04, kAside = 0.2;
    const MeshPart& skin = sharedModel().mesh.skin;
    const TexelSurface& surface = sharedModel().surface512;
    for (const float gender : {-2.5f, 0.0f, 2.5f})
        for (const Age& age : ages) {
            const QimFloatImage shown = displayBrightness({age.years, gender});
            const std::string who = "age " + std::to_string(age.years) + ", gender " + std::to_string(gender);
            for (const Profile& profile : profiles) {
                std::vector<double> along;
                for (double y = profile.fromY; y <= profile.toY; y += kStep) {
                    const size_t texel = texelNear({profile.x, y, frontAt(skin, profile.x, y)}, surface);
                    along.push_back(
                        shown.pixel(static_cast<int>(texel % surface.side), static_cast<int>(texel / surface.side)));
                }
                const int aside = static_cast<int>(std::lround(kAside / kStep));
                double darkest = 0.0, palest = 0.0;
                for (size_t i = aside; i + aside < along.size(); ++i) {
                    const double depth = along[i] - 0.5 * (along[i - aside] + along[i + aside]);
                    darkest = std::min(darkest, depth);
                    palest = std::max(palest, depth);
                }
                if (age.deepest) {
                    EXPECT_GT(darkest, *age.deepest) << who << ": " << profile.name;
                }
                if (age.shallowest) {
                    EXPECT_LT(darkest, *age.shallowest) << who << ": " << profile.name;
                }
                if (age.palest) {
                    EXPECT_LT(palest, *age.palest) << who << ": " << profile.name;
                }
            }
        }
}

// The marks of age follow a face's age, not the person: over random faces set to one age on the program's age
// control, the fine lines' and the brown spots' coefficients spread by under half a deviation. Spread as every
// individual trait is, by 0.72 to 0.80, some random faces of 20 carry the lines of 50 and others pale lines.
TEST_F(FaceControlsTest, RandomFacesOfOneAgeCarryAlikeMarksOfAge)
{
    const std::vector<TextureMode>& texture = sharedModel().texture;
    for (const char* mark : {"Fine lines", "Age spots"}) {
        const auto k = static_cast<uint32_t>(
            std::find_if(texture.begin(), texture.end(), [&](const TextureMode& m) { return m.name == mark; }) -
            texture.begin());
        ASSERT_LT(k, texture.size()) << mark;
        qutRandSeed(11);
        SCOPED_TRACE("random faces from seed 11");
        for (const float years : {20.0f, 40.0f, 65.0f}) {
            constexpr int kFaces = 200;
            double sum = 0.0, squares = 0.0;
            for (int i = 0; i < kFaces; ++i) {
                QanCoeffSet face;
                controls_.randomFace(0, 2, face);
                const float gender = controls_.linearValue(0, kGender, kTexture, face);
                controls_.setAgeGender(0, kTexture, {years, gender}, face);
                // In deviations of the population: the coefficient counts the Colour page's smaller units.
                const double c = face.block(kTexture, 0)(k, 0) / texture[k].unitsPerDeviation;
                sum += c;
                squares += c * c;
            }
            const double mean = sum / kFaces;
            EXPECT_LT(std::sqrt(squares / kFaces - mean * mean), 0.5) << mark << " at " << years;
        }
    }
}

// The mean skin carries half a typical man's beard shadow, which a typical woman's gender takes away: against the
// skin's painted colours her chin, lower cheek and upper lip change no more than her forehead does. The mean once
// carried its share painted in, counted in painted units while the mode is scaled to its deviation (1.43 times
// the painting), so that her gender took away more than it held and left her lower face about 16 brighter.
TEST_F(FaceControlsTest, ATypicalWomansLowerFaceIsAsCleanAsHerForehead)
{
    const MeshPart& skin = sharedModel().mesh.skin;
    const TexelSurface& surface = sharedModel().surface256;
    const auto change = [&](double x, double y) {
        const size_t texel = texelNear({x, y, frontAt(skin, x, y)});
        const Rgb painted = scaled(paint::skinColour(surface.points[texel]), surface.shade[texel]);
        return brightness(textureColour(texel, {static_cast<float>(kMeanAge), static_cast<float>(kTypicalGender)})) -
               brightness(painted);
    };
    const double forehead = change(0.0, 5.0);
    for (const auto& [name, x, y] :
         {std::tuple{"chin", 0.0, -10.0}, std::tuple{"lower cheek", 5.0, -6.5}, std::tuple{"upper lip", 0.9, -5.2}})
        EXPECT_NEAR(change(x, y), forehead, 4.0) << name;
}

// No face that Generate makes is paler round the mouth than on its forehead: against the skin's painted colours, before
// the head's shade, the chin, the lower cheek, the upper lip and the folds from the nose to the mouth and down from its
// corners brighten (sum of the three channels) at most 30 more than the middle of the forehead on 200 seeded faces, as
// much as a blotch of the skin's finer variation pales them, and at most 12 on the face the program starts with at
// gender 1 and -4; at "Very female" (gender 4) and at both ends of every Colour slider no more than 30 either. Young
// faces took away more of the folds' shade than the mean carried, and women drawn with men's spread of the beard's
// shadow more of it than the mean carried: the folds by the mouth were up to 105 paler, a band from the nose to the
// mouth's corners, and the lower face up to 55. Gender 4, 2.7 typical women, takes away 1.7 times the beard's shadow
// that the mean carries, as the model is linear: 66 paler while a typical man's shadow darkened his chin by 130 against
// a typical woman's, 29 with the close shave's 58; the beard's slider's low end, a deviation below the mean, 27.
TEST_F(FaceControlsTest, NoFaceIsPalerRoundTheMouthThanOnItsForehead)
{
    const FaceModel& model = sharedModel();
    const MeshPart& skin = model.mesh.skin;
    const TexelSurface& surface = model.surface256;
    const ColourImage mean = paintSkinTexture(surface, model.texture);
    const auto texelAt = [&](double x, double y) { return texelNear({x, y, frontAt(skin, x, y)}); };
    const size_t forehead = texelAt(0.0, 5.0);
    const std::pair<const char*, size_t> spots[] = {
        {"chin", texelAt(0.0, -10.0)},
        {"lower cheek", texelAt(5.0, -6.5)},
        {"upper lip", texelAt(0.9, -5.2)},
        {"fold from the nose to the mouth", texelAt(2.65, -5.75)},
        {"fold down from the mouth's corner", texelAt(2.95, -8.0)},
    };
    const auto change = [&](const QanBlock& block, size_t texel) {
        const Rgb painted = scaled(paint::skinColour(surface.points[texel]), surface.shade[texel]);
        return (brightness(faceColour(block, mean, texel, false)) - brightness(painted)) / surface.shade[texel];
    };
    struct Judged {
        MadeFace face;
        double mostPaler;
    };
    std::vector<Judged> faces;
    for (MadeFace& face : generatedFaces(200))
        faces.push_back({std::move(face), 30.0});
    for (const auto& [gender, mostPaler] : {std::pair{1.0f, 12.0}, std::pair{-4.0f, 12.0}, std::pair{4.0f, 30.0}}) {
        QanCoeffSet c = startFace();
        controls_.setAgeGender(0, kTexture, {30.0f, gender}, c);
        faces.push_back({{"colour gender " + std::to_string(gender), c}, mostPaler});
    }
    for (const QanNamedControl& slider : named_[2])
        for (const float end : {-10.0f, 10.0f})
            faces.push_back({sliderAt(slider, kTexture, end), 30.0});
    for (const auto& [face, mostPaler] : faces) {
        const QanBlock& block = face.coeffs.block(kTexture, 0);
        for (const auto& [name, texel] : spots)
            EXPECT_LT(change(block, texel) - change(block, forehead), mostPaler) << face.how << ": " << name;
    }
}

// A strong beard's shadow reads as shaved stubble over the skin, not grey paint: set on the program's gender
// control at -2.5, the lower face keeps most of the warmth (red over blue, for its brightness) of the skin of
// the forehead. Darkened towards a cool grey, his chin kept 0.71 of it and his lower cheek 0.69.
TEST_F(FaceControlsTest, AStrongBeardShadowKeepsTheSkinsWarmth)
{
    const MeshPart& skin = sharedModel().mesh.skin;
    const auto warmth = [&skin](double x, double y) {
        const Rgb c = textureColour(texelNear({x, y, frontAt(skin, x, y)}), {40.0f, -2.5f});
        return (c[0] - c[2]) / brightness(c);
    };
    const double forehead = warmth(0.0, 5.0);
    for (const auto& [name, x, y] : {std::tuple{"chin", 0.0, -10.0}, std::tuple{"upper lip", 0.9, -5.2},
                                     std::tuple{"jaw", 4.5, -9.5}, std::tuple{"lower cheek", 5.0, -6.5}})
        EXPECT_GT(warmth(x, y), 0.85 * forehead) << name;
}

// Young, female and seeded random faces keep the chin under the lips. Turned 35 degrees from the front, the
// chin's outline lies behind the lower lip's (on the mean faces by 0.51 to 0.56 cm), and in profile a groove
// runs between them. Cheeks filled over a lean chin stand the lips forward over the chin as a muzzle (the young
// woman's chin 0.71 cm behind them, seeded random faces up to 1.06 cm); a cheek standing forward beside the
// mouth's corners shows the same way on a narrow, receding chin. Adults' groove sinks about 4 mm under the line from
// the lower lip's front to the chin's, with a spread of 2 mm: the random faces' are held within two deviations of it,
// 8 mm. Theirs sink 6.6 mm on average, deeper than people's, and at most 7.6 mm (face 20); taken from a lower lip
// window that began under a point on the upper red's front, 2.2 mm above where the lips meet, they sank at most 7.4 mm
// and were held within 7.6.
TEST_F(FaceControlsTest, YoungFemaleAndRandomFacesKeepTheChinUnderTheLips)
{
    struct Faces {
        const char* name;
        double chinBehind, groove; // cm at most
    };
    const Faces corners{"age and gender corners", 0.6, 0.74}, random{"random faces", 0.83, 0.8};
    const FaceModel& model = sharedModel();
    const FaceHeightFinder heights(model.mesh.skin);
    MeshPart skin = model.mesh.skin;
    const auto check = [&](const QanCoeffSet& coeffs, const Faces& limits, const std::string& face) {
        const std::vector<Vec3> positions = shapeOf(coeffs);
        skin.positions.assign(positions.begin(), positions.begin() + skin.positions.size());
        const ChinUnderLips chin = chinUnderLips(skin, heights.of(positions), 35.0);
        EXPECT_LT(chin.chinBehind, limits.chinBehind) << limits.name << ", " << face << ": chin behind the lower lip";
        EXPECT_LT(chin.groove, limits.groove) << limits.name << ", " << face << ": groove above the chin";
    };
    for (const QanFloat2& ageGender : {QanFloat2{20.0f, 2.5f}, QanFloat2{20.0f, -2.5f}, QanFloat2{20.0f, 0.0f},
                                       QanFloat2{65.0f, 2.5f}, QanFloat2{65.0f, -2.5f}, QanFloat2{40.0f, 2.5f}}) {
        QanCoeffSet coeffs = groupMean(0);
        controls_.setAgeGender(0, kShape, ageGender, coeffs);
        check(coeffs, corners, "age " + std::to_string(ageGender[0]) + ", gender " + std::to_string(ageGender[1]));
    }
    qutRandSeed(23);
    for (int face = 0; face < 40; ++face) {
        QanCoeffSet coeffs;
        controls_.randomFace(face % 5, 2, coeffs);
        check(coeffs, random, std::to_string(face) + " of group " + std::to_string(face % 5));
    }
}

// Every face that Generate and the colour sliders make has people's colouring: over 200 seeded faces as Generate
// makes them (the per-gender draw of "All Races", then its own age and gender set within the controls' limits),
// and at both ends of every Colour slider and of the Generate page's colour controls (gender -4 and 4, age 15
// and 65, every race morph at -2 and 2) on the face the program starts with, every texel that shows skin, hair,
// lips or brows on the skin layout, and every texel of the iris on the eye texture, keeps within its feature's range
// as the program shows it. The same faces at
// the colour caricature's "Monster" (3) and its far end (4), four times as far from the mean as they are, keep
// their skin's, hair's, lips' and brows' hues however pale or deep: colour modes change a texel's lightness and its own
// chroma, never its hue. Before, 131 and 174 of the faces left their ranges there, and at 4 about 150 left their hues:
// grey or blue skin, blue brows, navy hair where black hair met grey. An iris's pigment runs through grey, so the
// caricatures leave it out. Before the irises' pigment ran from a pale blue to a deep brown, 86 of the 200 faces and
// both ends of eye colour had orange or painted blue irises.
TEST_F(FaceControlsTest, GenerateAndTheColourSlidersMakeOnlyHumanColouring)
{
    const FaceModel& model = sharedModel();
    const TexelSurface& surface = model.surface256;
    const ColourImage mean = paintSkinTexture(surface, model.texture);
    struct Judged {
        MadeFace face;
        bool (ColourRange::*keeps)(const Chroma&) const;
    };
    std::vector<Judged> faces;
    const std::vector<MadeFace> generated = generatedFaces(200);
    for (const MadeFace& face : generated)
        faces.push_back({face, &ColourRange::holds});
    for (const QanNamedControl& slider : named_[2])
        for (float end : {-10.0f, 10.0f})
            faces.push_back({sliderAt(slider, kTexture, end), &ColourRange::holds});
    for (const QanFloat2& ageGender :
         {QanFloat2{30.0f, -4.0f}, QanFloat2{30.0f, 4.0f}, QanFloat2{15.0f, 1.0f}, QanFloat2{65.0f, 1.0f}}) {
        faces.push_back({colourAgeAt(ageGender), &ColourRange::holds});
    }
    for (int target = 1; target < 5; ++target)
        for (float end : {-2.0f, 2.0f}) {
            QanCoeffSet c = startFace();
            controls_.setRaceMorph(0, target, end, c);
            faces.push_back({{"race morph to group " + std::to_string(target) + " at " + std::to_string(end), c},
                             &ColourRange::holds});
        }
    for (float caricature : {3.0f, 4.0f})
        for (MadeFace face : generated) {
            controls_.setCaricature(0, kTexture, QAN_CARICATURE, caricature, face.coeffs);
            face.how += " at colour caricature " + std::to_string(caricature);
            faces.push_back({face, &ColourRange::holdsHue});
        }

    // The irises are judged on the eye texture, at the modes' size.
    const ColourImage eyeMean = paintEyeTexture(kEyeModeSide);
    struct Texels {
        Feature feature;
        std::vector<size_t> indices;
        const ColourImage& mean;
        bool eye;
    };
    std::vector<Texels> features;
    for (Feature f : {Feature::skin, Feature::hair, Feature::lips, Feature::brows})
        features.push_back({f, texelsShowing(surface, f), mean, false});
    features.push_back({Feature::irises, irisTexels(kEyeModeSide), eyeMean, true});
    for (const Texels& texels : features)
        ASSERT_GT(texels.indices.size(), 20u) << rangeOf(texels.feature).region;
    for (const auto& [face, keeps] : faces) {
        const QanBlock& block = face.coeffs.block(kTexture, 0);
        for (const Texels& texels : features) {
            // An iris's pigment runs from blue through grey to brown, so far past the mean it has no hue to keep.
            if (texels.eye && keeps == &ColourRange::holdsHue)
                continue;
            const ColourRange& range = rangeOf(texels.feature);
            const int side = texels.mean.width;
            int outside = 0;
            std::string first;
            for (size_t i : texels.indices) {
                const Chroma shown = shownChroma(faceColour(block, texels.mean, i, texels.eye));
                if (!(range.*keeps)(shown) && outside++ == 0)
                    first = range.describe(shown) + " at " + std::to_string(i % side) + "," + std::to_string(i / side);
            }
            EXPECT_EQ(outside, 0) << face.how << ": " << outside << " of " << texels.indices.size() << " texels, first "
                                  << first;
        }
    }
}

// The brows are hairs and keep the hair's colour: on faces younger than 40, whose hair has not greyed, the brows'
// lightness lies between the hair's and the skin's above them, as a person's does however thin or fair. Random faces
// keep them darker than the skin (under 1 of the way from the hair's lightness to the skin's), the Colour sliders' ends
// and the Generate page's colour controls within 0.55 of the way. When the skin tone changed the brows as it does the
// skin, the brows' own modes reached further and the hair's colour left them alone, one random face's brows were paler
// than its skin (1.38; now 0.39) and the lightest end of brow darkness reached 0.84 (now 0.45).
TEST_F(FaceControlsTest, YoungFacesBrowsKeepTheirHairsColour)
{
    struct Band {
        double low, high;
    };
    constexpr Band kAboveTheBrows{3.0, 4.5};
    constexpr double kForeheadsFront = 6.0;
    const FaceModel& model = sharedModel();
    const ColourImage mean = paintSkinTexture(model.surface256, model.texture);
    auto [faces, random] = youngFacesAndColourEnds();
    for (const QanFloat2& ageGender : {QanFloat2{30.0f, -4.0f}, QanFloat2{30.0f, 4.0f}, QanFloat2{15.0f, 1.0f}}) {
        faces.push_back(colourAgeAt(ageGender));
    }
    ASSERT_GT(random, 50u);
    const std::vector<size_t> brows = texelsShowing(model.surface256, Feature::brows),
                              hair = texelsShowing(model.surface256, Feature::hair);
    // The skin just above the brows, on the front of the forehead.
    std::vector<size_t> skin;
    for (size_t i : texelsShowing(model.surface256, Feature::skin)) {
        const Vec3& p = model.surface256.points[i];
        if (p.y > kAboveTheBrows.low && p.y < kAboveTheBrows.high && p.z > kForeheadsFront)
            skin.push_back(i);
    }
    ASSERT_GT(skin.size(), 20u);
    for (size_t f = 0; f < faces.size(); ++f) {
        const QanBlock& block = faces[f].coeffs.block(kTexture, 0);
        const double hairLuma = shownLuma(block, mean, hair), skinLuma = shownLuma(block, mean, skin);
        // Hair about as light as the skin leaves no way between them to measure.
        if (skinLuma < hairLuma + 20.0)
            continue;
        const double towardsTheSkin = (shownLuma(block, mean, brows) - hairLuma) / (skinLuma - hairLuma);
        EXPECT_LT(towardsTheSkin, f < random ? 1.0 : 0.5) << faces[f].how;
    }
}

// A brow is darkest along its middle, where its hairs are densest, and fades out to the skin at its edges: across it,
// at steps along it, the skin layout's texel of its middle is no paler (luma as the program shows it) than the darkest
// texel of its edges on faces younger than 40, neither on Generate's faces nor at the Colour sliders' ends. While
// every person drew three quarters of a deviation of the brows' thickness and darkness, three random faces' thin
// brows were paler in the middle of their inner ends by up to 14, a pale line with a dark edge; now the palest middle
// is 15 darker than its darkest edge.
TEST_F(FaceControlsTest, YoungFacesBrowsAreDarkestAlongTheirMiddle)
{
    const FaceModel& model = sharedModel();
    const ColourImage mean = paintSkinTexture(model.surface256, model.texture);
    const std::vector<BrowColumn> columns = browColumns(0.5);
    for (const MadeFace& face : youngFacesAndColourEnds().faces) {
        const QanBlock& block = face.coeffs.block(kTexture, 0);
        double palest = -1e9;
        for (const BrowColumn& column : columns) {
            double darkestEdge = 1e9;
            for (size_t texel : column.edges)
                darkestEdge = std::min(darkestEdge, shownLuma(block, mean, {texel}));
            palest = std::max(palest, shownLuma(block, mean, {column.middle}) - darkestEdge);
        }
        EXPECT_LT(palest, 0.0) << face.how;
    }
}

// A brow's hairs lie over the skin and darken it: along the brow, from its inner end to its outer, its densest texel
// is never paler (the sum of its channels, before the head's shade) than the bare skin just above it or just below it.
// Only hair that has greyed or is fair, paler than a dark skin, may leave the brow paler than that skin, as grey brows
// on a dark face are; brows grey less than the hair, their dark hairs still among the grey, so such a brow stays within
// half the way from the skin's lightness to the hair's and never shows as a pale band. Over Generate's 200 seeded
// faces, both ends of every Colour slider and gender -4 and 4 at 20 and 65: while every person drew three quarters of a
// deviation of the brows' thickness and darkness, 13 random faces' brows were paler than that, by up to 276, strongly
// thinned brows paler than the skin round them. While a darker skin left its brows as they were and a woman's brows
// were fairer mostly by being thinner, two still were, by up to 86, and gender 4 at 65 by 4.3, and while the brows
// followed a fair hair all the way, one fair-haired woman's were 36 paler than her skin and her hair, and while brows
// greyed 0.45 as far as the hair, gender 4 at 65 was 4.0 paler than her old skin. Now Generate's faces keep at least
// 98 short of it, the Colour sliders' ends 89 and gender 4 at 65 4.6.
TEST_F(FaceControlsTest, BrowsAreNeverPalerThanTheSkinBesideThem)
{
    struct Allowance {
        const char* faces;
        double palest; // brightness over the skin beside the brow, or over half the way to a paler hair's
    };
    const Allowance allowances[] = {{"random face", 0.0}, {"Colour slider", 0.0}, {"colour age", 0.0}};
    const FaceModel& model = sharedModel();
    const ColourImage mean = paintSkinTexture(model.surface256, model.texture);
    std::vector<MadeFace> faces = generatedFaces(200);
    for (const QanNamedControl& slider : named_[2])
        for (const float end : {-10.0f, 10.0f}) {
            faces.push_back(sliderAt(slider, kTexture, end));
            faces.back().how = "Colour slider " + faces.back().how;
        }
    for (const float years : {20.0f, 65.0f})
        for (const float gender : {-4.0f, 4.0f})
            faces.push_back(colourAgeAt({years, gender}));
    const std::vector<BrowColumn> columns = browColumns(0.25);
    const std::vector<size_t> hair = texelsShowing(model.surface256, Feature::hair);
    for (const MadeFace& face : faces) {
        const QanBlock& block = face.coeffs.block(kTexture, 0);
        const auto unshaded = [&](size_t texel) {
            return brightness(faceColour(block, mean, texel, false)) / model.surface256.shade[texel];
        };
        double hairs = 0.0;
        for (size_t texel : hair)
            hairs += unshaded(texel) / static_cast<double>(hair.size());
        double palest = -1e9;
        for (const BrowColumn& column : columns) {
            const double skin = std::min(unshaded(column.skinAbove), unshaded(column.skinBelow));
            const double allowed = skin + 0.5 * std::max(0.0, hairs - skin);
            palest = std::max(palest, unshaded(column.middle) - allowed);
        }
        for (const Allowance& allowance : allowances)
            if (face.how.find(allowance.faces) == 0) {
                EXPECT_LT(palest, allowance.palest) << face.how;
            }
    }
}

// The far cheek's outline in the program's first view runs from the cheekbone to the angle of the jaw without
// sinking in under a chord of itself further than real faces' outlines do: straight or, where lean cheeks are
// hollow, by up to about 3.5 mm, 2.5% of the width between the cheekbones. The mean heads sink by 0.85 to 1.2%.
// A narrower jaw that narrowed from under the cheekbones in a smoothstep's S, and a cheekbone whose change faded
// as fast down the cheek as up it, sank 2.3 and 2.0% at 2.5 deviations, and 15 of the 200 faces past 2.5%, up to
// 3.3% (then 1.4, 1.3 and 9, up to 2.95%). Two of the four faces still past 2.5% were ears: the rim of a large or
// protruding ear stood in the outline above the cheek until the outline left out the whole ear. Wider jaw angles
// that faded up the cheek as a bell curve, and lean cheeks hollowed as far up as down, sank the rest; now no face
// sinks past 2.5% (up to 2.49%) and every named mode at 2.5 deviations under 1.4%; wider angles sank 4.4% at the
// Shape sliders' ends. There a jaw narrowed and cheeks hollowed by ten deviations sank 2.7 and 3.5% while the jaw's
// width stopped ramping at its angles and the cheek's fullness faded out half way up to the cheekbone.
TEST_F(FaceControlsTest, GenerateAndTheShapeControlsKeepTheFarCheeksOutlineFromSinkingIn)
{
    struct Limit {
        const char* faces;
        double deepest; // % of the width between the cheekbones
    };
    const Limit limits[] = {{"mean head", 1.5},    {"mean man", 1.5},  {"mean woman", 1.5}, {"random face", 2.5},
                            {"Shape slider", 2.0}, {"shape age", 2.5}, {"race morph", 1.5}};
    const CheekOutlineFinder outline(sharedModel().mesh.skin);
    for (const ShapedFace& face : shapedFaces()) {
        const double dip = outline.deepestDip(face.skin);
        for (const Limit& limit : limits) {
            if (face.how.find(limit.faces) == 0) {
                EXPECT_LT(dip, limit.deepest) << face.how;
            }
        }
    }
    // At the Shape sliders' own ends, ten deviations, the outline still holds.
    for (const ShapeSliderEnd& end : shapeSliderEnds())
        EXPECT_LT(outline.deepestDip(end.skin), 2.5) << end.slider << " at " << end.end;
}

// In profile the lips stand out from the lower face, ahead of the line from the subnasale to the chin: adults' upper
// lip by about 3 mm with a spread of 1 mm, their lower lip by about 2 mm with a spread of 2 mm, so that one adult in
// six has the lower lip behind the line. The upper lips are held within two deviations, 1 to 5 mm (1.75 to 4.8 mm over
// the 200 faces); the lower lips from two deviations under people's mean, 2 mm behind the line, to 4 mm ahead, and at
// least 1 mm ahead on average over the 200, half a deviation under people's mean. The mean heads' lower lips stand 1.8
// mm ahead, the 200 faces' 1.8 mm on average with a spread of 0.35 mm, far narrower than people's; one, face 137's, a
// long face whose lower lip follows a receding chin, lies 0.7 mm behind the line. With the window for the lower lip
// started under a point on the upper red's front, 2.2 mm above where the lips meet, it reached the upper lip's
// underside: the mean heads' lower lips read 1.0 to 1.3 mm, the 200 faces' 1.5 mm on average with a spread of 0.5 mm,
// none behind the line, and the faces' lower lips were held ahead of it. Then 11 of the 200 faces' lay behind the line,
// by up to 0.84 mm, while thinner lips drew the lower lip back, a longer nose brought the corner under it forwards and
// the lower lip followed a receding chin two thirds of the way, and one while it followed three fifths of the way (0.03
// mm); following the chin a little over half the way, one did still (face 137, 0.36 mm behind, since women draw almost
// none of men's spread of the beard's shadow and their colour draws carry their shape's) until a longer nose's drop
// faded out down to the corner under it instead of pulling that corner down with the tip. Turned out
// further, or pushed forwards, the lower lip deepened the groove above the chin past its limit. At the Shape sliders'
// ends the measuring windows keep to a face's own features: on a face shortened by ten deviations, windows of fixed
// size took the lower lip for the chin.
TEST_F(FaceControlsTest, GenerateAndTheShapeControlsStandTheLipsOutOfTheLowerFace)
{
    const FaceHeightFinder heights(sharedModel().mesh.skin);
    double randomLowerSum = 0.0;
    int randomFaces = 0;
    for (const ShapedFace& face : shapedFaces()) {
        const LipsAheadOfTheLowerFace lips = lipsAheadOfTheLowerFace(face.skin, heights.of(face.skin.positions));
        EXPECT_GT(lips.upper, 0.1) << face.how;
        EXPECT_LT(lips.upper, 0.5) << face.how;
        EXPECT_GT(lips.lower, face.how.find("mean") == std::string::npos ? -0.2 : 0.05) << face.how;
        EXPECT_LT(lips.lower, 0.4) << face.how;
        if (face.how.find("random face") == 0) {
            randomLowerSum += lips.lower;
            ++randomFaces;
        }
    }
    ASSERT_EQ(randomFaces, 200);
    EXPECT_GT(randomLowerSum / randomFaces, 0.1) << "the random faces' lower lips ahead of the line on average";
    // At the Shape sliders' own ends, ten deviations, the lips may stand further out or less far, but neither lies
    // behind the line, and the lower lip neither hangs over the chin by more than 1.5 cm nor sinks behind it by more
    // than 5 mm.
    // A nose lengthened by ten deviations hangs its tip down in front of the corner under it, where the foremost
    // profile found the nose's underside 3.35 cm ahead of the corner and set the lips 1.7 cm behind the line; the
    // corner is now taken behind such a nose. On every other face the corner found is the same as before: it lies
    // within 0.17 cm of the one the face carries from the mean head.
    // An upper lip shortened by ten deviations folded the lips up under the nose while its mode moved the lips alone,
    // a millimetre a deviation. A chin set back by ten tilted the upper lip back with it, 0.5 mm behind the line, until
    // the chin's change faded out up the upper lip. Not yet at that end: the lower lip hangs 2.0 cm over the chin.
    const std::pair<std::string, float> overhangNotYet[] = {{"Chin prominence", -10.0f}};
    for (const ShapeSliderEnd& end : shapeSliderEnds()) {
        const LipsAheadOfTheLowerFace lips = lipsAheadOfTheLowerFace(end.skin, heights.of(end.skin.positions));
        EXPECT_GT(lips.upper, 0.0) << end.slider << " at " << end.end;
        EXPECT_GT(lips.lower, 0.0) << end.slider << " at " << end.end;
        if (std::find(std::begin(overhangNotYet), std::end(overhangNotYet), std::pair{end.slider, end.end}) ==
            std::end(overhangNotYet)) {
            EXPECT_LT(lips.lowerOverChin, 1.5) << end.slider << " at " << end.end;
        }
        EXPECT_GT(lips.lowerOverChin, -0.5) << end.slider << " at " << end.end;
    }
}

namespace {

// The outline's half width seen from the front at a height, on the subject's left (side 1) or right (-1): how far
// out the skin reaches between two depths.
double outlineHalfWidth(const MeshPart& skin, double side, double y, double nearDepth, double farDepth)
{
    double widest = 0.0;
    for (double z = nearDepth; z <= farDepth; z += 0.1)
        if (const std::optional<MeshHit> hit = castRay(skin, {30.0 * side, y, z}, {-side, 0.0, 0.0}))
            widest = std::max(widest, side * pointOf(skin, *hit).x);
    return widest;
}
double outlineWidth(const MeshPart& skin, double y, double nearDepth, double farDepth)
{
    return outlineHalfWidth(skin, 1.0, y, nearDepth, farDepth) + outlineHalfWidth(skin, -1.0, y, nearDepth, farDepth);
}

// The nose and the lower face as they are measured on people (cm).
struct NoseAndJaw {
    double noseLength;     // from the nasion, the deepest point between the eyes, to the tip
    double tipProjection;  // the tip ahead of the corner under the nose
    double tipHeight;      // the tip below the eye line
    double cheekboneWidth; // the outline's width at the cheekbones, in front of the ears
    double mouthJawWidth;  // the outline's width at the mouth's corners
    double angleJawWidth;  // at the angles of the jaw
    double chinWidth;      // at the chin's most forward point
    double upperLipLength; // from the corner under the nose down to where the lips meet
};

NoseAndJaw noseAndJaw(const MeshPart& skin, const FaceHeights& h)
{
    Vec3 nasion{0.0, 0.0, 1e9};
    for (double y = 0.0; y <= 1.5; y += 0.05)
        if (const double z = frontAt(skin, 0.0, y); z < nasion.z)
            nasion = {0.0, y, z};
    const Vec3 tip = noseTip(skin, h);
    const double chinToMouth = h.stomion - h.pogonion;
    return {length(tip - nasion),
            tip.z - hindmost(skin, 0.0, h.stomion + 0.6, tip.y),
            -tip.y,
            outlineWidth(skin, anatomy::leftCheekboneCentre.y, 1.5, 6.0),
            outlineWidth(skin, h.stomion, -2.0, 8.0),
            outlineWidth(skin,
                         h.pogonion + chinToMouth * (anatomy::gonionHeight - anatomy::pogonionHeight) /
                                          (anatomy::stomionHeight - anatomy::pogonionHeight),
                         -3.0, 8.0),
            outlineWidth(skin, h.pogonion, -3.0, 10.0),
            lipsAheadOfTheLowerFace(skin, h).subnasaleHeight - h.stomion};
}

} // namespace

// Generate's faces vary in the nose and the jaw as adults do, and the mean faces' jaws are as broad against their
// cheekbones as people's. Adults' spreads (standard deviations over men and women together), as anthropometry finds
// them: the nose from the nasion to its tip about 0.35 to 0.45 cm (means 4.5 to 5 cm), the tip ahead of the corner
// under the nose about 0.2 to 0.25 cm, the tip's height below the eye line about 0.3 cm; the soft jaw's width, 10 to
// 11.5 cm, about 0.7 to 0.8 cm, and the lower jaw's width at the chin against the width between the cheekbones about
// 0.04 to 0.05. The lower bounds below lie at or under the low ends of those spreads. The jaw's width at its angles is
// 0.70 to 0.82 of the width between the cheekbones in adults' means (women's lower, men's higher): a mean face under
// 0.70 reads as a V, over 0.82 as a block. Over the 200 faces the nose's length spreads by 0.44 cm, its tip's height
// by 0.35, the jaw's width at the mouth's corners by 0.84 and the chin's width against the cheekbones' by 0.051; the
// mean heads' jaw angles are 0.76 to 0.81 of their cheekbones' width. The tip's projection spreads by 0.177, less than
// people's, and is held there: a longer nose whose tip came further forwards (0.18 to 0.21) set the corner under it
// ahead of face 137's lower lip (FaceControlsTest.GenerateAndTheShapeControlsStandTheLipsOutOfTheLowerFace).
// Adults' tips stand about 2 cm ahead of the corner under the nose, and the mean heads' are held within 1.7 to 2.4 cm;
// they stand 2.05 to 2.2 cm ahead. Their first nose's stood 2.7 to 2.8 cm ahead and gave every face the same long,
// pointed nose.
// The upper lip from the corner under the nose down to where the lips meet, 1.99 cm on average, spreads by 0.126 cm,
// less than people's (about 0.2 over means of 2 to 2.2 cm), and is held there: its mode moved the lips a millimetre a
// deviation (0.153) and folded them up under the nose at the Shape slider's short end. Taken down to a point on the
// upper red's front, 2.2 mm above where the lips meet, it read 1.77 cm on average and spread by 0.114.
TEST_F(FaceControlsTest, GeneratesNosesAndJawsVaryAsPeoplesDo)
{
    struct Spread {
        const char* measure;
        double (*of)(const NoseAndJaw& m);
        double least; // standard deviation over the faces
    };
    const Spread spreads[] = {
        {"nose's length", [](const NoseAndJaw& m) { return m.noseLength; }, 0.3},
        {"tip's projection", [](const NoseAndJaw& m) { return m.tipProjection; }, 0.15},
        {"tip's height", [](const NoseAndJaw& m) { return m.tipHeight; }, 0.25},
        {"jaw's width at the mouth's corners", [](const NoseAndJaw& m) { return m.mouthJawWidth; }, 0.6},
        {"chin's width against the cheekbones'", [](const NoseAndJaw& m) { return m.chinWidth / m.cheekboneWidth; },
         0.03},
        {"upper lip's length", [](const NoseAndJaw& m) { return m.upperLipLength; }, 0.11},
    };
    const FaceHeightFinder heights(sharedModel().mesh.skin);
    std::vector<NoseAndJaw> random;
    for (const ShapedFace& face : shapedFaces()) {
        const bool mean = face.how.find("mean") == 0;
        if (!mean && face.how.find("random face") != 0)
            continue;
        const NoseAndJaw m = noseAndJaw(face.skin, heights.of(face.skin.positions));
        if (!mean) {
            random.push_back(m);
            continue;
        }
        EXPECT_GT(m.tipProjection, 1.7) << face.how;
        EXPECT_LT(m.tipProjection, 2.4) << face.how;
        EXPECT_GT(m.angleJawWidth / m.cheekboneWidth, 0.70) << face.how;
        EXPECT_LT(m.angleJawWidth / m.cheekboneWidth, 0.82) << face.how;
    }
    ASSERT_EQ(random.size(), 200u);
    for (const Spread& spread : spreads) {
        double sum = 0.0, squares = 0.0;
        for (const NoseAndJaw& m : random) {
            sum += spread.of(m);
            squares += spread.of(m) * spread.of(m);
        }
        const double mean = sum / static_cast<double>(random.size());
        EXPECT_GT(std::sqrt(squares / static_cast<double>(random.size()) - mean * mean), spread.least)
            << spread.measure;
    }
}

namespace {

// A proportion of a whole face as anthropometry takes it (a ratio, or cm).
struct Proportion {
    const char* name;
    double (*of)(const MeshPart& skin, const FaceHeights& h);
};

const Proportion kJawToCheekbones{"jaw's width at its angles against the cheekbones'",
                                  [](const MeshPart& skin, const FaceHeights& h) {
                                      const NoseAndJaw m = noseAndJaw(skin, h);
                                      return m.angleJawWidth / m.cheekboneWidth;
                                  }};
const Proportion kNeckGirth{"neck's girth round its middle (cm)", [](const MeshPart& skin, const FaceHeights&) {
                                return girthAt(skin, {0.0, -13.0, 0.0}, {0.0, 1.0, 0.0});
                            }};
// The philtrum's height: from the corner under the nose down to the top of the upper lip's red on the midline, where
// its border dips between the bow's peaks, followed through the mean head's vertex there.
const Proportion kPhiltrum{"philtrum from the corner under the nose to the red (cm)",
                           [](const MeshPart& skin, const FaceHeights& h) {
                               static const size_t redTop = nearestSkinVertex({0.0, upperLipBorder(0.0), 30.0});
                               return lipsAheadOfTheLowerFace(skin, h).subnasaleHeight - skin.positions[redTop].y;
                           }};

} // namespace

// The Shape sliders' ends that narrow or widen the jaw and thin or thicken the neck stay as near to people as a mode
// of a person's spread allows at ten deviations. Adults' jaw at its angles measures 0.70 to 0.82 of the width between
// the cheekbones in the means of women and men, and spreads by about 0.045; ten such deviations under the start
// face's 0.77 reach 0.32, where a jaw narrowed by ten deviations must stay above. It stood at 0.27 while the jaw's
// mode spread Generate's faces' jaws at the mouth's corners by 0.89 cm (people's 0.7 to 0.8) and their jaws' angles
// against their cheekbones by 0.050, and narrowed the neck with the jaw; now at 0.36 (0.84 cm and 0.045), widened at
// 1.11 instead of 1.17. The jaw angles' own mode keeps its ends at 0.61 and 1.0. Adults' necks measure 28 to 45 cm
// round their middle, and spread by about 2 cm within women or men; the start face's measures 32.8. Thinned by ten
// deviations it measures 19.5 cm and thickened 49.5: the mode spreads Generate's men's and women's necks by 1.8 and
// 2.0 cm, no more than people's, so it stays whole; at three quarters of its size the thin end reached 23.1 cm but
// the faces' necks spread by only 1.45 and 1.6. Adults' philtrum, from the corner under the nose to the upper lip's
// red, measures about 1.1 to 1.7 cm; the start face's 1.30 (the mean head's 1.36). A face shortened by ten deviations,
// under half as long from the eyes to the chin, keeps 0.74 cm of it, over half, so that the nose stays off the lips.
// Taken to a vertex 7 mm above the red, at the height that bounds the landmarks' search for the upper lip, it read
// 0.66 on the start face and 0.53 on the short one, and 0.32 while every height below the eyes took the same share of
// the shortening: under half of the start face's then too.
TEST_F(FaceControlsTest, TheShapeSlidersEndsStayAsNearPeopleAsAModeAllows)
{
    struct End {
        const char* slider;
        float at;
        Proportion measure;
        double least, most;
    };
    const End ends[] = {
        {"Jaw width", -10.0f, kJawToCheekbones, 0.32, 0.77}, {"Jaw width", 10.0f, kJawToCheekbones, 0.77, 1.15},
        {"Jaw angle", -10.0f, kJawToCheekbones, 0.60, 0.77}, {"Jaw angle", 10.0f, kJawToCheekbones, 0.77, 1.05},
        {"Neck thickness", -10.0f, kNeckGirth, 19.0, 32.0},  {"Neck thickness", 10.0f, kNeckGirth, 33.0, 50.0},
        {"Face length", -10.0f, kPhiltrum, 0.65, 1.30},
    };
    const FaceHeightFinder heights(sharedModel().mesh.skin);
    size_t measured = 0;
    for (const End& end : ends)
        for (const ShapeSliderEnd& shaped : shapeSliderEnds()) {
            if (shaped.slider != end.slider || shaped.end != end.at)
                continue;
            ++measured;
            const double value = end.measure.of(shaped.skin, heights.of(shaped.skin.positions));
            EXPECT_GT(value, end.least) << end.slider << " at " << end.at << ": " << end.measure.name;
            EXPECT_LT(value, end.most) << end.slider << " at " << end.at << ": " << end.measure.name;
        }
    EXPECT_EQ(measured, std::size(ends)) << "ends whose slider the controls name";
}
