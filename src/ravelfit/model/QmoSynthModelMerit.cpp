#include "ravelfit/model/QmoSynthModel.h"

#include "ravelfit/core/diagnostics/MvException.h"
#include "ravelfit/core/graph/MvThreadScratch.h"
#include "ravelfit/core/maths/MvTransform.h"
#include "ravelfit/core/maths/QutGeom.h"
#include "ravelfit/core/image/QimBlur.h"
#include "ravelfit/core/image/QimCoord.h"
#include "ravelfit/core/image/QimSynthKernels.h"
#include "ravelfit/core/image/QimToneCurve.h"
#include "ravelfit/model/Mv3LkSam.h"
#include "ravelfit/model/Mv3SoftRenderModel.h"
#include "ravelfit/model/QmoSynthReuse.h"

#include <algorithm>
#include <memory>

namespace {

using ImageF = QimImgT<QimRgbaT<float>>;

// 1 / (2 (3/256)^2) as the float nearest 65536/18: a landmark 3/256 of the half image away
// from its model point costs 0.5.
const float landmarkWeight = 3640.888916015625f;

// The images and lists of one merit evaluation. Each thread keeps its own from one evaluation
// to the next (MvThreadScratch.h): the merits run thousands of times per fit, and under Wine the first touch of
// freshly allocated pages costs about as much as the rendering of a small level.
struct MeritScratch {
    std::vector<MvVec3f> vertices, normals;
    std::vector<std::uint32_t> landmarkVertices;
    ImageF R, B, C;
    std::vector<float> landmarkCosts;
    std::vector<QmoPhotographMerit> photographs;
    std::vector<const QmoPhotographMerit*> photographList;
};

MeritScratch& meritScratch()
{
    return mvThreadScratch<MeritScratch>();
}

struct Geometry {
    std::vector<MvVec3f> vertices, normals;
};

// A photograph's mesh projected through its camera, and the surface points under the samples
// of its last render (cleared whenever the mesh is projected anew).
struct ProjectedView {
    MvCameraMesh mesh;
    MvSampleRecord samples;
};

// A photograph's composited render and its squared difference from the target.
struct Composite {
    ImageF F;
    double ssd = 0.0;
};

// What an image evaluation synthesises, kept per thread by its inputs (QmoSynthReuse.h): the
// geometry, and per photograph its render texture, its projected view and its composite. A
// step that changes one photograph's camera, lights or detail leaves the other photographs'
// composites as they were.
struct RenderReuse {
    QmoInputKey geometryKey, baseKey, textureKey, meshKey, compositeKey;
    QmoRecentPair<Geometry> geometry;
    QmoRecentPair<ImageF> textures[QmoSynthModelC::maxImages];
    QmoRecentPair<std::unique_ptr<ProjectedView>> views[QmoSynthModelC::maxImages];
    QmoRecentPair<Composite> composites[QmoSynthModelC::maxImages];
    // The texture planes shared by the photographs, under their inputs: the photographs of one
    // model, rendered one after the other on a thread, make them once.
    QmoInputKey madeBaseKey;
    bool baseValid = false;
    Mv3FloatPlanes base;
    Mv3FixedPlanes modelDetail, imageDetail;
};

RenderReuse& renderReuse()
{
    return mvThreadScratch<RenderReuse>();
}

void blurTwice(ImageF& image)
{
    qimBlurBinomial(image, image);
    qimBlurBinomial(image, image);
}

// The model's render R of a photograph composited over its photo level P: R's partly covered
// pixels are filled from P blurred outward under the face, then R goes over P and the result
// is blurred twice, like the target it is compared with.
void compositeOverPhoto(const ImageF& R, const ImageF& P, ImageF& B, ImageF& C, ImageF& F)
{
    qimMaskByAlpha(P, R, B);
    blurTwice(B);
    qimCompositeKeepAlpha(R, B, C);
    qimOverPremultiplied(C, P, F);
    blurTwice(F);
}

} // namespace

void QmoSynthModelC::projectPhotograph(unsigned image, const std::vector<MvVec3f>& vertices,
                                       std::vector<MvVec2f>& matches, std::vector<float>& costs) const
{
    const QanSurface& surface = sam_->surface();
    const QmoSynthImageC& record = (*images_)[image];
    const MvMat4f M = transform(image);
    matches.clear();
    costs.clear();
    std::vector<MvVec2f> polyline;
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
        matches.push_back(c);
        const float dx = c.m[0] - observed.m[0], dy = c.m[1] - observed.m[1];
        costs.push_back((dx * dx + dy * dy) * landmarkWeight);
    }
}

double QmoSynthModelC::landmarkSum(const std::vector<float>& costs, double sum)
{
    for (const float cost : costs)
        sum += cost;
    return sum;
}

