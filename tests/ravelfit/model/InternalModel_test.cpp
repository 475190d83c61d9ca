// The fitting model that the build generates ("Internal\" of the program folder), loaded and
// read through the library as a fit would: its sizes and basis ids, and its landmarks seen by
// the prior camera and named by the user-point mappings.

#include "../core/CheckIds.h"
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
#include <cstring>
#include <functional>
#include <iterator>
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

// The landmark term synthesises only the vertices it reads; each must be the float that the
// whole geometry's synthesis gives it, for coefficients of every mix: zeros skipped, an odd
// count left for the last mode, an asymmetric block alone.
TEST_F(InternalModel, ListedVerticesAreSynthesisedAsTheWholeGeometryBitForBit)
{
    const std::uint32_t counts[2] = {std::uint32_t(sam_->geometryModes(0).size()),
                                     std::uint32_t(sam_->geometryModes(1).size())};
    std::mt19937 rng(36);
    std::uniform_real_distribution<float> value(-2.5f, 2.5f);
    std::vector<std::uint32_t> indices;
    const std::uint32_t vertexCount = std::uint32_t(sam_->surface().vertices().size());
    for (std::uint32_t i = 0; i < vertexCount; i += 97)
        indices.push_back(i);
    indices.push_back(vertexCount - 1);
    const std::function<float(unsigned, std::uint32_t)> mixes[] = {
        [&](unsigned, std::uint32_t) { return value(rng); },
        [&](unsigned, std::uint32_t m) { return m % 3 == 0 ? 0.0f : value(rng); },
        [&](unsigned s, std::uint32_t m) { return s == 0 && m == 4 ? value(rng) : 0.0f; },
        [&](unsigned s, std::uint32_t) { return s == 1 ? value(rng) : 0.0f; },
    };
    for (std::size_t mix = 0; mix < std::size(mixes); ++mix) {
        Mv3CoefficientPair shape;
        for (unsigned s = 0; s < 2; ++s) {
            shape[s] = MvMatrixV<float>(counts[s], 1);
            for (std::uint32_t m = 0; m < counts[s]; ++m)
                shape[s](m, 0) = mixes[mix](s, m);
        }
        std::vector<MvVec3f> whole, normals;
        sam_->synthGeometry(shape, whole, normals);
        std::vector<MvVec3f> listed;
        sam_->synthVertices(shape, indices, listed);
        ASSERT_EQ(listed.size(), whole.size());
        for (const std::uint32_t i : indices)
            ASSERT_EQ(std::memcmp(&listed[i], &whole[i], sizeof(MvVec3f)), 0) << "mix " << mix << ", vertex " << i;
    }
}

} // namespace

// The merit's render texture looks up only the face region and copies the rest from the mean's,
// from planes synthesised whole or in the face region alone: every texel equals that of the
// whole render texture, for coefficients from none to ones that
// push colours past both ends of the linearisation table, and whatever the target held before.
TEST_F(InternalModel, FaceTextureIsTheWholeRenderTextureBitForBit)
{
    const float scales[] = {0.0f, 0.7f, 4.0f, -6.0f};
    std::mt19937 rng(36);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const auto column = [&](std::size_t rows, float scale) {
        MvMatrixV<float> c(std::uint32_t(rows), 1);
        for (std::uint32_t m = 0; m < c.rows(); ++m)
            c(m, 0) = scale * unit(rng);
        return c;
    };
    QimImgT<QimRgbaT<float>> face(Mv3LkSam::textureSide, Mv3LkSam::textureSide, QimRgbaT<float>{-1, -1, -1, -1});
    for (const float scale : scales) {
        const Mv3CoefficientPair texture = {column(sam_->modeCount(1, 0), scale), column(sam_->modeCount(1, 1), scale)};
        Mv3FloatPlanes base;
        Mv3FixedPlanes modelDetail, imageDetail;
        sam_->synthTexture(texture, base);
        const MvMatrixV<float> modelDetail0 = column(sam_->extraTextureModes(0).size(), scale);
        const MvMatrixV<float> imageDetail2 = column(sam_->extraTextureModes(2).size(), scale);
        sam_->extraTextureDelta(0, modelDetail0, modelDetail);
        sam_->extraTextureDelta(2, imageDetail2, imageDetail);
        QimImgT<QimRgbaT<float>> whole;
        sam_->renderTexture(base, modelDetail, imageDetail, whole);
        // Also from planes synthesised in the face region alone, over planes that hold other
        // values everywhere.
        Mv3FloatPlanes faceBase = base;
        Mv3FixedPlanes faceModelDetail = modelDetail, faceImageDetail = imageDetail;
        for (unsigned k = 0; k < 3; ++k) {
            qimFill(faceBase[k], -1.0e9f);
            qimFill(faceModelDetail[k], 1 << 29);
            qimFill(faceImageDetail[k], -(1 << 29));
        }
        sam_->synthFaceTexture(texture, faceBase);
        sam_->extraFaceTextureDelta(0, modelDetail0, faceModelDetail);
        sam_->extraFaceTextureDelta(2, imageDetail2, faceImageDetail);
        for (const bool faceOnly : {false, true}) {
            if (faceOnly)
                sam_->renderFaceTexture(faceBase, faceModelDetail, faceImageDetail, face);
            else
                sam_->renderFaceTexture(base, modelDetail, imageDetail, face);
            ASSERT_TRUE(face.sameSize(whole));
            for (unsigned r = 0; r < whole.height(); ++r)
                ASSERT_EQ(std::memcmp(face.rowPtr(r), whole.rowPtr(r), whole.width() * sizeof(QimRgbaT<float>)), 0)
                    << "scale " << scale << ", row " << r << (faceOnly ? ", face region synthesised alone" : "");
        }
    }
    QimImgT<QimRgbaT<float>> out;
    expectAssertion([&] { sam_->renderFaceTexture(Mv3FloatPlanes{}, {}, {}, out); }, mvid::samFaceTextureBase);
}
