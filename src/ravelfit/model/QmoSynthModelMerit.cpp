#include "ravelfit/model/QmoSynthModel.h"

#include "ravelfit/core/diagnostics/MvException.h"
#include "ravelfit/core/maths/MvTransform.h"
#include "ravelfit/core/maths/QutGeom.h"
#include "ravelfit/core/image/QimBlur.h"
#include "ravelfit/core/image/QimCoord.h"
#include "ravelfit/core/image/QimSynthKernels.h"
#include "ravelfit/core/image/QimToneCurve.h"
#include "ravelfit/model/Mv3LkSam.h"
#include "ravelfit/render/Mv3SoftRender.h"

namespace {

using ImageF = QimImgT<QimRgbaT<float>>;

// 1 / (2 (3/256)^2) as the float nearest 65536/18: a landmark 3/256 of the half image away
// from its model point costs 0.5.
const float landmarkWeight = 3640.888916015625f;

void blurTwice(ImageF& image)
{
    qimBlurBinomial(image, image);
    qimBlurBinomial(image, image);
}

// The model's render R of a photograph composited over its photo level P: R's partly covered
// pixels are filled from P blurred outward under the face, then R goes over P and the result
// is blurred twice, like the target it is compared with.
void compositeOverPhoto(const ImageF& R, const ImageF& P, ImageF& F)
{
    ImageF B;
    qimMaskByAlpha(P, R, B);
    blurTwice(B);
    ImageF C;
    qimCompositeKeepAlpha(R, B, C);
    qimOverPremultiplied(C, P, F);
    blurTwice(F);
}

} // namespace

double QmoSynthModelC::project(QmoLandmarkMatches& matches, const std::vector<MvVec3f>& vertices) const
{
    const QanSurface& surface = sam_->surface();
    double sum = 0.0;
    matches.resize(images_->size());
    std::vector<MvVec2f> polyline;
    for (std::size_t i = 0; i < images_->size(); ++i) {
        const QmoSynthImageC& record = (*images_)[i];
        const MvMat4f M = transform(unsigned(i));
        matches[i].clear();
        for (unsigned j = 0; j < MvBootPoints::count; ++j) {
            if (!record.landmarks.isValid(j))
                continue;
            const MvVec2f& pixel = record.landmarkPoints[j];
            const MvVec2f observed = qimPixelToNorm(record.workImage, pixel.m[0], pixel.m[1]);
            polyline.clear();
            for (std::uint32_t s : record.landmarkSurfacePoints[j]) {
                const MvVec3f q = mvTransformHomogeneous(M, surface.surfacePointPosition(s, vertices));
                polyline.emplace_back(q.m[0], q.m[1]);
            }
            MvVec2f c;
            qutClosestPointOnPolyline(polyline, observed, c);
            matches[i].push_back(c);
            const float dx = c.m[0] - observed.m[0], dy = c.m[1] - observed.m[1];
            sum += (dx * dx + dy * dy) * landmarkWeight;
        }
    }
    return sum;
}

double QmoSynthModelC::landmarkTerm(QmoLandmarkMatches& matches) const
{
    std::vector<MvVec3f> vertices, normals;
    sam_->synthGeometry(coefficients_[shape], vertices, normals);
    return project(matches, vertices);
}

double QmoSynthModelC::projectLandmarks(QmoLandmarkMatches& matches, double& landmarkTermOut)
{
    const double prior = negativeLogPrior(bootFitParams());
    const double landmark = landmarkTerm(matches);
    landmarkTermOut = landmark;
    return landmark + prior;
}

double QmoSynthModelC::render(QmoLandmarkMatches& matches, std::vector<ImageF>& rendered, unsigned level,
                              double& meanSquaredError, double noiseVariance)
{
    mvCheckInternal(level < 4, mvid::synthRenderLevel);
    const double prior = negativeLogPrior(imageFitParams());
    meanSquaredError = 0.0;
    double imageMerit = 0.0;
    std::vector<MvVec3f> vertices, normals;
    sam_->synthGeometry(coefficients_[shape], vertices, normals);
    rendered.resize(images_->size());

    // The base texture and the model-wide detail are the same for every photograph.
    Mv3FloatPlanes base;
    sam_->synthTexture(coefficients_[texture], base);
    Mv3FixedPlanes modelDetail, imageDetail;
    sam_->extraTextureDelta(0, extraCoefficients_, modelDetail);

    const QanSurface& surface = sam_->surface();
    const MvRenderMesh mesh{surface.triangles(), surface.texCoords(), surface.texTriangles()};
    const double pixels = double(mvRenderSide(level)) * mvRenderSide(level);
    ImageF textureImage, R;
    for (std::size_t i = 0; i < images_->size(); ++i) {
        const QmoSynthImageC& record = (*images_)[i];
        sam_->extraTextureDelta(unsigned(imageSetKind_[i]), imageCoefficients_[i], imageDetail);
        sam_->renderTexture(base, modelDetail, imageDetail, textureImage);

        const QmoCameraExtC& camera = cameraExt_[i];
        mv3SoftRender(level, normals, mesh, vertices, textureImage, lighting_[i].shadeParams(), R,
                      camera.viewMatrix(), qmoProjectPoints(cameraInt_, camera));
        const QmoImageResponseC::ToneCurve curve = response_[i].toneCurve();
        qimApplyToneCurve(R, curve.exponent, curve.offset, curve.gain, R);

        ImageF& F = rendered[i];
        compositeOverPhoto(R, record.photoLevels[level], F);
        const double ssd = qimSsdRgb(F, record.targetLevels[level]);
        meanSquaredError += ssd / pixels;
        imageMerit += ssd / (2.0 * noiseVariance);
    }
    const double landmark = project(matches, vertices);
    return (landmark + prior) + imageMerit;
}
