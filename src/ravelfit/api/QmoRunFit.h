#pragma once

#include "ravelfit/api/QmoFitState.h"
#include "ravelfit/core/graph/MvThreadPool.h"
#include "ravelfit/fit/QmoEvalTally.h"

#include <cstddef>
#include <cstdint>

// Most landmark-fit merit per photograph that the image fit starts from.
inline constexpr double qmoLandmarkMeritLimit = 67.0;

// Whether a landmark fit that ended at `merit` over `photographs` photographs is too poor for the
// image fit: a merit per photograph of exactly the limit still passes.
inline bool qmoLandmarkFitTooPoor(double merit, std::size_t photographs)
{
    return merit / double(photographs) > qmoLandmarkMeritLimit;
}

// What one run measured, for the tests and the benchmark: the landmark fit's final merit, the
// image error (the sum over photographs of the mean squared colour difference per pixel) at the
// start and at the end of each image pass, the wall seconds of each stage, and each image pass's
// evaluations by kind.
struct QmoFitRunReport {
    double landmarkMerit = 0.0;
    double imageErrorStart[3] = {0.0, 0.0, 0.0};
    double imageErrorEnd[3] = {0.0, 0.0, 0.0};
    double landmarkFit = 0.0;
    double imagePass[3] = {0.0, 0.0, 0.0};
    QmoEvalFigures evaluations[3];
};

// Fits the state's synthesis model to its photographs: the landmark fit, then three image
// passes, coarse first. 0 on success, -3 when the landmark fit is too poor; every other failure
// throws (MvExceptionUserCancel when the callback asks to stop). The image fit runs on the fit's
// one pool, the landmark fit, whose evaluations are tiny, on the calling thread; report, when
// given, receives the landmark merit, the stages' wall times and the image passes' evaluations.
std::int32_t qmoRunFit(QmoFitStateC& state, MvThreadPool& pool, QmoFitRunReport* report = nullptr);
