// The chroma key of the set-up on a row of generated pixels; the load's own checks on a small
// written model.

#include "../model/SamFixtures.h"
#include "FitPhotographs.h"
#include "ravelfit/api/QmoFitState.h"
#include "ravelfit/core/graph/MvThreadPool.h"
#include "ravelfit/core/diagnostics/MvException.h"
#include "ravelfit/core/files/MvSaveBmp.h"
#include "ravelfit/core/image/QimSample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

TEST(QmoChromaKeyAlpha, GreenBecomesTransparentBlackPureBlackKeepsItsAlpha)
{
    using P = QimRgbaT<unsigned char>;
    const struct {
        P in, out;
    } cases[] = {
        {P(0, 255, 0, 255), P(0, 0, 0, 0)},   {P(0, 255, 0, 7), P(0, 0, 0, 0)},
        {P(0, 0, 0, 0), P(0, 0, 0, 0)},       {P(0, 0, 0, 255), P(0, 0, 0, 255)},
        {P(0, 0, 0, 9), P(0, 0, 0, 9)},       {P(1, 255, 0, 0), P(1, 255, 0, 255)},
        {P(0, 254, 0, 3), P(0, 254, 0, 255)}, {P(10, 20, 30, 0), P(10, 20, 30, 255)},
    };
    QimImgT<P> image(std::size(cases), 1);
    for (unsigned i = 0; i < std::size(cases); ++i)
        image.at(i, 0) = cases[i].in;
    qmoChromaKeyAlpha(image);
    for (unsigned i = 0; i < std::size(cases); ++i)
        for (unsigned c = 0; c < 4; ++c)
            EXPECT_EQ(image.at(i, 0)[c], cases[i].out[c]) << "case " << i << " channel " << c;
}

// The result record holds 50 symmetric and 30 asymmetric shape coefficients and 50 texture
// coefficients: a model with more is refused at load, and the fade and mask must open.
TEST(QmoLoadFitModel, RefusesMoreModesThanTheResultHoldsAndMissingFadeOrMask)
{
    SamFiles files;
    files.write();
    QimImgT<QimRgbaT<unsigned char>> grey(64, 64, QimRgbaT<unsigned char>(200, 200, 200, 255));
    ASSERT_TRUE(mvSaveBmp("fade.bmp", grey));
    ASSERT_TRUE(mvSaveBmp("mask.bmp", grey));
    const auto load = [](QmoFitStateC& state, const char* fade) {
        return qmoLoadFitModel(state, "qd.tri", "qd.bmp", "qd.egm", "qd.egt", "qdH.egt", "qdF.egt", "qdP.egt", fade,
                               "mask.bmp");
    };
    QmoFitStateC state;
    EXPECT_TRUE(load(state, "fade.bmp"));
    EXPECT_EQ(state.fade.width(), 64u);
    EXPECT_FALSE(load(state, "missing.bmp"));

    while (files.egm.asymmetric.size() <= QmoFitStateC::maxShapeModes[1])
        files.egm.asymmetric.push_back(files.egm.asymmetric[0]);
    files.write("qd.egm");
    QmoFitStateC tooLarge;
    EXPECT_THROW(load(tooLarge, "fade.bmp"), MvException);
    EXPECT_FALSE(tooLarge.sam.isLoaded());
}

