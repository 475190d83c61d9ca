// An image evaluation reuses what its thread synthesised for earlier evaluations with the same
// inputs: the geometry, a photograph's texture, its projected mesh with the surface points under
// its last render's samples, and its whole composite. Whatever kind of parameter a step
// changes, the reused evaluation must give the bits of an evaluation made from nothing.

#include "GeneratedModelSuite.h"
#include "ravelfit/core/graph/MvThreadScratch.h"
#include "ravelfit/model/Mv3LkSam.h"
#include "ravelfit/model/QmoSynthModel.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using PixelB = QimRgbaT<unsigned char>;
using ImageF = QimImgT<QimRgbaT<float>>;

struct Evaluation {
    double merit = 0.0;
    double meanSquaredError = 0.0;
    QmoLandmarkMatches matches;
    std::vector<ImageF> composites;
};

bool sameBits(const ImageF& a, const ImageF& b)
{
    return a.width() == b.width() && a.height() == b.height() &&
           std::memcmp(&*a.begin(), &*b.begin(), std::size_t(a.width()) * a.height() * sizeof(*a.begin())) == 0;
}

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool sameBits(const QmoLandmarkMatches& a, const QmoLandmarkMatches& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].size() != b[i].size() || std::memcmp(a[i].data(), b[i].data(), a[i].size() * sizeof(MvVec2f)) != 0)
            return false;
    return true;
}

class QmoSynthReuseTest : public GeneratedModelSuite {
protected:
    // A frontal photograph and both profiles, each of its own colour (red from firstRed on),
    // with the nose tip marked.
    static std::vector<QmoSynthImageC> photographs(int firstRed)
    {
        const std::int32_t views[3] = {mvview::frontal11, mvview::profileLeft9, mvview::profileRight9};
        std::vector<QmoSynthImageC> images(3);
        for (unsigned i = 0; i < 3; ++i) {
            QimMarkedImgC photo;
            photo.image = QimImgT<PixelB>(512, 512, PixelB(std::uint8_t(firstRed + 40 * int(i)), 90, 120, 255));
            photo.points.assign(MvBootPoints::count, MvVec2f(0, 0));
            MvBootPoints landmarks;
            landmarks.assign(mvlm::NOSE_TIP, MvUserPoint{256, 256});
            landmarks.setViewType(views[i]);
            QmoSynthModelC::addImage(images[i], photo, landmarks, *sam_);
        }
        return images;
    }

    void SetUp() override
    {
        images_ = photographs(60);
        ASSERT_TRUE(model_.initForFit(*sam_, images_));
    }

    static Evaluation evaluate(QmoSynthModelC model, unsigned level)
    {
        Evaluation e;
        e.merit = model.render(e.matches, e.composites, level, e.meanSquaredError, 2000.0);
        return e;
    }

    std::vector<QmoSynthImageC> images_;
    QmoSynthModelC model_;
};

} // namespace

TEST_F(QmoSynthReuseTest, AStepOfEveryKindGivesTheBitsOfAnEvaluationFromNothing)
{
    const std::vector<QmoParamKind> kinds = model_.imageFitKinds();
    const MvMatrixV<double> state = model_.imageFitValues();
    // The first and the last parameter of each kind: the field of view and the last
    // photograph's distance, the first photograph's ambient light and the last one's gamma,
    // the first texture mode and the last photograph's own detail, the first and last shape
    // modes. The large step changes the colours enough to split squares that the state's
    // render did not split.
    std::vector<std::uint32_t> chosen;
    for (QmoParamKind kind : {QmoParamKind::camera, QmoParamKind::light, QmoParamKind::texture, QmoParamKind::shape}) {
        std::uint32_t first = std::uint32_t(kinds.size()), last = 0;
        for (std::uint32_t i = 0; i < kinds.size(); ++i)
            if (kinds[i] == kind) {
                first = std::min(first, i);
                last = i;
            }
        ASSERT_LT(first, kinds.size()) << "no parameter of kind " << int(kind);
        chosen.push_back(first);
        chosen.push_back(last);
    }
    struct Case {
        unsigned level;
        double step;
    };
    for (const Case c : {Case{3, 0.01}, Case{3, 1.5}, Case{2, 1.5}})
        for (std::uint32_t parameter : chosen) {
            SCOPED_TRACE(testing::Message() << "level " << c.level << ", step " << c.step << ", parameter " << parameter
                                            << " (kind " << int(kinds[parameter]) << ")");
            // The state, then half the step: a view kept from the state's render records its
            // samples at its second render and replays them from its third.
            QmoSynthModelC half(model_), stepped(model_);
            MvMatrixV<double> values = state;
            values[parameter] += 0.5 * c.step;
            half.setImageFitValues(values);
            values[parameter] = state[parameter] + c.step;
            stepped.setImageFitValues(values);

            mvReleaseThreadScratch();
            evaluate(model_, c.level);
            evaluate(half, c.level);
            const Evaluation reused = evaluate(stepped, c.level);
            mvReleaseThreadScratch();
            const Evaluation fresh = evaluate(stepped, c.level);

            EXPECT_TRUE(sameBits(reused.merit, fresh.merit)) << reused.merit << " " << fresh.merit;
            EXPECT_TRUE(sameBits(reused.meanSquaredError, fresh.meanSquaredError));
            EXPECT_TRUE(sameBits(reused.matches, fresh.matches));
            ASSERT_EQ(reused.composites.size(), 3u);
            for (unsigned i = 0; i < 3; ++i)
                EXPECT_TRUE(sameBits(reused.composites[i], fresh.composites[i])) << "photograph " << i;
        }
}

// The same face compared with other photographs, as in the next fit on the same thread, is
// compared anew: nothing kept from the first photographs' composites serves the second's.
TEST_F(QmoSynthReuseTest, OtherPhotographsOfTheSameFaceAreComparedAnew)
{
    const std::vector<QmoSynthImageC> others = photographs(20);
    QmoSynthModelC other;
    ASSERT_TRUE(other.initForFit(*sam_, others));
    other.setImageFitValues(model_.imageFitValues());

    mvReleaseThreadScratch();
    evaluate(model_, 3);
    const Evaluation reused = evaluate(other, 3);
    mvReleaseThreadScratch();
    const Evaluation fresh = evaluate(other, 3);
    EXPECT_TRUE(sameBits(reused.merit, fresh.merit)) << reused.merit << " " << fresh.merit;
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_TRUE(sameBits(reused.composites[i], fresh.composites[i])) << "photograph " << i;
}
