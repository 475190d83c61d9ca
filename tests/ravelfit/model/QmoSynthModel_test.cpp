#include "ravelfit/model/QmoSynthModel.h"

#include "../core/CheckIds.h"
#include "SamFixtures.h"
#include "ravelfit/core/maths/MvTransform.h"
#include "ravelfit/core/image/QimCoord.h"
#include "ravelfit/core/image/QimSynthKernels.h"
#include "ravelfit/model/QanSurfTopology.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using PixelB = QimRgbaT<unsigned char>;
using PixelF = QimRgbaT<float>;
using ImageB = QimImgT<PixelB>;
using ImageF = QimImgT<PixelF>;

// A 512 x 512 opaque work image of one colour with the 31 landmark points at (0, 0).
QimMarkedImgC workImage(PixelB colour = PixelB(90, 120, 150, 255))
{
    QimMarkedImgC image;
    image.image = ImageB(512, 512, colour);
    image.points.assign(MvBootPoints::count, MvVec2f(0, 0));
    return image;
}

MvBootPoints landmarkSet(std::int32_t viewType, std::initializer_list<unsigned> valid = {mvlm::NOSE_TIP})
{
    MvBootPoints set;
    for (unsigned j : valid)
        set.assign(j, MvUserPoint{0, 0});
    set.setViewType(viewType);
    return set;
}

class QmoSynthModelTest : public SquareSamTest {
protected:
    // One record per view type, each with the given valid landmarks, and a model set up on them.
    void setUpFit(const std::vector<std::int32_t>& viewTypes, std::initializer_list<unsigned> valid = {mvlm::NOSE_TIP})
    {
        images_.resize(viewTypes.size());
        for (std::size_t i = 0; i < viewTypes.size(); ++i)
            QmoSynthModelC::addImage(images_[i], workImage(), landmarkSet(viewTypes[i], valid), sam_);
        ASSERT_TRUE(model_.initForFit(sam_, images_));
    }

    // Where the model's surface point s lies in work-image pixels of photograph i.
    MvVec2f projectedPixel(std::uint32_t s, unsigned i = 0)
    {
        const MvVec3f q = mvTransformHomogeneous(model_.transform(i),
                                                 sam_.surface().surfacePointPosition(s, sam_.surface().vertices()));
        return MvVec2f((q.m[0] + 1.0f) * 256.0f - 0.5f, (1.0f - q.m[1]) * 256.0f - 0.5f);
    }

    std::vector<QmoSynthImageC> images_;
    QmoSynthModelC model_;
};

} // namespace

TEST_F(QmoSynthModelTest, ParameterListsGrowWithPhotographsAndTheirLights)
{
    // The fixture has 2 + 1 shape and 2 + 1 texture modes; extra sets of 5, 1 and 2 modes.
    struct Case {
        std::vector<std::int32_t> viewTypes;
        unsigned bootCount, imageCount;
    };
    const Case cases[] = {
        {{mvview::frontal11}, 1 + 6 + 3, 3 + 18 + 6 + 5 + 1},
        {{mvview::frontal11, mvview::profileLeft9}, 1 + 12 + 3, 3 + 36 + 6 + 5 + 1 + 2},
        {{mvview::frontal5, mvview::profileRight6, mvview::profileLeft6}, 1 + 18 + 3, 3 + 54 + 6 + 5 + 1 + 2 + 2},
        {{mvview::frontal11, mvview::threeQuarterLeft, mvview::frontal14, mvview::profileRight9},
         1 + 24 + 3,
         3 + 18 + 22 + 22 + 18 + 6 + 5 + 1 + 2 + 1 + 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viewTypes.size());
        setUpFit(c.viewTypes);
        EXPECT_EQ(model_.bootFitCount(), c.bootCount);
        EXPECT_EQ(model_.imageFitCount(), c.imageCount);
        EXPECT_EQ(model_.bootFitValues().mag2(), 0.0);
        EXPECT_EQ(model_.imageFitValues().mag2(), 0.0);
    }
    // The last case: photograph 1 is a three-quarter view with two lights, profile detail modes
    // and its pan recentred on a sixth of a turn.
    EXPECT_EQ(model_.lighting(1).lightCount, 2u);
    EXPECT_EQ(model_.imageSetKind(1), 2);
    EXPECT_EQ(model_.imageSetKind(2), 1);
    EXPECT_EQ(model_.cameraExt(1).pan.value(), double(1.0471975803375244f));
    EXPECT_EQ(model_.cameraExt(1).pan.normValue(), 0.0);
    EXPECT_EQ(model_.cameraInt().lnFov.value(), std::log(12.0 / 53.0));
}

