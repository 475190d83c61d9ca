// The fitting model that the build generates ("Internal\" of the program folder), loaded and
// read through the library as a fit would: its sizes and basis ids, and its landmarks seen by
// the prior camera and named by the user-point mappings.

#include "GeneratedModelSuite.h"
#include "MatrixPrinting.h"
#include "common/EgmFile.h"
#include "common/EgtFile.h"
#include "ravelfit/core/maths/MvTransform.h"
#include "ravelfit/model/QmoCamera.h"
#include "ravelfit/model/Mv3LkSam.h"
#include "ravelfit/model/MvBootPoints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

class InternalModel : public GeneratedModelSuite {
protected:
    // The landmark's place in a 512 x 512 photograph taken at the fit's prior camera turned by
    // `pan`, in pixels (x right, y down).
    static MvUserPoint photographed(const char* name, float pan)
    {
        std::vector<std::string> names;
        sam_->surface().surfacePointNames(names);
        const auto found = std::find(names.begin(), names.end(), name);
        EXPECT_NE(found, names.end()) << name;
        const MvVec3f p =
            sam_->surface().surfacePointPosition(std::uint32_t(found - names.begin()), sam_->surface().vertices());

        QmoCameraIntC intrinsics;
        intrinsics.setFitFovPrior();
        QmoCameraExtC extrinsics;
        extrinsics.setFitTranslationPriors();
        extrinsics.pan.setValue(pan);
        const MvVec3f q = mvTransformHomogeneous(qmoProjectPoints(intrinsics, extrinsics) * extrinsics.viewMatrix(), p);
        return MvUserPoint{std::int32_t(std::lround((q.m[0] + 1.0f) * 256.0f - 0.5f)),
                           std::int32_t(std::lround((1.0f - q.m[1]) * 256.0f - 0.5f))};
    }

    // Maps the photographed landmarks, given in a shuffled order, and expects each back under
    // its own name.
    static void expectNamedBack(const std::vector<unsigned>& landmarks, float pan, std::int32_t viewType)
    {
        std::vector<MvUserPoint> points;
        for (unsigned index : landmarks)
            points.push_back(photographed(mvBootPointName(index), pan));
        std::mt19937 random(13);
        std::shuffle(points.begin(), points.end(), random);

        MvBootPoints set;
        ASSERT_EQ(set.setFromUserPoints(points), MvBootPoints::Assignment::assigned);
        EXPECT_EQ(set.viewType(), viewType);
        EXPECT_EQ(set.viewAngle(), pan);
        EXPECT_EQ(set.validCount(), landmarks.size());
        for (unsigned index : landmarks) {
            EXPECT_TRUE(set.isValid(index)) << mvBootPointName(index);
            const MvUserPoint expected = photographed(mvBootPointName(index), pan);
            EXPECT_TRUE(set.point(index) == expected)
                << mvBootPointName(index) << " at " << expected.x << ", " << expected.y;
        }
    }
};

TEST_F(InternalModel, LoadsWithTheSizesAndBasisOfTheDisplaySet)
{
    ASSERT_TRUE(sam_->isLoaded());
    EXPECT_EQ(sam_->modeCount(0, Mv3LkSam::symmetric), 50u);
    EXPECT_EQ(sam_->modeCount(0, Mv3LkSam::asymmetric), 30u);
    EXPECT_EQ(sam_->modeCount(1, Mv3LkSam::symmetric), 50u);
    EXPECT_EQ(sam_->modeCount(1, Mv3LkSam::asymmetric), 0u);
    for (unsigned k = 0; k < Mv3LkSam::extraSetCount; ++k)
        EXPECT_FALSE(sam_->extraTextureModes(k).empty()) << k;

    int32_t geometryBasis = 0, textureBasis = 0;
    std::vector<QanGeometryMorph> morphs[2];
    std::vector<QanEgtMorph> textures[2];
    ASSERT_TRUE(
        qanReadEgmFile(generatedProgramFolder + "/csamDefault/skin_hi.egm", geometryBasis, morphs[0], morphs[1]));
    ASSERT_TRUE(
        qanReadEgtFile(generatedProgramFolder + "/csamDefault/skin_hi.egt", textureBasis, textures[0], textures[1]));
    EXPECT_EQ(sam_->geometryBasisId(), std::uint32_t(geometryBasis));
    EXPECT_EQ(sam_->textureBasisId(), std::uint32_t(textureBasis));

    std::vector<std::string> names;
    sam_->surface().surfacePointNames(names);
    for (const char* name : mvBootPointNames)
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

TEST_F(InternalModel, FrontalLandmarksAreNamedBack)
{
    expectNamedBack({mvlm::EYE_RIGHT_CENTRE, mvlm::EYE_LEFT_CENTRE, mvlm::CHEEKBONE_RIGHT, mvlm::CHEEKBONE_LEFT,
                     mvlm::NARE_RIGHT, mvlm::NARE_LEFT, mvlm::JAW_OUTER_RIGHT, mvlm::MOUTH_RIGHT, mvlm::MOUTH_LEFT,
                     mvlm::JAW_OUTER_LEFT, mvlm::CHIN_LOWER},
                    0.0f, mvview::frontal11);
}

TEST_F(InternalModel, ProfileLandmarksAreNamedBackFacingEitherWay)
{
    const std::vector<unsigned> common = {mvlm::SELLION,       mvlm::NOSE_BRIDGE,   mvlm::NOSE_TIP, mvlm::NOSE_BASE,
                                          mvlm::LIP_TIP_UPPER, mvlm::LIP_TIP_LOWER, mvlm::CHIN,     mvlm::THROAT_TOP};
    std::vector<unsigned> left = common, right = common;
    left.push_back(mvlm::EYE_LEFT_OUTER);
    right.push_back(mvlm::EYE_RIGHT_OUTER);
    {
        SCOPED_TRACE("facing the image's left");
        expectNamedBack(left, 1.5707964f, mvview::profileLeft9);
    }
    {
        SCOPED_TRACE("facing the image's right");
        expectNamedBack(right, -1.5707964f, mvview::profileRight9);
    }
}

} // namespace