namespace {

// Eleven frontal user points whose box is (x0, y0)-(x0 + w, y0 + h): eye centres on the top
// edge, cheekbones on the sides, the lowest chin point on the bottom edge.
std::vector<MvUserPoint> frontalPointsInBox(int x0, int y0, int w, int h)
{
    const float layout[11][2] = {{0.3f, 0.0f},   {0.7f, 0.0f},   {0.0f, 0.3f},  {1.0f, 0.3f},
                                 {0.4f, 0.45f},  {0.6f, 0.45f},  {0.05f, 0.7f}, {0.95f, 0.7f},
                                 {0.35f, 0.72f}, {0.65f, 0.72f}, {0.5f, 1.0f}};
    std::vector<MvUserPoint> points;
    for (const auto& p : layout)
        points.push_back(MvUserPoint{x0 + int(std::lround(p[0] * w)), y0 + int(std::lround(p[1] * h))});
    return points;
}

MvppImage recordOf(const std::vector<QimRgbaT<unsigned char>>& pixels, std::int32_t width, std::int32_t stride,
                   const std::vector<MvUserPoint>& points)
{
    MvppImage record{};
    record.width = width;
    record.rowStride = stride;
    record.height = std::int32_t(pixels.size()) / stride;
    record.pixels = &pixels[0].r;
    record.pointCount = std::int32_t(points.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
        record.pointX[k] = points[k].x;
        record.pointY[k] = points[k].y;
    }
    return record;
}

class QmoSetupFitImages : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        mvout.logToConsole(false);
        state_ = new QmoFitStateC;
        ASSERT_TRUE(loadGeneratedFitModel(*state_));
    }
    static void TearDownTestSuite() { delete state_; }

    static QmoFitStateC* state_;
};
QmoFitStateC* QmoSetupFitImages::state_ = nullptr;

} // namespace

// The work image and the crop cover the square about the landmarks' box: one scale in x and y,
// the box's centre in the middle, the crop's side the square's side to the next power of two.
TEST_F(QmoSetupFitImages, WorkImageAndCropCoverTheSquareAboutTheLandmarksBox)
{
    // Wide and high enough that every box's points lie on the photograph.
    const std::int32_t width = 3008, height = 912;
    const std::vector<QimRgbaT<unsigned char>> pixels(std::size_t(width) * height,
                                                      QimRgbaT<unsigned char>(90, 80, 70, 255));
    const struct {
        int w, h;
        unsigned crop;
    } cases[] = {
        {300, 200, 512}, {100, 60, 256},    {200, 100, 256}, {256, 128, 256},
        {257, 100, 512}, {3000, 900, 2048}, {100, 200, 256}, {200, 300, 512}, // taller than wide: the height decides
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        const MvppImage record = recordOf(pixels, width, width, frontalPointsInBox(5, 7, c.w, c.h));
        ASSERT_TRUE(qmoSetupFitImages(*state_, 1, &record));
        EXPECT_EQ(state_->photos[0].width(), c.crop);
        EXPECT_EQ(state_->photos[0].height(), c.crop);

        const std::vector<MvVec2f>& p = state_->images[0].landmarkPoints;
        const float scale = 512.0f / float(std::max(c.w, c.h));
        EXPECT_NEAR(p[mvlm::CHEEKBONE_LEFT][0] - p[mvlm::CHEEKBONE_RIGHT][0], c.w * scale, 1e-3f);
        EXPECT_NEAR(p[mvlm::CHIN_LOWER][1] - p[mvlm::EYE_LEFT_CENTRE][1], c.h * scale, 1e-3f);
        EXPECT_NEAR(0.5f * (p[mvlm::CHEEKBONE_LEFT][0] + p[mvlm::CHEEKBONE_RIGHT][0]), 255.5f, 1e-3f);
        EXPECT_NEAR(0.5f * (p[mvlm::CHIN_LOWER][1] + p[mvlm::EYE_LEFT_CENTRE][1]), 255.5f, 1e-3f);
    }
}

TEST_F(QmoSetupFitImages, RefusesFlatBoxesAndNamesThePhotographWithABadPointCount)
{
    const std::vector<QimRgbaT<unsigned char>> pixels(48 * 48, QimRgbaT<unsigned char>(90, 80, 70, 255));
    for (const auto& box : {std::pair{0, 40}, std::pair{40, 0}}) {
        const MvppImage flat = recordOf(pixels, 48, 48, frontalPointsInBox(5, 7, box.first, box.second));
        EXPECT_THROW(qmoSetupFitImages(*state_, 1, &flat), MvException) << box.first << " x " << box.second;
    }

    std::vector<MvUserPoint> seven = frontalPointsInBox(5, 7, 40, 40);
    seven.resize(7);
    const MvppImage records[2] = {recordOf(pixels, 48, 48, frontalPointsInBox(5, 7, 40, 40)),
                                  recordOf(pixels, 48, 48, seven)};
    try {
        qmoSetupFitImages(*state_, 2, records);
        ADD_FAILURE() << "seven points were taken";
    } catch (const MvException& e) {
        EXPECT_NE(e.text().find("in image : 1"), std::string::npos) << e.text();
    }
    EXPECT_EQ(state_->images.size(), 1u) << "the first photograph's record stays";
}