double QmoSynthModelC::project(QmoLandmarkMatches& matches, const std::vector<MvVec3f>& vertices) const
{
    std::vector<float>& costs = meritScratch().landmarkCosts;
    double sum = 0.0;
    matches.resize(images_->size());
    for (std::size_t i = 0; i < images_->size(); ++i) {
        projectPhotograph(unsigned(i), vertices, matches[i], costs);
        sum = landmarkSum(costs, sum);
    }
    return sum;
}

void QmoSynthModelC::landmarkVertices(std::vector<std::uint32_t>& out) const
{
    const QanSurface& surface = sam_->surface();
    const std::vector<QanSurfacePoint>& points = surface.surfacePoints();
    out.clear();
    for (const QmoSynthImageC& record : *images_)
        for (unsigned j = 0; j < MvBootPoints::count; ++j) {
            if (!record.landmarks.isValid(j))
                continue;
            // A point or facet out of range is left to the projection's own checks.
            for (const std::uint32_t s : record.landmarkSurfacePoints[j])
                if (s < points.size() && std::uint32_t(points[s].facet) < surface.triangles().size())
                    for (const std::uint32_t corner : surface.triangles()[std::uint32_t(points[s].facet)].m)
                        out.push_back(corner);
        }
    // Neighbouring points share corners: each vertex is synthesised once.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

double QmoSynthModelC::landmarkTerm(QmoLandmarkMatches& matches) const
{
    MeritScratch& scratch = meritScratch();
    landmarkVertices(scratch.landmarkVertices);
    sam_->synthVertices(coefficients_[shape], scratch.landmarkVertices, scratch.vertices);
    return project(matches, scratch.vertices);
}

double QmoSynthModelC::projectLandmarks(QmoLandmarkMatches& matches, double& landmarkTermOut)
{
    const double prior = negativeLogPrior(bootFitParams());
    const double landmark = landmarkTerm(matches);
    landmarkTermOut = landmark;
    return landmark + prior;
}

const std::vector<MvVec3f>& QmoSynthModelC::reusedGeometry(const std::vector<MvVec3f>*& normals) const
{
    RenderReuse& reuse = renderReuse();
    QmoInputKey& key = reuse.geometryKey;
    key.clear();
    key.add(sam_->revision());
    key.add(coefficients_[shape][symmetric]);
    key.add(coefficients_[shape][asymmetric]);
    Geometry* found = reuse.geometry.find(key);
    if (found == nullptr) {
        Geometry& fresh = reuse.geometry.replace();
        sam_->synthGeometry(coefficients_[shape], fresh.vertices, fresh.normals);
        found = &reuse.geometry.commit(key);
    }
    normals = &found->normals;
    return found->vertices;
}

void QmoSynthModelC::textureKey(unsigned image, QmoInputKey& key) const
{
    key.clear();
    key.add(sam_->revision());
    key.add(coefficients_[texture][symmetric]);
    key.add(coefficients_[texture][asymmetric]);
    key.add(extraCoefficients_);
    key.add(std::uint64_t(imageSetKind_[image]));
    key.add(imageCoefficients_[image]);
}

const QimImgT<QimRgbaT<float>>& QmoSynthModelC::reusedTexture(unsigned image) const
{
    RenderReuse& reuse = renderReuse();
    const QmoInputKey& key = reuse.textureKey;
    if (const ImageF* found = reuse.textures[image].find(key))
        return *found;

    // The base texture and the model-wide detail are the same for every photograph.
    QmoInputKey& baseKey = reuse.baseKey;
    baseKey.clear();
    baseKey.add(sam_->revision());
    baseKey.add(coefficients_[texture][symmetric]);
    baseKey.add(coefficients_[texture][asymmetric]);
    baseKey.add(extraCoefficients_);
    if (!reuse.baseValid || !(reuse.madeBaseKey == baseKey)) {
        reuse.baseValid = false;
        // The render texture reads the face region of these planes alone.
        sam_->synthFaceTexture(coefficients_[texture], reuse.base);
        sam_->extraFaceTextureDelta(0, extraCoefficients_, reuse.modelDetail);
        reuse.madeBaseKey = baseKey;
        reuse.baseValid = true;
    }
    ImageF& fresh = reuse.textures[image].replace();
    sam_->extraFaceTextureDelta(unsigned(imageSetKind_[image]), imageCoefficients_[image], reuse.imageDetail);
    sam_->renderFaceTexture(reuse.base, reuse.modelDetail, reuse.imageDetail, fresh);
    return reuse.textures[image].commit(key);
}

MvCameraMesh& QmoSynthModelC::reusedView(unsigned image, const std::vector<MvVec3f>& vertices,
                                         const std::vector<MvVec3f>& normals, MvSampleRecord*& samples) const
{
    RenderReuse& reuse = renderReuse();
    const QmoInputKey& key = reuse.meshKey;
    // A view's first render keeps no record: most meshes are rendered once, for a step that
    // moves every vertex, and keeping the points would only slow them down.
    if (std::unique_ptr<ProjectedView>* found = reuse.views[image].find(key)) {
        samples = &(*found)->samples;
        return (*found)->mesh;
    }
    std::unique_ptr<ProjectedView>& fresh = reuse.views[image].replace();
    if (!fresh)
        fresh = std::make_unique<ProjectedView>();
    fresh->samples.clear();
    const QmoCameraExtC& camera = cameraExt_[image];
    fresh->mesh.project(normals, mvRenderMesh(*sam_), vertices, camera.viewMatrix(),
                        qmoProjectPoints(cameraInt_, camera));
    samples = nullptr;
    return reuse.views[image].commit(key)->mesh;
}

void QmoSynthModelC::renderPhotograph(unsigned image, unsigned level, QimImgT<QimRgbaT<float>>& composite,
                                      std::vector<MvVec2f>& matches, QmoPhotographMerit& merit) const
{
    mvCheckInternal(level < 4, mvid::synthRenderLevel);
    MeritScratch& scratch = meritScratch();
    RenderReuse& reuse = renderReuse();
    const std::vector<MvVec3f>* normals = nullptr;
    const std::vector<MvVec3f>& vertices = reusedGeometry(normals);
    const QmoSynthImageC& record = (*images_)[image];
    const QmoShadeParams shading = lighting_[image].shadeParams();
    const QmoImageResponseC::ToneCurve curve = response_[image].toneCurve();

    // Everything the photograph's composite depends on.
    textureKey(image, reuse.textureKey);
    const QmoCameraExtC& camera = cameraExt_[image];
    QmoInputKey& meshKey = reuse.meshKey;
    meshKey = reuse.geometryKey;
    meshKey.add(camera.viewMatrix());
    meshKey.add(qmoProjectPoints(cameraInt_, camera));
    QmoInputKey& key = reuse.compositeKey;
    key.clear();
    key.add(std::uint64_t(level));
    key.add(record.revision);
    key.add(meshKey);
    key.add(reuse.textureKey);
    key.add(shading.ambient, 4);
    for (const QmoShadeParams::Light& light : shading.lights) {
        key.add(std::uint64_t(light.enabled));
        key.add(light.colour, 4);
        key.add(light.position, 4);
    }
    key.add(&curve.exponent, 1);
    key.add(&curve.offset, 1);
    key.add(&curve.gain, 1);

    Composite* found = reuse.composites[image].find(key);
    if (found == nullptr) {
        const ImageF& texture = reusedTexture(image);
        MvSampleRecord* samples = nullptr;
        const MvCameraMesh& mesh = reusedView(image, vertices, *normals, samples);
        if (samples != nullptr)
            mv3SoftRender(level, mesh, *samples, texture, shading, scratch.R);
        else
            mv3SoftRender(level, mesh, texture, shading, scratch.R);
        qimApplyToneCurve(scratch.R, curve.exponent, curve.offset, curve.gain, scratch.R);
        Composite& fresh = reuse.composites[image].replace();
        compositeOverPhoto(scratch.R, record.photoLevels[level], scratch.B, scratch.C, fresh.F);
        fresh.ssd = qimSsdRgb(fresh.F, record.targetLevels[level]);
        found = &reuse.composites[image].commit(key);
    }
    composite = found->F;
    merit.ssd = found->ssd;
    projectPhotograph(image, vertices, matches, merit.landmarkCosts);
}

double QmoSynthModelC::imageFitPrior()
{
    return negativeLogPrior(imageFitParams());
}

double QmoSynthModelC::imageMerit(double prior, const std::vector<const QmoPhotographMerit*>& photographs,
                                  unsigned level, double& meanSquaredError, double noiseVariance)
{
    meanSquaredError = 0.0;
    double image = 0.0;
    double landmark = 0.0;
    const double pixels = double(mvRenderSide(level)) * mvRenderSide(level);
    for (const QmoPhotographMerit* photograph : photographs) {
        meanSquaredError += photograph->ssd / pixels;
        image += photograph->ssd / (2.0 * noiseVariance);
    }
    for (const QmoPhotographMerit* photograph : photographs)
        landmark = landmarkSum(photograph->landmarkCosts, landmark);
    return (landmark + prior) + image;
}

double QmoSynthModelC::render(QmoLandmarkMatches& matches, std::vector<ImageF>& rendered, unsigned level,
                              double& meanSquaredError, double noiseVariance)
{
    mvCheckInternal(level < 4, mvid::synthRenderLevel);
    const double prior = imageFitPrior();
    MeritScratch& scratch = meritScratch();
    const std::size_t n = images_->size();
    rendered.resize(n);
    matches.resize(n);
    scratch.photographs.resize(n);
    scratch.photographList.clear();
    for (std::size_t i = 0; i < n; ++i) {
        renderPhotograph(unsigned(i), level, rendered[i], matches[i], scratch.photographs[i]);
        scratch.photographList.push_back(&scratch.photographs[i]);
    }
    return imageMerit(prior, scratch.photographList, level, meanSquaredError, noiseVariance);
}
