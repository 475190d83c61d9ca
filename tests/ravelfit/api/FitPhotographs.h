#pragma once
// Photographs of known faces for the fit tests: the generated fitting model rendered by the
// library's own renderer at the fit's prior camera, over pure green, with the user points at
// the projected landmarks.

#include "ravelfit/api/QmoFitState.h"
#include "ravelfit/api/Ravelfit.h"
#include "ravelfit/core/diagnostics/MvOut.h"
#include "ravelfit/core/image/QimCoord.h"
#include "ravelfit/core/image/QimToneCurve.h"
#include "ravelfit/core/maths/MvTransform.h"
#include "ravelfit/model/Mv3LkSam.h"
#include "ravelfit/model/Mv3SoftRenderModel.h"
#include "ravelfit/model/MvBootPoints.h"
#include "ravelfit/model/QmoSynthModel.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

// The generated fitting model of the program folder, loaded into `state`.
inline bool loadGeneratedFitModel(QmoFitStateC& state)
{
    const std::string dir = std::string(RAVELFIT_PROGRAM_FOLDER) + "/Internal/";
    return qmoLoadFitModel(state, dir + "qd.tri", dir + "qd.bmp", dir + "qd.egm", dir + "qd.egt", dir + "qdH.egt",
                           dir + "qdF.egt", dir + "qdP.egt", dir + "qdFade.bmp", dir + "qdMask.bmp");
}

// The symmetric shape coefficients of the photographed face: the four broadest modes away from
// the mean, the others at it.
inline MvMatrixV<float> photographedShape(const Mv3LkSam& sam)
{
    MvMatrixV<float> shape(std::uint32_t(sam.geometryModes(0).size()), 1);
    for (std::uint32_t i = 0; i < shape.rows() && i < 4; ++i)
        shape[i] = (i % 2 == 0 ? 1.0f : -0.8f);
    return shape;
}

struct FitPhotograph {
    std::int32_t side = 0;
    std::vector<std::uint8_t> pixels;
    std::vector<MvUserPoint> points;

    MvppImage record() const
    {
        MvppImage image{};
        image.width = image.height = image.rowStride = side;
        image.pixels = pixels.data();
        image.pointCount = std::int32_t(points.size());
        for (std::size_t k = 0; k < points.size(); ++k) {
            image.pointX[k] = points[k].x;
            image.pointY[k] = points[k].y;
        }
        return image;
    }
};

// The landmarks that a photograph of the view type marks: eleven frontal, nine in profile.
inline std::vector<unsigned> markedLandmarks(std::int32_t viewType)
{
    if (viewType == mvview::frontal11)
        return {mvlm::CHIN_LOWER, mvlm::JAW_OUTER_RIGHT,  mvlm::JAW_OUTER_LEFT, mvlm::MOUTH_RIGHT,
                mvlm::MOUTH_LEFT, mvlm::CHEEKBONE_RIGHT,  mvlm::CHEEKBONE_LEFT, mvlm::NARE_RIGHT,
                mvlm::NARE_LEFT,  mvlm::EYE_RIGHT_CENTRE, mvlm::EYE_LEFT_CENTRE};
    return {viewType == mvview::profileLeft9 ? mvlm::EYE_LEFT_OUTER : mvlm::EYE_RIGHT_OUTER,
            mvlm::SELLION,
            mvlm::NOSE_BRIDGE,
            mvlm::NOSE_TIP,
            mvlm::NOSE_BASE,
            mvlm::LIP_TIP_UPPER,
            mvlm::LIP_TIP_LOWER,
            mvlm::CHIN,
            mvlm::THROAT_TOP};
}

