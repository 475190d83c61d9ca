#include "ravelfit/fit/Mv3FitFuncObsImg.h"

#include "ravelfit/core/diagnostics/AssertIds.h"
#include "ravelfit/core/diagnostics/MvException.h"
#include "ravelfit/core/graph/MvThreadScratch.h"
#include "ravelfit/fit/MvFitFuncObsResult.h"
#include "ravelfit/fit/QmoEvalTally.h"
#include "ravelfit/fit/QmoLandmarkObs.h"

#include <chrono>
#include <cmath>
#include <sstream>

std::int32_t Mv3FitFuncObsImg::renderLevel = 0;
double Mv3FitFuncObsImg::noiseVariance = 0.0;

namespace {

// The image term divides by the variance: 0, a negative or a non-finite value would turn every
// merit into infinities or NaN, which the fitter cannot tell from a real value.
double checkedNoiseVariance()
{
    const double variance = Mv3FitFuncObsImg::noiseVariance;
    if (!(variance > 0.0 && std::isfinite(variance))) {
        std::ostringstream text;
        text << variance;
        mvThrow("The noise variance of the image fit must be positive and finite", text.str());
    }
    return variance;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Evaluates a copy (the source node's model is read by other tasks at the same time) and
// tallies its time under the kind.
void evaluate(QmoSynthModelC model, MvFitFuncObsResult& result, Mv3FitFuncObsImg::Obs& obs, QmoEvalKind kind)
{
    const auto start = std::chrono::steady_clock::now();
    const double variance = checkedNoiseVariance();
    result.merit = model.render(obs.points, obs.images, unsigned(Mv3FitFuncObsImg::renderLevel), result.data, variance);
    qmoTallyEvaluation(kind, secondsSince(start));
}

// What the step from one axis end to the other changes.
QmoEvalKind axisKind(QmoSynthModelC minus, QmoSynthModelC plus)
{
    const MvMatrixV<double> a = minus.imageFitValues(), b = plus.imageFitValues();
    std::vector<bool> changed(a.rows());
    for (std::uint32_t i = 0; i < a.rows(); ++i)
        changed[i] = a[i] != b[i];
    return qmoStepKind(minus.imageFitKinds(), changed);
}

} // namespace

void Mv3FitFuncObsImg::resetGlobals()
{
    renderLevel = 0;
    noiseVariance = 0.0;
}

void Mv3FitFuncObsImg::evalStatePart(const std::vector<const MvVariant*>& sources, const std::vector<MvVariant*>& sinks)
{
    mvCheckInternal(sources.size() == 2, mvid::obsImgStatePartSources);
    mvCheckInternal(sinks.size() == 1, mvid::obsImgStatePartSinks);
    const auto start = std::chrono::steady_clock::now();
    const Model& model = mvRef<Model>(sources[0]);
    const std::uint32_t image = mvRef<std::uint32_t>(sources[1]);
    StatePart& part = mvRef<StatePart>(sinks[0]);
    // The composite and matches a render gives are not kept for a state: no product is formed
    // with them.
    struct Unkept {
        QimImgRgbaF composite;
        std::vector<MvVec2f> matches;
    };
    Unkept& unkept = mvThreadScratch<Unkept>();
    model.renderPhotograph(image, unsigned(renderLevel), unkept.composite, unkept.matches, part.merit);
    part.seconds = secondsSince(start);
}

void Mv3FitFuncObsImg::gatherState(const std::vector<const MvVariant*>& sources, const std::vector<MvVariant*>& sinks)
{
    mvCheckInternal(!sources.empty(), mvid::obsImgStateGatherSources);
    mvCheckInternal(sinks.size() == 1, mvid::obsImgStateGatherSinks);
    const double variance = checkedNoiseVariance();
    // A copy: the prior reads the parameters through the model's non-const list.
    Model model = mvRef<Model>(sources[0]);
    MvFitFuncObsResult& result = mvRef<MvFitFuncObsResult>(sinks[0]);
    const std::size_t n = sources.size() - 1;
    std::vector<const QmoPhotographMerit*> merits(n);
    double seconds = 0.0;
    for (std::size_t k = 0; k < n; ++k) {
        const StatePart& part = mvRef<StatePart>(sources[k + 1]);
        merits[k] = &part.merit;
        seconds += part.seconds;
    }
    result.merit =
        QmoSynthModelC::imageMerit(model.imageFitPrior(), merits, unsigned(renderLevel), result.data, variance);
    qmoTallyEvaluation(QmoEvalKind::state, seconds);
}

void Mv3FitFuncObsImg::evalAxis(const std::vector<const MvVariant*>& sources, const std::vector<MvVariant*>& sinks)
{
    mvCheckInternal(sources.size() == 2, mvid::obsImgAxisSources);
    mvCheckInternal(sinks.size() == 3, mvid::obsImgAxisSinks);
    // The two observations live as long as the thread: a fresh pair per axis would allocate and
    // first-touch every render of every photograph twice per evaluation.
    struct AxisObs {
        Obs minus, plus;
    };
    AxisObs& scratch = mvThreadScratch<AxisObs>();
    Obs& minus = scratch.minus;
    Obs& plus = scratch.plus;
    const Model& minusModel = mvRef<Model>(sources[0]);
    const Model& plusModel = mvRef<Model>(sources[1]);
    const QmoEvalKind kind = axisKind(minusModel, plusModel);
    evaluate(minusModel, mvRef<MvFitFuncObsResult>(sinks[0]), minus, kind);
    evaluate(plusModel, mvRef<MvFitFuncObsResult>(sinks[1]), plus, kind);
    Obs& difference = mvRef<Obs>(sinks[2]);
    qmoLandmarkDifference(plus.points, minus.points, difference.points);
    difference.images.resize(plus.images.size());
    difference.extents.resize(plus.images.size());
    for (std::size_t k = 0; k < plus.images.size(); ++k) {
        qimDifferenceRgb(plus.images[k], minus.images[k], difference.images[k]);
        qimColourExtent(difference.images[k], difference.extents[k]);
    }
}

double Mv3FitFuncObsImg::obsDot(const Obs& a, const Obs& b)
{
    const double variance = checkedNoiseVariance();
    double s = qmoLandmarkDot(a.points, b.points);
    for (std::size_t k = 0; k < a.images.size(); ++k)
        s = s + qimDotRgb(a.images[k], b.images[k], 0.0) / variance;
    return s;
}

void Mv3FitFuncObsImg::obsDotTable(const std::vector<const Obs*>& as, const std::vector<std::vector<const Obs*>>& bs,
                                   std::vector<std::vector<double>>& out)
{
    const double variance = checkedNoiseVariance();
    out.resize(as.size());
    for (std::size_t r = 0; r < as.size(); ++r) {
        out[r].resize(bs[r].size());
        for (std::size_t k = 0; k < bs[r].size(); ++k)
            out[r][k] = qmoLandmarkDot(as[r]->points, bs[r][k]->points);
    }
    // Every difference of one fit function has one image per photograph.
    const std::size_t photographs = as.empty() ? 0 : as[0]->images.size();
    std::vector<QimDotRgbRow> table(as.size());
    std::vector<std::vector<double>> products;
    for (std::size_t p = 0; p < photographs; ++p) {
        for (std::size_t r = 0; r < as.size(); ++r) {
            const Obs& a = *as[r];
            QimDotRgbRow& row = table[r];
            row.a = &a.images[p];
            row.extent = p < a.extents.size() ? &a.extents[p] : nullptr;
            row.bs.resize(bs[r].size());
            row.bsFinite = true;
            for (std::size_t k = 0; k < bs[r].size(); ++k) {
                row.bs[k] = &bs[r][k]->images[p];
                row.bsFinite = row.bsFinite && p < bs[r][k]->extents.size() && bs[r][k]->extents[p].finite;
            }
        }
        qimDotRgbTable(table, products);
        for (std::size_t r = 0; r < as.size(); ++r)
            for (std::size_t k = 0; k < bs[r].size(); ++k)
                out[r][k] = out[r][k] + products[r][k] / variance;
    }
}
