// The seven exports through Ravelfit.dll itself: the return codes of every failure the caller
// can cause, and a whole fit of a photograph rendered from the generated fitting model.

#include "../model/GeneratedModel.h"
#include "FitPhotographs.h"
#include "ravelfit/api/Ravelfit.h"
#include "ravelfit/core/image/MvLoadBmp.h"
#include "ravelfit/core/image/MvLoadJpegMem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace {

const std::string internalFolder = std::string(RAVELFIT_PROGRAM_FOLDER) + "/Internal/";

std::string modelFile(const char* name)
{
    return internalFolder + name;
}

std::int32_t initializeGenerated(const std::string& fade = "qdFade.bmp")
{
    return mvppInitialize(modelFile("qd.tri").c_str(), modelFile("qd.bmp").c_str(), modelFile("qd.egm").c_str(),
                          modelFile("qdH.egt").c_str(), modelFile("qd.egt").c_str(), modelFile("qdF.egt").c_str(),
                          modelFile("qdP.egt").c_str(), modelFile(fade.c_str()).c_str(),
                          modelFile("qdMask.bmp").c_str());
}

// Where a failed internal check would leave its report: the caller's current folder.
const char* const assertLog = "MorvaneAssertLog.txt";

using Points = std::vector<std::pair<std::int32_t, std::int32_t>>;

// `count` points from (x, y) in steps of (dx, dy).
Points line(int count, std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy)
{
    Points points;
    for (int k = 0; k < count; ++k)
        points.emplace_back(x + k * dx, y + k * dy);
    return points;
}

// A change of a record that gives it these points.
std::function<void(MvppImage&)> pointsAt(const Points& points)
{
    return [points](MvppImage& record) {
        record.pointCount = std::int32_t(points.size());
        for (std::size_t k = 0; k < points.size(); ++k)
            std::tie(record.pointX[k], record.pointY[k]) = points[k];
    };
}

// The log written so far to `path`: a log file that cannot be opened closes the open one and is
// otherwise ignored, with no exception reaching the caller.
std::string closeAndReadLog(const char* path)
{
    mvppLogFile("no/such/folder/log.txt");
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The callback of the running test: answers by step kind and call number.
std::function<std::int32_t(std::int32_t)> answer;
int stepCalls = 0;
int pollCalls = 0;
std::int32_t testCallback(std::int32_t step)
{
    (step == 1 ? stepCalls : pollCalls)++;
    return answer(step);
}

class RavelfitExports : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        mvppDiagnostics(0);
        sam_ = new Mv3LkSam;
        loadGeneratedModel(*sam_);
        truth_ = photographedShape(*sam_);
        photo_ = new FitPhotograph(renderPhotograph(*sam_, truth_, 3.0f, 2, 11));
        profile_ = new FitPhotograph(renderPhotograph(*sam_, truth_, 3.0f, 2, 12, mvview::profileLeft9));
    }
    static void TearDownTestSuite()
    {
        mvppDeallocate();
        delete profile_;
        delete photo_;
        delete sam_;
    }
    void SetUp() override
    {
        mvppSetCancelCallback(nullptr);
        stepCalls = pollCalls = 0;
    }

    static Mv3LkSam* sam_;
    static MvMatrixV<float> truth_;
    static FitPhotograph* photo_;
    static FitPhotograph* profile_;
};

Mv3LkSam* RavelfitExports::sam_ = nullptr;
MvMatrixV<float> RavelfitExports::truth_;
FitPhotograph* RavelfitExports::photo_ = nullptr;
FitPhotograph* RavelfitExports::profile_ = nullptr;