// Pixels past the width of a row are not the photograph's: none of them reaches the crop.
TEST_F(QmoSetupFitImages, RowStrideBeyondTheWidthSkipsTheRowsTail)
{
    const QimRgbaT<unsigned char> face(20, 40, 200, 255), tail(250, 0, 0, 255);
    std::vector<QimRgbaT<unsigned char>> pixels;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            pixels.push_back(x < 10 ? face : tail);
    const MvppImage record = recordOf(pixels, 10, 16, frontalPointsInBox(0, 0, 9, 9));
    ASSERT_TRUE(qmoSetupFitImages(*state_, 1, &record));
    for (const QimRgbaT<unsigned char>& p : state_->photos[0])
        ASSERT_TRUE(p.a == 0 || (p.r == face.r && p.b == face.b)) << int(p.r) << " " << int(p.a);
}

namespace {

// Sum of squared colour differences between a render and the work image over the pixels that
// both cover fully.
double opaqueSsd(const QimImgT<QimRgbaT<float>>& render, const QimImgT<QimRgbaT<unsigned char>>& work)
{
    double sum = 0.0;
    for (unsigned y = 0; y < work.height(); ++y)
        for (unsigned x = 0; x < work.width(); ++x) {
            const QimRgbaT<float>& r = render.at(x, y);
            const QimRgbaT<unsigned char>& w = work.at(x, y);
            if (r.a < 255.0f || w.a < 255)
                continue;
            for (unsigned c = 0; c < 3; ++c)
                sum += double(r[c] - w[c]) * (r[c] - w[c]);
        }
    return sum;
}

// Trust (alpha) of a texel lit nearly fully.
constexpr unsigned char kNearlyFullTrust = 230;

// Sums of squared differences between reconstructions, whose colour is premultiplied by their trust in
// alpha, and the texture they should recover, sampled at the same texture coordinates, over the texels
// lit nearly fully in every one of them. Where the light falls off, as under the jaw, unshading divides a
// resampled colour by a steeply changing shading, so the error leans with the light, not with the pixel
// grid; and a texel that came and went with a shift would count on one side of the least only.
std::vector<double> reconstructionSsds(const std::vector<QimImgT<QimRgbaT<unsigned char>>>& reconstructions,
                                       const QimImgT<QimRgbaT<float>>& texture)
{
    const unsigned W = reconstructions[0].width(), H = reconstructions[0].height();
    std::vector<double> sums(reconstructions.size(), 0.0);
    for (unsigned y = 0; y < H; ++y)
        for (unsigned x = 0; x < W; ++x) {
            if (std::any_of(reconstructions.begin(), reconstructions.end(),
                            [x, y](const auto& r) { return r.at(x, y).a < kNearlyFullTrust; }))
                continue;
            const float u = (float(x) + 0.5f) / float(W), v = 1.0f - (float(y) + 0.5f) / float(H);
            const QimRgbaT<float> t = qimSampleNormF(texture, 2.0f * u - 1.0f, 2.0f * v - 1.0f);
            for (size_t k = 0; k < reconstructions.size(); ++k) {
                const QimRgbaT<unsigned char>& r = reconstructions[k].at(x, y);
                for (unsigned c = 0; c < 3; ++c) {
                    const double d = r[c] - t[c] * r.a / 255.0;
                    sums[k] += d * d;
                }
            }
        }
    return sums;
}

// Where the parabola through sums of squared differences measured at -1, 0 and +1 has its
// least, in the units of the offsets.
double leastAt(double minus, double centre, double plus)
{
    return 0.5 * (minus - plus) / (minus + plus - 2.0 * centre);
}

} // namespace