// The face with symmetric shape coefficients `shape` and the mean texture, rendered at 512 x 512
// through the camera, lights and image response of photograph 0 of `model`.
inline QimImgT<QimRgbaT<float>> renderFace(const Mv3LkSam& sam, const QmoSynthModelC& model,
                                           const MvMatrixV<float>& shape)
{
    Mv3CoefficientPair coefficients = {shape, model.coefficients(QmoSynthModelC::shape, QmoSynthModelC::asymmetric)};
    std::vector<MvVec3f> vertices, normals;
    sam.synthGeometry(coefficients, vertices, normals);
    Mv3FloatPlanes base;
    Mv3CoefficientPair texture = {model.coefficients(QmoSynthModelC::texture, 0),
                                  model.coefficients(QmoSynthModelC::texture, 1)};
    sam.synthTexture(texture, base);
    Mv3FixedPlanes none;
    sam.extraTextureDelta(0, MvMatrixV<float>(std::uint32_t(sam.extraTextureModes(0).size()), 1), none);
    QimImgT<QimRgbaT<float>> textureImage, render;
    sam.renderTexture(base, none, textureImage);
    mv3SoftRender(0, normals, sam, vertices, textureImage, model.lighting(0).shadeParams(), render,
                  model.cameraExt(0).viewMatrix(), qmoProjectPoints(model.cameraInt(), model.cameraExt(0)));
    const QmoImageResponseC::ToneCurve curve = model.response(0).toneCurve();
    qimApplyToneCurve(render, curve.exponent, curve.offset, curve.gain, render);
    return render;
}

// The field of view of the photographs, as a multiple of the prior's: the prior camera frames
// the landmarks' box, twice its field shows the whole head with background around it.
inline constexpr double photographFieldOfView = 2.0;

// The face with symmetric shape coefficients `shape`, mean texture, rendered at 512 x 512 at
// the prior camera of the view type (frontal11, profileLeft9 or profileRight9) with twice its
// field of view; pixel noise of the given deviation and user points jittered by up to `jitter`
// pixels, both from `seed`.
inline FitPhotograph renderPhotograph(const Mv3LkSam& sam, const MvMatrixV<float>& shape, float noise, int jitter,
                                      unsigned seed, std::int32_t viewType = mvview::frontal11)
{
    // A model at the prior camera: one dummy record gives it a camera and lights.
    QimMarkedImgC work;
    work.image = QimImgT<QimRgbaT<unsigned char>>(512, 512, QimRgbaT<unsigned char>(0, 0, 0, 255));
    work.points.assign(MvBootPoints::count, MvVec2f(0, 0));
    MvBootPoints landmarks;
    landmarks.assign(mvlm::NOSE_TIP, MvUserPoint{256, 256});
    landmarks.setViewType(viewType);
    std::vector<QmoSynthImageC> images(1);
    QmoSynthModelC::addImage(images[0], work, landmarks, sam);
    QmoSynthModelC model;
    model.initForFit(sam, images);
    model.coefficients(QmoSynthModelC::shape, QmoSynthModelC::symmetric) = shape;
    model.cameraInt().lnFov.setValue(model.cameraInt().lnFov.value() + std::log(photographFieldOfView));
    const QimImgT<QimRgbaT<float>> render = renderFace(sam, model, shape);

    std::mt19937 random(seed);
    std::normal_distribution<float> pixelNoise(0.0f, noise);
    FitPhotograph photo;
    photo.side = std::int32_t(render.width());
    for (const QimRgbaT<float>& p : render) {
        const float cover = p.a / 255.0f;
        const float green[3] = {0.0f, 255.0f, 0.0f};
        for (unsigned c = 0; c < 3; ++c) {
            float v = p[c] + (1.0f - cover) * green[c];
            if (cover > 0.0f)
                v += pixelNoise(random);
            photo.pixels.push_back(std::uint8_t(std::lround(std::fmin(std::fmax(v, 0.0f), 255.0f))));
        }
        photo.pixels.push_back(255);
    }

    // A user point is the pixel that shows the landmark: the pixel whose centre is nearest.
    std::vector<std::string> names;
    sam.surface().surfacePointNames(names);
    std::uniform_int_distribution<int> offset(-jitter, jitter);
    const MvMat4f T = model.transform(0);
    std::vector<MvVec3f> vertices, normals;
    sam.synthGeometry({shape, model.coefficients(QmoSynthModelC::shape, QmoSynthModelC::asymmetric)}, vertices,
                      normals);
    for (unsigned landmark : markedLandmarks(viewType)) {
        for (std::uint32_t k = 0; k < names.size(); ++k)
            if (names[k] == mvBootPointName(landmark)) {
                const MvVec3f q = mvTransformHomogeneous(T, sam.surface().surfacePointPosition(k, vertices));
                const MvVec2f pixel = qimNormToPixel(render.width(), render.height(), q.m[0], q.m[1]);
                photo.points.push_back(MvUserPoint{std::int32_t(std::lround(pixel[0])) + offset(random),
                                                   std::int32_t(std::lround(pixel[1])) + offset(random)});
                break;
            }
    }
    return photo;
}

