#pragma once

#include "ravelfit/core/graph/MvVariant.h"
#include "ravelfit/fit/Mv3FitFuncObs.h"
#include "ravelfit/model/QmoSynthModel.h"

#include <cstdint>
#include <vector>

// The landmark fit's observation model: the model's projected landmarks against the points
// marked on the photographs, plus the prior of the landmark-fit parameters (field of view,
// each photograph's extrinsics, the shape coefficients).
struct Mv3FitFuncObsBpt {
    using Model = QmoSynthModelC;

    // In a state observation the landmark matches; in a difference the difference of two.
    struct Obs {
        QmoLandmarkMatches points;
    };

    static std::uint32_t paramCount(Model& model) { return model.bootFitCount(); }
    static MvMatrixV<double> paramValues(Model& model) { return model.bootFitValues(); }
    static void setParamValues(Model& model, const MvMatrixV<double>& values) { model.setBootFitValues(values); }
    // The landmark fit has no settings of its own.
    static void resetGlobals() {}

    // Model -> result (merit = landmark term + prior, data = landmark term).
    static void evalState(const std::vector<const MvVariant*>& sources, const std::vector<MvVariant*>& sinks);
    // Minus model, plus model -> minus result, plus result, points(plus) - points(minus).
    static void evalAxis(const std::vector<const MvVariant*>& sources, const std::vector<MvVariant*>& sinks);
    // Landmark products of two differences, weighted as the landmark term's curvature.
    static double obsDot(const Obs& a, const Obs& b);
    static void obsDotTable(const std::vector<const Obs*>& as, const std::vector<std::vector<const Obs*>>& bs,
                            std::vector<std::vector<double>>& out);
};

using Mv3FitFuncObsBptFunc = Mv3FitFuncObs<Mv3FitFuncObsBpt>;

// A copy of the landmark observation a graph node holds.
inline Mv3FitFuncObsBpt::Obs mvObsBptFromVariant(const MvVariant* value)
{
    return mvVal<Mv3FitFuncObsBpt::Obs>(value);
}