TEST_F(RavelfitExports, InitializeCodes)
{
    mvppDeallocate();
    MvppFitResult result{};
    MvppImage image = photo_->record();
    EXPECT_EQ(mvppFitImages(1, &image, 0, 0, &result), -2) << "before initialisation";
    const std::string m = modelFile("qd.tri");
    EXPECT_EQ(
        mvppInitialize(m.c_str(), nullptr, m.c_str(), m.c_str(), m.c_str(), m.c_str(), m.c_str(), m.c_str(), m.c_str()),
        -1);
    EXPECT_EQ(
        mvppInitialize(m.c_str(), m.c_str(), m.c_str(), m.c_str(), m.c_str(), m.c_str(), m.c_str(), nullptr, m.c_str()),
        -1)
        << "a null fade path is refused, not read";
    // A missing model file is named on the diagnostic output; a missing fade image is not.
    mvppLogFile("missing-fade.log");
    EXPECT_EQ(initializeGenerated("noSuchFade.bmp"), -3);
    const std::string missingFade = closeAndReadLog("missing-fade.log");
    EXPECT_EQ(missingFade.find("noSuchFade"), std::string::npos) << missingFade;
    EXPECT_EQ(mvppFitImages(1, &image, 0, 0, &result), -2) << "a failed initialisation leaves the flag clear";
    mvppLogFile("missing-mesh.log");
    EXPECT_EQ(mvppInitialize("missing.tri", "a", "b", "c", "d", "e", "f", "g", "h"), -3);
    const std::string missingMesh = closeAndReadLog("missing-mesh.log");
    EXPECT_NE(missingMesh.find("Unable to read file : missing.tri"), std::string::npos) << missingMesh;
    ASSERT_EQ(initializeGenerated(), 0);
    EXPECT_EQ(mvppInitialize(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0)
        << "a repeated initialisation keeps the model";
    mvppDeallocate();
    mvppDeallocate();
    EXPECT_EQ(mvppFitImages(1, &image, 0, 0, &result), -2) << "after deallocation";
}

TEST_F(RavelfitExports, FitImagesCodesOfBadRecords)
{
    ASSERT_EQ(initializeGenerated(), 0);
    MvppFitResult result{};
    const MvppImage good = photo_->record();
    std::vector<MvppImage> five(5, good);
    struct Case {
        const char* what;
        std::function<void(MvppImage&)> spoil;
        std::int32_t count;
        std::int32_t code;
    };
    const Case cases[] = {
        {"count 0", [](MvppImage&) {}, 0, -1},
        {"count -1", [](MvppImage&) {}, -1, -1},
        {"count 6", [](MvppImage&) {}, 6, -1},
        {"count 5", [](MvppImage&) {}, 5, -5},
        {"width 0", [](MvppImage& r) { r.width = 0; }, 1, -3},
        {"no pixels", [](MvppImage& r) { r.pixels = nullptr; }, 1, -3},
        {"negative width", [](MvppImage& r) { r.width = -4; }, 1, -5},
        {"row stride below width", [](MvppImage& r) { r.rowStride = r.width - 1; }, 1, -5},
        {"7 points", [](MvppImage& r) { r.pointCount = 7; }, 1, -5},
        {"10 points", [](MvppImage& r) { r.pointCount = 10; }, 1, -5},
        {"12 points", [](MvppImage& r) { r.pointCount = 12; }, 1, -5},
        {"-1 points", [](MvppImage& r) { r.pointCount = -1; }, 1, -5},
        {"second photograph with 8 points", [](MvppImage& r) { r.pointCount = 8; }, 2, -5},
        // Pixels that cannot exist: they are refused before a byte of them is read.
        {"65536 x 65537 pixels", [](MvppImage& r) { r.width = r.rowStride = 65536, r.height = 65537; }, 1, -5},
        {"2 GiB of pixels", [](MvppImage& r) { r.width = r.rowStride = 16384, r.height = 32768; }, 1, -5},
        {"negative width and height", [](MvppImage& r) { r.width = r.height = -4; }, 1, -5},
        {"negative height", [](MvppImage& r) { r.height = -4; }, 1, -5},
        {"row stride INT_MAX", [](MvppImage& r) { r.rowStride = INT32_MAX; }, 1, -5},
        {"rows beyond 2 GiB", [](MvppImage& r) { r.rowStride = 1 << 28; }, 1, -5},
        {"rows beyond 2 GiB, their pixels within",
         [](MvppImage& r) { r.height = 3, r.width = 1 << 27, r.rowStride = (1 << 28) - 1; }, 1, -5},
        // Points that place no face: refused by the record checks, not deep in the fit.
        {"all points equal", pointsAt(line(11, 120, 140, 0, 0)), 1, -5},
        {"points in one column", pointsAt(line(11, 120, 100, 0, 9)), 1, -5},
        {"points in one row", pointsAt(line(11, 100, 140, 9, 0)), 1, -5},
        {"points on a slope", pointsAt(line(11, 100, 90, 3, 7)), 1, -5},
        {"five points on a line", pointsAt(line(5, 100, 300, 10, -20)), 1, -5},
        {"two distinct points", pointsAt({{100, 90}, {160, 200}, {100, 90}, {160, 200}, {100, 90}}), 1, -5},
        {"a point at INT32_MAX", [](MvppImage& r) { r.pointX[3] = INT32_MAX; }, 1, -5},
        {"a point left of the photograph", [](MvppImage& r) { r.pointX[3] = -1; }, 1, -5},
        {"a point below the photograph", [](MvppImage& r) { r.pointY[3] = r.height; }, 1, -5},
        {"points spread far beyond the photograph",
         [](MvppImage& r) {
             for (std::int32_t k = 0; k < r.pointCount; ++k)
                 r.pointX[k] = (r.pointX[k] - 200) * 60000, r.pointY[k] = (r.pointY[k] - 200) * 60000;
         },
         1, -5},
        {"second photograph's points all equal", pointsAt(line(11, 120, 140, 0, 0)), 2, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(assertLog);
        std::vector<MvppImage> records(5, good);
        c.spoil(records[std::string(c.what).find("second") == 0 ? 1 : 0]);
        EXPECT_EQ(mvppFitImages(c.count, records.data(), 0, 0, &result), c.code);
        EXPECT_FALSE(std::ifstream(assertLog).is_open()) << "a bad record wrote into the caller's folder";
    }
    EXPECT_EQ(mvppFitImages(1, nullptr, 0, 0, &result), -3) << "null images";
    EXPECT_EQ(mvppFitImages(1, &good, 0, 0, nullptr), -5) << "null result";
}

// Points that no face of the model shows: the frontal points squeezed to a third of their width.
TEST_F(RavelfitExports, LandmarksNoFaceMeetsEndTheFitWithMinus4)
{
    ASSERT_EQ(initializeGenerated(), 0);
    MvppFitResult result{};
    MvppImage image = photo_->record();
    const std::int32_t centre = (*std::min_element(image.pointX, image.pointX + image.pointCount) +
                                 *std::max_element(image.pointX, image.pointX + image.pointCount)) /
                                2;
    for (std::int32_t k = 0; k < image.pointCount; ++k)
        image.pointX[k] = centre + (image.pointX[k] - centre) / 3;
    EXPECT_EQ(mvppFitImages(1, &image, 0, 0, &result), -4);
}

TEST_F(RavelfitExports, CancelOnTheFirstPollAndOnALaterStep)
{
    // The callback is set before a deallocation, which keeps it for the next fit.
    mvppSetCancelCallback(&testCallback);
    mvppDeallocate();
    ASSERT_EQ(initializeGenerated(), 0);
    MvppFitResult result{};
    const MvppImage image = photo_->record();
    answer = [](std::int32_t step) { return step == 0 ? 1 : 0; };
    EXPECT_EQ(mvppFitImages(1, &image, 0, 0, &result), -7);
    EXPECT_EQ(stepCalls, 0);
    EXPECT_GE(pollCalls, 1);

    stepCalls = pollCalls = 0;
    answer = [](std::int32_t step) { return step == 1 && stepCalls == 2 ? 1 : 0; };
    EXPECT_EQ(mvppFitImages(1, &image, 0, 0, &result), -7) << "the first step inside image pass 1 cancels";
    EXPECT_EQ(stepCalls, 2);
}

// A poll answered with "stop" ends the fit of a frontal and a profile photograph at once: no
// poll follows it, in the landmark fit and in the first update of the image fit alike.
TEST_F(RavelfitExports, CancelledPollEndsAMultiPhotographFitWithinItsGraphUpdate)
{
    ASSERT_EQ(initializeGenerated(), 0);
    MvppFitResult result{};
    const MvppImage images[2] = {photo_->record(), profile_->record()};
    mvppSetCancelCallback(&testCallback);
    int pollsBeforeImageFit = 0;
    const struct {
        const char* where;
        std::function<std::int32_t(std::int32_t)> answer;
        std::function<int()> cancellingPoll;
        int steps;
    } cases[] = {
        {"landmark fit, 40th poll", [](std::int32_t step) { return step == 0 && pollCalls == 40 ? 1 : 0; },
         [] { return 40; }, 0},
        {"first poll of the image fit",
         [&](std::int32_t step) {
             if (step == 1)
                 pollsBeforeImageFit = pollCalls;
             return step == 0 && stepCalls == 1 && pollCalls > pollsBeforeImageFit ? 1 : 0;
         },
         [&] { return pollsBeforeImageFit + 1; }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        stepCalls = pollCalls = 0;
        answer = c.answer;
        EXPECT_EQ(mvppFitImages(2, images, 0, 0, &result), -7);
        EXPECT_EQ(pollCalls, c.cancellingPoll());
        EXPECT_EQ(stepCalls, c.steps);
    }
}

TEST_F(RavelfitExports, FrontalPhotographFitsThroughTheExports)
{
    // Loaded afresh so that the log holds the whole story of a fit.
    mvppDeallocate();
    mvppLogFile("frontal-fit.log");
    ASSERT_EQ(initializeGenerated(), 0);
    // Every coefficient of the 50, 30 and 50 modes is written: none keeps the caller's value.
    MvppFitResult result{};
    std::fill(std::begin(result.symmetricShape), std::end(result.symmetricShape), NAN);
    std::fill(std::begin(result.asymmetricShape), std::end(result.asymmetricShape), NAN);
    std::fill(std::begin(result.symmetricTexture), std::end(result.symmetricTexture), NAN);
    const MvppImage image = photo_->record();
    // The answer to the step right after the landmark fit is ignored.
    mvppSetCancelCallback(&testCallback);
    answer = [](std::int32_t step) { return step == 1 && stepCalls == 1 ? 1 : 0; };
    ASSERT_EQ(mvppFitImages(1, &image, 0, 0, &result), 0);
    const std::string log = closeAndReadLog("frontal-fit.log");
    EXPECT_GE(stepCalls, 2);
    EXPECT_EQ(result.geometryBasisId, sam_->geometryBasisId());
    EXPECT_EQ(result.textureBasisId, sam_->textureBasisId());
    const struct {
        const char* name;
        const float *first, *last;
    } blocks[] = {{"symmetric shape", std::begin(result.symmetricShape), std::end(result.symmetricShape)},
                  {"asymmetric shape", std::begin(result.asymmetricShape), std::end(result.asymmetricShape)},
                  {"symmetric texture", std::begin(result.symmetricTexture), std::end(result.symmetricTexture)}};
    for (const auto& b : blocks)
        EXPECT_EQ(std::count_if(b.first, b.last, [](float c) { return std::isnan(c); }), 0) << b.name;

    // The log tells the fit's stages in their order.
    std::size_t at = 0;
    for (const char* line : {"Loading fit model ... ", "Fit Modes Geo: 50,30 Fit Modes Tex: 50,",
                             "Fitting time: ", "Reconstructing texture maps ", " done."}) {
        at = log.find(line, at);
        ASSERT_NE(at, std::string::npos) << "no \"" << line << "\" in order in:\n" << log;
    }

    // The fitted face lies nearer the photographed one than the mean face does, by a margin; one
    // frontal photograph says little about depth, so the margin is smaller than with profiles.
    Mv3CoefficientPair fitted = {MvMatrixV<float>(50, 1), MvMatrixV<float>(30, 1)};
    std::copy(std::begin(result.symmetricShape), std::end(result.symmetricShape), fitted[0].data());
    std::copy(std::begin(result.asymmetricShape), std::end(result.asymmetricShape), fitted[1].data());
    const Mv3CoefficientPair truth = {truth_, MvMatrixV<float>(30, 1)};
    const Mv3CoefficientPair mean = {MvMatrixV<float>(50, 1), MvMatrixV<float>(30, 1)};
    const double fittedDistance = shapeDistance(*sam_, fitted, truth), meanDistance = shapeDistance(*sam_, mean, truth);
    std::printf("shape distance to the photographed face: fitted %.4f, mean face %.4f\n", fittedDistance, meanDistance);
    EXPECT_LT(fittedDistance, 0.8 * meanDistance);

    ASSERT_GT(result.jpegSize, 0u);
    ASSERT_NE(result.jpegData, nullptr);
    QimImgT<QimRgbaT<unsigned char>> detail;
    ASSERT_TRUE(mvLoadJpegMem(result.jpegData, result.jpegSize, detail));
    // The side of the crop: the landmark box's width to the next power of two.
    std::int32_t x0 = image.pointX[0], x1 = image.pointX[0];
    for (std::int32_t k = 1; k < image.pointCount; ++k)
        x0 = std::min(x0, image.pointX[k]), x1 = std::max(x1, image.pointX[k]);
    unsigned side = 256;
    while (side < unsigned(x1 - x0))
        side *= 2;
    EXPECT_EQ(detail.width(), side);
    EXPECT_EQ(detail.height(), side);
    // Where the photograph shows the model's texture the ratio is 1 (64). Outside the face's oval,
    // where the fade image keeps the photograph's detail out, every texel is 64 anyway: the
    // ratios are read inside it, and four in five lie within 64 +- 8.
    QimImgT<unsigned char> fade;
    ASSERT_TRUE(mvLoadBmpGrey(modelFile("qdFade.bmp"), fade));
    std::vector<int> values;
    for (unsigned y = 0; y < side; ++y)
        for (unsigned x = 0; x < side; ++x)
            if (fade.at(x * fade.width() / side, y * fade.height() / side) == 255)
                for (unsigned c = 0; c < 3; ++c)
                    values.push_back(detail.at(x, y)[c]);
    std::sort(values.begin(), values.end());
    std::printf("face texels %zu of %u; ratio x 64 at 10%%, 50%%, 90%%: %d %d %d\n", values.size() / 3, side * side,
                values[values.size() / 10], values[values.size() / 2], values[values.size() * 9 / 10]);
    EXPECT_GT(values.size() / 3, std::size_t(side) * side / 10);
    EXPECT_NEAR(values[values.size() / 10], 64, 8);
    EXPECT_NEAR(values[values.size() / 2], 64, 8);
    EXPECT_NEAR(values[values.size() * 9 / 10], 64, 8);
}

} // namespace