// A pixel coordinate names the pixel's centre throughout: user point X is the centre of pixel X,
// the work image and the crop put the square's corner points half a pixel inside their corners,
// the renderer and the reconstruction sample at (i + 0.5) / side. So the photographed face,
// rendered through the camera that frames the set-up's square, meets the work image best at no
// shift, and so does its texture reconstructed from the crop; half a pixel off anywhere would
// move either least by half a pixel.
TEST_F(QmoSetupFitImages, WorkImageRendererAndReconstructionShareThePixelCentres)
{
    const Mv3LkSam& sam = state_->sam;
    const MvMatrixV<float> mean(std::uint32_t(sam.geometryModes(0).size()), 1);
    const FitPhotograph photo = renderPhotograph(sam, mean, 0.0f, 0, 1);
    const MvppImage record = photo.record();
    ASSERT_TRUE(qmoSetupFitImages(*state_, 1, &record));
    QmoSynthModelC model;
    model.initForFit(sam, state_->images);

    // The photograph's camera with the square about the user points as its whole image.
    int x0 = photo.points[0].x, x1 = x0, y0 = photo.points[0].y, y1 = y0;
    for (const MvUserPoint& p : photo.points)
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    const double cx = 0.5 * (x0 + x1), cy = 0.5 * (y0 + y1), side = std::max(x1 - x0, y1 - y0);
    QmoCameraIntC& camera = model.cameraInt();
    camera.lnFov.setValue(camera.lnFov.value() + std::log(photographFieldOfView * side / photo.side));
    // Shifted by (dx, dy) pixels of a 512 image.
    const auto frame = [&](double dx, double dy) {
        camera.principalPointX.setValue(((photo.side - 1) * 0.5 - cx) / side + dx / 512.0);
        camera.principalPointY.setValue(((photo.side - 1) * 0.5 - cy) / side + dy / 512.0);
    };

    const auto renderError = [&](double dx, double dy) {
        frame(dx, dy);
        return opaqueSsd(renderFace(sam, model, mean), state_->images[0].workImage);
    };
    const double rendered = renderError(0, 0);
    EXPECT_NEAR(leastAt(renderError(-0.5, 0), rendered, renderError(0.5, 0)) * 0.5, 0.0, 0.15) << "render, x";
    EXPECT_NEAR(leastAt(renderError(0, -0.5), rendered, renderError(0, 0.5)) * 0.5, 0.0, 0.15) << "render, y";

    Mv3FloatPlanes base;
    const Mv3CoefficientPair noTexture = {model.coefficients(QmoSynthModelC::texture, QmoSynthModelC::symmetric),
                                          model.coefficients(QmoSynthModelC::texture, QmoSynthModelC::asymmetric)};
    sam.synthTexture(noTexture, base);
    Mv3FixedPlanes none;
    sam.extraTextureDelta(0, model.extraCoefficients(), none);
    QimImgT<QimRgbaT<float>> texture;
    sam.renderTexture(base, none, texture);
    const unsigned crop = state_->photos[0].width();
    const QimImgT<unsigned char> everywhere(crop, crop, 255);
    // Half a pixel of the crop, in pixels of a 512 image.
    const double half = 0.5 * 512.0 / crop;
    MvThreadPool pool;
    const auto reconstruction = [&](double dx, double dy) {
        frame(dx * half, dy * half);
        return model.reconstructTextures(state_->photos, everywhere, pool)[0];
    };
    const auto centre = reconstruction(0, 0);
    const std::vector<double> alongX =
        reconstructionSsds({reconstruction(-1, 0), centre, reconstruction(1, 0)}, texture);
    const std::vector<double> alongY =
        reconstructionSsds({reconstruction(0, -1), centre, reconstruction(0, 1)}, texture);
    EXPECT_NEAR(leastAt(alongX[0], alongX[1], alongX[2]) * 0.5, 0.0, 0.15) << "reconstruction, x";
    EXPECT_NEAR(leastAt(alongY[0], alongY[1], alongY[2]) * 0.5, 0.0, 0.15) << "reconstruction, y";
}