// Photographs of the face `shape` as renderPhotograph makes them, one per view type, from
// seed firstSeed on, with the records that hand them to the library (they point into the
// photographs' pixels).
struct FitPhotographSet {
    std::vector<FitPhotograph> photos;
    std::vector<MvppImage> records;
};

inline FitPhotographSet renderPhotographs(const Mv3LkSam& sam, const MvMatrixV<float>& shape, unsigned firstSeed,
                                          const std::vector<std::int32_t>& viewTypes)
{
    FitPhotographSet set;
    for (std::size_t k = 0; k < viewTypes.size(); ++k)
        set.photos.push_back(renderPhotograph(sam, shape, 3.0f, 2, firstSeed + unsigned(k), viewTypes[k]));
    for (const FitPhotograph& photo : set.photos)
        set.records.push_back(photo.record());
    return set;
}

// For the benchmarks: the photographed face in a frontal photograph, then the left and the right
// profile, as the wizard asks for them.
inline FitPhotographSet renderWizardPhotographs(const Mv3LkSam& sam)
{
    return renderPhotographs(sam, photographedShape(sam), 20,
                             {mvview::frontal11, mvview::profileLeft9, mvview::profileRight9});
}

// For the benchmarks: the generated fitting model loaded into `state` with the diagnostics off
// the console, or a line saying that it did not load.
inline bool loadGeneratedFitModelQuietly(QmoFitStateC& state)
{
    mvout.logToConsole(false);
    if (loadGeneratedFitModel(state))
        return true;
    std::printf("the generated fitting model did not load\n");
    return false;
}

// Root mean square distance, in model units, between the vertices of two faces given by their
// symmetric and asymmetric shape coefficients: how far apart the shapes are, each mode counted
// by how much it moves the surface.
inline double shapeDistance(const Mv3LkSam& sam, const Mv3CoefficientPair& a, const Mv3CoefficientPair& b)
{
    std::vector<MvVec3f> va, vb, normals;
    sam.synthGeometry(a, va, normals);
    sam.synthGeometry(b, vb, normals);
    double sum = 0.0;
    for (std::size_t k = 0; k < va.size(); ++k)
        for (unsigned c = 0; c < 3; ++c)
            sum += double(va[k].m[c] - vb[k].m[c]) * (va[k].m[c] - vb[k].m[c]);
    return std::sqrt(sum / double(va.size()));
}

// How far a fit's shape and the mean face lie from a photographed face with symmetric shape
// coefficients `truth` (shapeDistance).
struct FittedShapeDistances {
    double fitted;
    double mean;
};

inline FittedShapeDistances fittedShapeDistances(const QmoFitStateC& state, const MvMatrixV<float>& truth)
{
    const QmoSynthModelC& fitted = state.synthModel;
    const Mv3CoefficientPair fittedShape = {fitted.coefficients(QmoSynthModelC::shape, QmoSynthModelC::symmetric),
                                            fitted.coefficients(QmoSynthModelC::shape, QmoSynthModelC::asymmetric)};
    const MvMatrixV<float> noAsymmetry(std::uint32_t(state.sam.geometryModes(1).size()), 1);
    const Mv3CoefficientPair truthShape = {truth, noAsymmetry};
    const Mv3CoefficientPair meanShape = {MvMatrixV<float>(truth.rows(), 1), noAsymmetry};
    return {shapeDistance(state.sam, fittedShape, truthShape), shapeDistance(state.sam, meanShape, truthShape)};
}
