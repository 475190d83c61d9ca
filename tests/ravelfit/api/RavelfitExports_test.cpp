// The seven exports through Ravelfit.dll itself: the return codes of every failure the caller
// can cause, and a whole fit of a photograph rendered from the generated fitting model.

#include "FitPhotographs.h"
#include "ravelfit/api/Ravelfit.h"
#include "ravelfit/core/image/MvLoadJpegMem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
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
        const std::string dir = internalFolder;
        sam_->load(dir + "qd.tri", dir + "qd.bmp", dir + "qd.egm", dir + "qd.egt", dir + "qdH.egt", dir + "qdF.egt",
                   dir + "qdP.egt");
        truth_ = MvMatrixV<float>(std::uint32_t(sam_->geometryModes(0).size()), 1);
        for (std::uint32_t i = 0; i < truth_.rows() && i < 4; ++i)
            truth_[i] = (i % 2 == 0 ? 1.0f : -0.8f);
        photo_ = new FitPhotograph(renderPhotograph(*sam_, truth_, 3.0f, 2, 11));
    }
    static void TearDownTestSuite()
    {
        mvppDeallocate();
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
};

Mv3LkSam* RavelfitExports::sam_ = nullptr;
MvMatrixV<float> RavelfitExports::truth_;
FitPhotograph* RavelfitExports::photo_ = nullptr;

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
    EXPECT_EQ(initializeGenerated("noSuchFade.bmp"), -3);
    EXPECT_EQ(mvppFitImages(1, &image, 0, 0, &result), -2) << "a failed initialisation leaves the flag clear";
    EXPECT_EQ(mvppInitialize("missing.tri", "a", "b", "c", "d", "e", "f", "g", "h"), -3);
    ASSERT_EQ(initializeGenerated(), 0);
    EXPECT_EQ(mvppInitialize(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0)
        << "a repeated initialisation keeps the model";
    mvppDeallocate();
    mvppDeallocate();
    EXPECT_EQ(mvppFitImages(1, &image, 0, 0, &result), -2) << "after deallocation";
    mvppLogFile("no/such/folder/log.txt"); // ignored: no exception reaches the caller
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<MvppImage> records(5, good);
        c.spoil(records[std::string(c.what).find("second") == 0 ? 1 : 0]);
        EXPECT_EQ(mvppFitImages(c.count, records.data(), 0, 0, &result), c.code);
    }
    EXPECT_EQ(mvppFitImages(1, nullptr, 0, 0, &result), -3) << "null images";
    EXPECT_EQ(mvppFitImages(1, &good, 0, 0, nullptr), -5) << "null result";
}

TEST_F(RavelfitExports, CancelOnTheFirstPollAndOnALaterStep)
{
    ASSERT_EQ(initializeGenerated(), 0);
    MvppFitResult result{};
    const MvppImage image = photo_->record();
    mvppSetCancelCallback(&testCallback);
    answer = [](std::int32_t step) { return step == 0 ? 1 : 0; };
    EXPECT_EQ(mvppFitImages(1, &image, 0, 0, &result), -7);
    EXPECT_EQ(stepCalls, 0);
    EXPECT_GE(pollCalls, 1);

    stepCalls = pollCalls = 0;
    answer = [](std::int32_t step) { return step == 1 && stepCalls == 2 ? 1 : 0; };
    EXPECT_EQ(mvppFitImages(1, &image, 0, 0, &result), -7) << "the first step inside image pass 1 cancels";
    EXPECT_EQ(stepCalls, 2);
}

TEST_F(RavelfitExports, FrontalPhotographFitsThroughTheExports)
{
    ASSERT_EQ(initializeGenerated(), 0);
    MvppFitResult result{};
    const MvppImage image = photo_->record();
    // The answer to the step right after the landmark fit is ignored.
    mvppSetCancelCallback(&testCallback);
    answer = [](std::int32_t step) { return step == 1 && stepCalls == 1 ? 1 : 0; };
    ASSERT_EQ(mvppFitImages(1, &image, 0, 0, &result), 0);
    EXPECT_GE(stepCalls, 2);
    EXPECT_EQ(result.geometryBasisId, sam_->geometryBasisId());
    EXPECT_EQ(result.textureBasisId, sam_->textureBasisId());

    // How far the fit brings the shape: printed for the record, the landmark and image terms
    // decide, not this distance.
    double fitted = 0, mean = 0;
    for (std::uint32_t i = 0; i < truth_.rows(); ++i) {
        fitted += double(result.symmetricShape[i] - truth_[i]) * (result.symmetricShape[i] - truth_[i]);
        mean += double(truth_[i]) * truth_[i];
        EXPECT_TRUE(std::isfinite(result.symmetricShape[i]));
    }
    std::printf("shape distance to the truth: fitted %.3f, mean face %.3f\n", std::sqrt(fitted), std::sqrt(mean));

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
    // Where the photograph shows the model's texture the ratio is 1 (64): the median texel.
    std::vector<int> values;
    for (const auto& p : detail)
        values.push_back(p.g);
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    EXPECT_NEAR(values[values.size() / 2], 64, 8);
}

} // namespace
