// Where the time of one image evaluation goes when its step moves every parameter at once, as
// the second and third image passes' steps along turned axes do: the model of three photographs
// (frontal and both profiles) at a point off the prior, and one end of a step along a random
// direction of all parameters. One thread; per phase the microseconds of the whole evaluation's
// share (all photographs), at levels 3 and 2, beside a whole evaluation that reuses nothing.
// Prints figures only.

#include "FitPhotographs.h"
#include "ravelfit/core/image/QimBlur.h"
#include "ravelfit/core/image/QimSynthKernels.h"
#include "ravelfit/core/image/QimToneCurve.h"
#include "ravelfit/render/MvCameraMesh.h"
#include "ravelfit/render/MvSampleRecord.h"
#include "support/MicrosecondsPerCall.h"

#include <cstdio>
#include <random>
#include <vector>

namespace {

using ImageF = QimImgT<QimRgbaT<float>>;

double microsecondsPerCall(const std::function<void()>& call)
{
    return benchsupport::microsecondsPerCall(call, {5, 3, 100000.0});
}

void row(const char* what, double us)
{
    std::printf("  %-52s %9.1f us\n", what, us);
}

// The model's normalised values moved to a point off the prior, then one end of a step of
// length h along a random unit direction of all of them.
struct MixedStep {
    QmoSynthModelC minus, plus;
};

// The generator is seeded, and each value draws its offset and then its direction component in
// turn. The same seed therefore gives the same two models, and changing the draw order would
// change them.
MixedStep mixedStep(const QmoSynthModelC& prior, double h, unsigned seed)
{
    std::mt19937 random(seed);
    std::normal_distribution<double> normal(0.0, 1.0);
    // Only the copy is changed; `prior` keeps its values.
    QmoSynthModelC model = prior;
    MvMatrixV<double> state = model.imageFitValues();
    MvMatrixV<double> direction(state.rows(), 1);
    double length = 0.0;
    for (std::uint32_t i = 0; i < state.rows(); ++i) {
        // Each normalised value is shifted by 0.2 standard deviations of a normal draw, taking the
        // centre of the step off the prior.
        state[i] += 0.2 * normal(random);
        direction[i] = normal(random);
        length += direction[i] * direction[i];
    }
    // Scaling by h over the norm gives the direction length h. With h = 0.05, the two ends lie 0.1
    // apart in normalised values.
    direction *= h / std::sqrt(length);
    // Both ends take every other setting from `model`, which still holds the prior's values. Only
    // their fit values then differ.
    MixedStep step{model, model};
    step.minus.setImageFitValues(state - direction);
    step.plus.setImageFitValues(state + direction);
    return step;
}

void benchLevel(const QmoSynthModelC& model, const QmoSynthModelC& other, const std::vector<QmoSynthImageC>& records,
                unsigned level)
{
    // The timed calls below use one model, `model`, for everything they vary over.
    const Mv3LkSam& sam = *model.sam();
    const unsigned photos = unsigned(records.size());
    std::printf("level %u (%u x %u), %u photographs\n", level, mvRenderSide(level), mvRenderSide(level), photos);

    // The whole evaluation, three models in turn: a thread keeps the results of its last two.
    std::vector<QmoSynthModelC> turns = {model, other, mixedStep(model, 0.05, 7).plus};
    QmoLandmarkMatches matches;
    std::vector<ImageF> rendered;
    double mse = 0.0;
    // `turn` selects which of the three models the next timed call renders.
    std::size_t turn = 0;
    // Three models in turn mean that each call renders the model last rendered three calls
    // earlier. A thread holding its last two results therefore finds neither of them reusable.
    const double whole = microsecondsPerCall([&] {
        turns[turn].render(matches, rendered, level, mse, 2000.0);
        // The modulo wraps the index back to 0 after the third model.
        turn = (turn + 1) % turns.size();
    });
    row("whole evaluation, nothing reused", whole);

    const Mv3CoefficientPair shape = {model.coefficients(QmoSynthModelC::shape, 0),
                                      model.coefficients(QmoSynthModelC::shape, 1)};
    // These coefficients have the shape's row counts. Their run is taken as the cost of the
    // normals and the mean's copy alone, and the difference from the full run as the cost of the
    // mode sums.
    const Mv3CoefficientPair noShape = {MvMatrixV<float>(shape[0].rows(), 1), MvMatrixV<float>(shape[1].rows(), 1)};
    std::vector<MvVec3f> vertices, normals;
    const double geometry = microsecondsPerCall([&] { sam.synthGeometry(shape, vertices, normals); });
    const double normalsOnly = microsecondsPerCall([&] { sam.synthGeometry(noShape, vertices, normals); });
    row("shape synthesis: mode sums", geometry - normalsOnly);
    row("shape synthesis: normals (and the mean's copy)", normalsOnly);
    // The last timed call used `noShape`, so the real shape is synthesised again before `vertices`
    // and `normals` feed the projection.
    sam.synthGeometry(shape, vertices, normals);

    const Mv3CoefficientPair texture = {model.coefficients(QmoSynthModelC::texture, 0),
                                        model.coefficients(QmoSynthModelC::texture, 1)};
    Mv3FloatPlanes base;
    Mv3FixedPlanes modelDetail, imageDetail;
    std::vector<ImageF> textures(photos);
    // The timed calls leave `base`, and the next row's calls leave `modelDetail`, filled for the
    // textures built below.
    row("texture: main modes", microsecondsPerCall([&] { sam.synthFaceTexture(texture, base); }));
    row("texture: model-wide extra set",
        microsecondsPerCall([&] { sam.extraFaceTextureDelta(0, model.extraCoefficients(), modelDetail); }));
    // `imageDetail` is overwritten per photograph. After this loop, and during the next timing, it
    // holds only the last photograph's set.
    row("texture: photographs' extra sets", microsecondsPerCall([&] {
            for (unsigned k = 0; k < photos; ++k)
                sam.extraFaceTextureDelta(unsigned(model.imageSetKind(k)), model.imageCoefficients(k), imageDetail);
        }));
    row("texture: face region's render textures", microsecondsPerCall([&] {
            for (unsigned k = 0; k < photos; ++k)
                sam.renderFaceTexture(base, modelDetail, imageDetail, textures[k]);
        }));
    // Each photograph's texture is rebuilt with its own extra set, replacing the textures the
    // timing loop made from the last set.
    for (unsigned k = 0; k < photos; ++k) {
        sam.extraFaceTextureDelta(unsigned(model.imageSetKind(k)), model.imageCoefficients(k), imageDetail);
        sam.renderFaceTexture(base, modelDetail, imageDetail, textures[k]);
    }

    const MvRenderMesh mesh = mvRenderMesh(sam);
    std::vector<MvCameraMesh> views(photos);
    // Each view projects the model's vertices through its own photograph's extrinsic camera and
    // the shared intrinsic one. The views keep their projected points for the hash and the renders
    // below.
    const auto projectAll = [&] {
        for (unsigned k = 0; k < photos; ++k)
            views[k].project(normals, mesh, vertices, model.cameraExt(k).viewMatrix(),
                             qmoProjectPoints(model.cameraInt(), model.cameraExt(k)));
    };
    row("projection, depth order and hash build", microsecondsPerCall(projectAll));
    MvTriangleHash hash;
    // Indices 0 to T − 1, so the hash is built over every triangle in index order rather than a
    // depth order.
    std::vector<std::uint32_t> ascending(sam.surface().triangles().size());
    for (std::uint32_t t = 0; t < ascending.size(); ++t)
        ascending[t] = t;
    row("  of which a hash build alone (all triangles, ascending)", microsecondsPerCall([&] {
            for (unsigned k = 0; k < photos; ++k)
                mvHashTriangles(views[k].projectedPoints(), sam.surface().triangles(), ascending,
                                MvMat2f(0.0f, 1.0f, 0.0f, 1.0f), hash);
        }));

    // The shading parameters are taken once per photograph, outside any timing.
    std::vector<QmoShadeParams> shading(photos);
    for (unsigned k = 0; k < photos; ++k)
        shading[k] = model.lighting(k).shadeParams();
    std::vector<ImageF> R(photos);
    // Each render here runs without a sample record.
    const double render = microsecondsPerCall([&] {
        for (unsigned k = 0; k < photos; ++k)
            mv3SoftRender(level, views[k], textures[k], shading[k], R[k]);
    });
    // The untimed pass fills each photograph's record, so the timed pass below renders from
    // recorded points.
    std::vector<MvSampleRecord> samples(photos);
    for (unsigned k = 0; k < photos; ++k)
        mv3SoftRender(level, views[k], samples[k], textures[k], shading[k], R[k]);
    const double reshade = microsecondsPerCall([&] {
        for (unsigned k = 0; k < photos; ++k)
            mv3SoftRender(level, views[k], samples[k], textures[k], shading[k], R[k]);
    });
    // The full render less the run over recorded points is credited to the sampler's lookups.
    row("render: sampler's lookups of surface points", render - reshade);
    row("render: sampler and shading of recorded points", reshade);

    // B and C are scratch images reused by every photograph in turn.
    ImageF B, C;
    std::vector<ImageF> F(photos);
    std::vector<ImageF> toned(photos);
    row("tone curve", microsecondsPerCall([&] {
            for (unsigned k = 0; k < photos; ++k) {
                const QmoImageResponseC::ToneCurve curve = model.response(k).toneCurve();
                qimApplyToneCurve(R[k], curve.exponent, curve.offset, curve.gain, toned[k]);
            }
        }));
    // Per photograph, the photograph is masked by the toned render's alpha and blurred twice. The
    // toned render is then composited with that result, laid over the photograph, and blurred
    // twice more, four blurs in all.
    row("composite over the photograph, four blurs", microsecondsPerCall([&] {
            for (unsigned k = 0; k < photos; ++k) {
                const ImageF& P = records[k].photoLevels[level];
                qimMaskByAlpha(P, toned[k], B);
                qimBlurBinomial(B, B);
                qimBlurBinomial(B, B);
                qimCompositeKeepAlpha(toned[k], B, C);
                qimOverPremultiplied(C, P, F[k]);
                qimBlurBinomial(F[k], F[k]);
                qimBlurBinomial(F[k], F[k]);
            }
        }));
    // `ssd` accumulates over every timed repetition; it is printed only to keep the work
    // observable.
    double ssd = 0.0;
    row("squared difference from the target", microsecondsPerCall([&] {
            for (unsigned k = 0; k < photos; ++k)
                ssd += qimSsdRgb(F[k], records[k].targetLevels[level]);
        }));
    std::vector<ImageF> copies(photos);
    row("composites copied into the observation", microsecondsPerCall([&] {
            for (unsigned k = 0; k < photos; ++k)
                copies[k] = F[k];
        }));
    row("landmark term (its vertices and projection)", microsecondsPerCall([&] { model.landmarkTerm(matches); }));

    // An axis forms its difference once for its two ends; the Hessian multiplies every pair of
    // differences once per iteration (over all pixels here, where the fit skips those of no colour).
    std::vector<ImageF> differences(photos);
    std::vector<QimColourExtent> extents(photos);
    // One difference per photograph, composite against toned render, with its colour extent.
    const double difference = microsecondsPerCall([&] {
        for (unsigned k = 0; k < photos; ++k) {
            qimDifferenceRgb(F[k], toned[k], differences[k]);
            qimColourExtent(differences[k], extents[k]);
        }
    });
    // An axis forms this difference once for both of its ends, so the cost per end is half of it.
    row("difference and its extent, per end (half an axis's)", difference / 2.0);
    double dot = 0.0;
    const double oneProduct = microsecondsPerCall([&] {
        for (unsigned k = 0; k < photos; ++k)
            dot += qimDotRgb(differences[k], differences[k], 0.0);
    });
    // The count is read from a copy because `model` is const here.
    const unsigned n = QmoSynthModelC(model).imageFitCount();
    // One iteration takes n(n + 1) / 2 products. For n = 100 that is 5050 times the per-product
    // microseconds, divided by 1000 to give milliseconds.
    std::printf("  %-52s %9.1f ms (%u parameters)\n", "Hessian products of one iteration, all pixels",
                oneProduct * n * (n + 1) / 2.0 / 1000.0, n);
    // The three accumulations are printed so that the timed calls have results that are used.
    std::printf("  (checks %g %g %g)\n", mse, ssd, dot);
}

} // namespace

int main()
{
    QmoFitStateC state;
    // A model that fails to load ends the run with 1 before anything is timed.
    if (!loadGeneratedFitModelQuietly(state))
        return 1;
    const FitPhotographSet photos = renderWizardPhotographs(state.sam);
    if (!qmoSetupFitImages(state, std::int32_t(photos.records.size()), photos.records.data())) {
        std::printf("the photographs were not taken\n");
        return 1;
    }
    QmoSynthModelC prior;
    prior.initForFit(state.sam, state.images);
    // The seed fixes the off-prior point and the direction, so every run times the same two
    // models.
    const MixedStep step = mixedStep(prior, 0.05, 36);
    // Level 3 is timed first, then level 2. The step's two ends serve as the main model and the
    // other model in the rotation.
    for (const unsigned level : {3u, 2u})
        benchLevel(step.minus, step.plus, state.images, level);
    return 0;
}