TEST_F(QmoSynthModelTest, ImageFitNamesAreQualifiedOnceHoweverOftenTheListIsBuilt)
{
    setUpFit({mvview::frontal11, mvview::frontal11});
    for (int build = 0; build < 2; ++build) {
        const std::vector<QmoPriorParamC*> list = model_.imageFitParams();
        EXPECT_EQ(list[0]->name(), "P1_CamIntLnFov");
        EXPECT_EQ(list[2]->name(), "P1_CamIntPPointY");
        EXPECT_EQ(list[3]->name(), "P2_00_CamExtPan");
        EXPECT_EQ(list[3 + 14 + 4]->name(), "P2_01_CamExtPan");
        EXPECT_EQ(list[3 + 14 + 4 - 1]->name(), "P2_00_ImageLnGammaPost");
        EXPECT_EQ(list[3 + 2 * 18]->name(), "");
    }
    // The landmark fit's list names the same parameters without prefixes of its own.
    EXPECT_EQ(model_.bootFitParams()[1]->name(), "P2_00_CamExtPan");
}

TEST_F(QmoSynthModelTest, EveryImageFitParameterHasTheKindOfWhatItChanges)
{
    // A frontal view with one light and a three-quarter view with two: the intrinsics and each
    // photograph's six extrinsics move the projection, its lights and response only colours;
    // then the 3 shape modes, and the 3 texture modes with extra set 0 (5) and each
    // photograph's own detail (1 and 2).
    setUpFit({mvview::frontal11, mvview::threeQuarterLeft});
    using K = QmoParamKind;
    const std::vector<std::pair<K, unsigned>> runs = {{K::camera, 3 + 6}, {K::light, 12}, {K::camera, 6},
                                                      {K::light, 16},     {K::shape, 3},  {K::texture, 3 + 5 + 1 + 2}};
    std::vector<K> expected;
    for (const auto& [kind, count] : runs)
        expected.insert(expected.end(), count, kind);
    const std::vector<K> kinds = model_.imageFitKinds();
    ASSERT_EQ(kinds.size(), model_.imageFitCount());
    EXPECT_TRUE(kinds == expected);
}

TEST_F(QmoSynthModelTest, SetUpRefusesFivePhotographsAndUnknownViews)
{
    images_.resize(5);
    for (QmoSynthImageC& record : images_)
        QmoSynthModelC::addImage(record, workImage(), landmarkSet(mvview::frontal11), sam_);
    expectAssertion([&] { model_.initForFit(sam_, images_); }, mvid::synthImageCount);

    images_.resize(1);
    QmoSynthModelC::addImage(images_[0], workImage(), landmarkSet(mvview::unset), sam_);
    expectAssertion([&] { model_.initForFit(sam_, images_); }, mvid::synthViewType);

    QimMarkedImgC small = workImage();
    small.image = ImageB(256, 512, PixelB(0, 0, 0, 255));
    expectAssertion([&] { QmoSynthModelC::addImage(images_[0], small, landmarkSet(mvview::frontal11), sam_); },
                    mvid::synthWorkImageSide);

    QimMarkedImgC fewPoints = workImage();
    fewPoints.points.resize(11);
    expectInternalError([&] { QmoSynthModelC::addImage(images_[0], fewPoints, landmarkSet(mvview::frontal11), sam_); },
                        mvid::synthLandmarkPoints);

    // A landmark the mesh has no surface point for fails while the photograph is added.
    try {
        QmoSynthModelC::addImage(images_[0], workImage(), landmarkSet(mvview::frontal11, {mvlm::CHIN_LOWER}), sam_);
        ADD_FAILURE() << "expected a missing landmark";
    } catch (const MvException& e) {
        EXPECT_EQ(e.text(), "Fit model has no surface point for landmark : CHIN_LOWER");
    }
}

