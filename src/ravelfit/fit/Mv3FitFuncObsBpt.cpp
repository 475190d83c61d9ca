/*
 * Implements the landmark fit's graph operations. Each evaluation copies the node's model and
 * projects its landmarks, which gives the merit, the data term and the matches. A state keeps only
 * the result. An axis evaluates its minus and plus models and stores the difference of their
 * matches, and obsDot and obsDotTable multiply those differences pairwise into the Hessian's
 * products.
 */
#include "ravelfit/fit/Mv3FitFuncObsBpt.h"

#include "ravelfit/core/diagnostics/AssertIds.h"
#include "ravelfit/core/diagnostics/MvException.h"
#include "ravelfit/fit/MvFitFuncObsResult.h"
#include "ravelfit/fit/QmoLandmarkObs.h"

namespace {

// Evaluates a copy: the source node's model is read by other tasks at the same time.
void evaluate(const QmoSynthModelC& source, MvFitFuncObsResult& result, Mv3FitFuncObsBpt::Obs& obs)
{
    QmoSynthModelC model(source);
    result.merit = model.projectLandmarks(obs.points, result.data);
}

} // namespace

void Mv3FitFuncObsBpt::evalState(const std::vector<const MvVariant*>& sources, const std::vector<MvVariant*>& sinks)
{
    mvCheckInternal(sources.size() == 1, mvid::obsBptStateSources);
    mvCheckInternal(sinks.size() == 1, mvid::obsBptStateSinks);
    // The matches come with the merit; a state's are not kept.
    Obs matches;
    evaluate(mvRef<Model>(sources[0]), mvRef<MvFitFuncObsResult>(sinks[0]), matches);
}

void Mv3FitFuncObsBpt::evalAxis(const std::vector<const MvVariant*>& sources, const std::vector<MvVariant*>& sinks)
{
    mvCheckInternal(sources.size() == 2, mvid::obsBptAxisSources);
    mvCheckInternal(sinks.size() == 3, mvid::obsBptAxisSinks);
    Obs minus;
    Obs plus;
    evaluate(mvRef<Model>(sources[0]), mvRef<MvFitFuncObsResult>(sinks[0]), minus);
    evaluate(mvRef<Model>(sources[1]), mvRef<MvFitFuncObsResult>(sinks[1]), plus);
    // The argument order gives plus minus minus, so the difference runs from the minus end toward
    // the plus end, as the Hessian's 2 h scaling expects.
    qmoLandmarkDifference(plus.points, minus.points, mvRef<Obs>(sinks[2]).points);
}

double Mv3FitFuncObsBpt::obsDot(const Obs& a, const Obs& b)
{
    return qmoLandmarkDot(a.points, b.points);
}

void Mv3FitFuncObsBpt::obsDotTable(const std::vector<const Obs*>& as, const std::vector<std::vector<const Obs*>>& bs,
                                   std::vector<std::vector<double>>& out)
{
    out.resize(as.size());
    for (std::size_t r = 0; r < as.size(); ++r) {
        out[r].resize(bs[r].size());
        for (std::size_t k = 0; k < bs[r].size(); ++k)
            out[r][k] = obsDot(*as[r], *bs[r][k]);
    }
}
