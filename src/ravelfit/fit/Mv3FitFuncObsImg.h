#pragma once

#include "ravelfit/core/graph/MvVariant.h"
#include "ravelfit/core/image/QimSynthKernels.h"
#include "ravelfit/fit/Mv3FitFuncObs.h"
#include "ravelfit/model/QmoSynthModel.h"

#include <cstdint>
#include <vector>

// The image fit's observation model: each photograph against the composited render of the
// model at the render level, plus the landmark term and the prior of every image-fit parameter.
struct Mv3FitFuncObsImg {
    using Model = QmoSynthModelC;

    // In a state observation the landmark matches and one composited render per photograph,
    // 512 >> level pixels square; in a difference the differences of two (images on r, g and
    // b, alpha 0) and where each is not zero: the Hessian's products skip the rest, which
    // neither render reaches.
    struct Obs {
        QmoLandmarkMatches points;
        std::vector<QimImgRgbaF> images;
        std::vector<QimColourExtent> extents;
    };

    // Read by every image evaluation and set only between graph updates: the level at which
    // the model is rendered and compared (0..3) and the variance of the pixel noise, which
    // divides the image term. Library-wide: a new image fit function resets them to 0 and 0.0,
    // and they keep their last values after it is gone.
    static std::int32_t renderLevel;
    static double noiseVariance;

    static void setNoiseVariance(double variance) { noiseVariance = variance; }
    static void resetGlobals();

    static std::uint32_t paramCount(Model& model) { return model.imageFitCount(); }
    static MvMatrixV<double> paramValues(Model& model) { return model.imageFitValues(); }
    static void setParamValues(Model& model, const MvMatrixV<double>& values) { model.setImageFitValues(values); }

    // A state's merit in parts, one per photograph, so that the line search, which evaluates one
    // state at a time, renders the photographs side by side: (model, photograph index) -> part;
    // then (model, every part in photograph order) -> result (merit = image term + landmark term
    // + prior, data = the sum over the photographs of the mean squared pixel difference), bit for
    // bit the merit and image error of one render of the model.
    struct StatePart {
        QmoPhotographMerit merit;
        double seconds = 0.0;
    };
    static std::uint32_t statePartCount(const Model& model) { return std::uint32_t(model.images()->size()); }
    static void evalStatePart(const std::vector<const MvVariant*>& sources, const std::vector<MvVariant*>& sinks);
    static void gatherState(const std::vector<const MvVariant*>& sources, const std::vector<MvVariant*>& sinks);
    // Minus model, plus model -> minus result, plus result, observation(plus) - observation(minus).
    static void evalAxis(const std::vector<const MvVariant*>& sources, const std::vector<MvVariant*>& sinks);
    // The landmark products plus the image products over the noise variance: the
    // Gauss-Newton curvature of the landmark and image terms.
    static double obsDot(const Obs& a, const Obs& b);
    // out[r][k] = obsDot(*as[r], *bs[r][k]), bit for bit; the images of each photograph formed
    // as one table, so that a difference that several rows multiply is read once.
    static void obsDotTable(const std::vector<const Obs*>& as, const std::vector<std::vector<const Obs*>>& bs,
                            std::vector<std::vector<double>>& out);
};

using Mv3FitFuncObsImgFunc = Mv3FitFuncObs<Mv3FitFuncObsImg>;