TEST_F(QmoSynthModelTest, StatesOfTheWrongLengthChangeNothing)
{
    setUpFit({mvview::frontal11});
    MvMatrixV<double> longer(model_.bootFitCount() + 1, 1, 1.0);
    expectInternalError([&] { model_.setBootFitValues(longer); }, mvid::synthBootStateRows);
    MvMatrixV<double> shorter(model_.imageFitCount() - 1, 1, 1.0);
    expectInternalError([&] { model_.setImageFitValues(shorter); }, mvid::synthImageStateRows);
    EXPECT_EQ(model_.imageFitValues().mag2(), 0.0);

    // A state of the right length moves each parameter by its prior deviation.
    model_.setBootFitValues(MvMatrixV<double>(model_.bootFitCount(), 1, 1.0));
    EXPECT_DOUBLE_EQ(model_.cameraExt(0).transZ.value(), 53.0 + 7.95);
    EXPECT_EQ(model_.coefficients(QmoSynthModelC::shape, QmoSynthModelC::asymmetric)(0, 0), 1.0f);
    EXPECT_EQ(model_.coefficients(QmoSynthModelC::texture, QmoSynthModelC::symmetric)(0, 0), 0.0f);
}

TEST_F(QmoSynthModelTest, CopiesWriteTheirOwnCoefficients)
{
    setUpFit({mvview::frontal11});
    QmoSynthModelC copy(model_);
    QmoSynthModelC assigned;
    assigned = model_;
    const unsigned n = model_.imageFitCount();
    for (std::uint32_t k = 0; k < n; ++k) {
        MvMatrixV<double> state(n, 1, 0.0);
        state[k] = 1.0;
        copy.setImageFitValues(state);
        assigned.setImageFitValues(state * 2.0);
        ASSERT_EQ(model_.imageFitValues().mag2(), 0.0) << "parameter " << k;
        ASSERT_NEAR(copy.imageFitValues()[k], 1.0, 1e-12) << "parameter " << k;
        ASSERT_NEAR(assigned.imageFitValues()[k], 2.0, 1e-12) << "parameter " << k;
    }
    // And the original's own list still writes the original.
    model_.setBootFitValues(MvMatrixV<double>(model_.bootFitCount(), 1, 0.5));
    EXPECT_EQ(model_.coefficients(QmoSynthModelC::shape, QmoSynthModelC::symmetric)(1, 0), 0.5f);
    EXPECT_EQ(copy.coefficients(QmoSynthModelC::shape, QmoSynthModelC::symmetric)(1, 0), 0.0f);
}

TEST_F(QmoSynthModelTest, LandmarkTermCountsSquaredDistancesToTheNearestModelPoint)
{
    setUpFit({mvview::frontal11, mvview::frontal11}, {mvlm::NOSE_TIP, mvlm::MOUTH_LEFT});
    // Photograph 1 has no valid landmark.
    images_[1].landmarks = MvBootPoints();
    images_[1].landmarks.setViewType(mvview::frontal11);

    // NOSE_TIP on its point; MOUTH_LEFT halfway along the segment between its two points.
    const MvVec2f a = projectedPixel(1), b = projectedPixel(2);
    images_[0].landmarkPoints[mvlm::NOSE_TIP] = projectedPixel(0);
    images_[0].landmarkPoints[mvlm::MOUTH_LEFT] = (a + b) * 0.5f;
    QmoLandmarkMatches matches;
    EXPECT_NEAR(model_.landmarkTerm(matches), 0.0, 1e-6);
    ASSERT_EQ(matches.size(), 2u);
    ASSERT_EQ(matches[0].size(), 2u);
    EXPECT_TRUE(matches[1].empty());

    // 3 pixels of 512 are 3/256 of the normalised range: 0.5.
    images_[0].landmarkPoints[mvlm::NOSE_TIP].m[0] += 3.0f;
    EXPECT_NEAR(model_.landmarkTerm(matches), 0.5, 1e-4);
    const MvVec2f noseNorm = qimPixelToNorm(images_[0].workImage, projectedPixel(0).m[0], projectedPixel(0).m[1]);
    EXPECT_NEAR(matches[0][0].m[0], noseNorm.m[0], 1e-6);

    // The merit adds the prior of the landmark fit's parameters: 1 in every z-score, half each.
    double landmark = 0;
    const MvMatrixV<double> ones(model_.bootFitCount(), 1, 1.0);
    model_.setBootFitValues(ones);
    const double merit = model_.projectLandmarks(matches, landmark);
    EXPECT_DOUBLE_EQ(merit - landmark, 0.5 * model_.bootFitCount());
}

TEST_F(QmoSynthModelTest, ImageMeritAddsTheSquaredDifferenceToTheTargetOverTwiceTheNoise)
{
    setUpFit({mvview::frontal11, mvview::frontal11});
    QmoLandmarkMatches matches;
    std::vector<ImageF> rendered;
    double mse = -1;

    // With the face moved out of the picture the composite is the photograph, blurred like the
    // target: a perfect match.
    model_.cameraExt(0).transX.setValue(60);
    model_.cameraExt(1).transX.setValue(60);
    const double prior = 0.5 * model_.imageFitValues().mag2();
    double merit = model_.render(matches, rendered, 3, mse, 20000);
    EXPECT_EQ(mse, 0.0);
    EXPECT_NEAR(merit, prior + model_.landmarkTerm(matches), 1e-9);

    // In the picture the face differs from the photograph; two photographs sum their means.
    model_.cameraExt(0).transX.setValue(0);
    model_.cameraExt(1).transX.setValue(0.5);
    merit = model_.render(matches, rendered, 3, mse, 20000);
    ASSERT_EQ(rendered.size(), 2u);
    EXPECT_EQ(rendered[0].width(), 64u);
    const double ssd0 = qimSsdRgb(rendered[0], images_[0].targetLevels[3]);
    const double ssd1 = qimSsdRgb(rendered[1], images_[1].targetLevels[3]);
    EXPECT_GT(ssd0, 0.0);
    EXPECT_NE(ssd0, ssd1);
    EXPECT_DOUBLE_EQ(mse, ssd0 / 4096 + ssd1 / 4096);
    const double landmark = model_.landmarkTerm(matches);
    EXPECT_NEAR(merit, (landmark + 0.5 * model_.imageFitValues().mag2()) + (ssd0 + ssd1) / 40000, 1e-9 * merit);

    expectInternalError([&] { model_.render(matches, rendered, 4, mse, 20000); }, mvid::synthRenderLevel);
}

TEST_F(QmoSynthModelTest, ReconstructionWritesFullyCoveredLitTexelsWithTheirTrustAsAlpha)
{
    setUpFit({mvview::frontal11});
    const PixelB unwritten(1, 2, 3, 4);
    const std::vector<MvVec3f>& vertices = sam_.surface().vertices();
    const TexCache texCache = mvUvTriangleGrid(sam_.surface());
    const MvMat4f transform = model_.transform(0);
    const ImgCache imgCache = qanImgCache(sam_.surface(), vertices, transform);
    const ImageF facing(64, 64, PixelF(255, 255, 255, 255));
    const QimImgT<unsigned char> columns(8, 8, 255);

    struct Case {
        PixelB photo;
        float shading[3];
        PixelB texel; // alpha, and the red channel where it is predictable
    };
    const Case cases[] = {
        {PixelB(100, 100, 100, 253), {128, 128, 128}, unwritten},
        {PixelB(254, 254, 254, 254), {128, 128, 128}, PixelB(254, 254, 254, 254)},
        {PixelB(255, 255, 255, 255), {128, 128, 128}, PixelB(26, 26, 26, 26)}, // clipped: a tenth
        {PixelB(200, 200, 200, 255), {0, 128, 128}, PixelB(0, 0, 0, 0)},       // no light
        {PixelB(255, 200, 200, 255), {64, 128, 128}, PixelB(13, 9, 9, 13)},    // clipped, half lit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.photo.a));
        const std::vector<ImageB> photos{ImageB(512, 512, c.photo)};
        const ImageF shading(64, 64, PixelF(c.shading[0], c.shading[1], c.shading[2], 255));
        std::vector<ImageB> outputs{ImageB(8, 8, unwritten)};
        model_.reconstructTexture(outputs, vertices, columns, texCache, imgCache, photos,
                                  {&facing, &shading, 0, transform, 2, 5});
        for (unsigned y = 0; y < 8; ++y)
            for (unsigned x = 0; x < 8; ++x) {
                const PixelB& t = outputs[0].at(x, y);
                if (y < 2 || y >= 5) {
                    EXPECT_EQ(t, unwritten) << x << ", " << y;
                } else if (x != y) { // texels on the diagonal lie on the edge of both triangles
                    EXPECT_EQ(int(t.a), int(c.texel.a)) << x << ", " << y;
                    EXPECT_EQ(int(t.r), int(c.texel.r)) << x << ", " << y;
                }
            }
    }
}
