#pragma once

#include "ravelfit/core/maths/MvMatrixV.h"

#include <cstdint>

// What one optimiser run hands back: whether the convergence test ended it, the iterations
// counted, the last merit, and the last iteration's state, axes and inverse curvatures (empty
// when no iteration ran).
struct MvFitResult {
    MvFitResult() = default;
    MvFitResult(bool converged, std::uint32_t iterations, double merit, MvMatrixV<double> state, MvMatrixV<double> axes,
                MvMatrixV<double> inverseCurvatures)
        : converged(converged), iterations(iterations), merit(merit), state(std::move(state)), axes(std::move(axes)),
          inverseCurvatures(std::move(inverseCurvatures))
    {}

    bool converged = false;
    std::uint32_t iterations = 0;
    double merit = 0.0;
    MvMatrixV<double> state;
    MvMatrixV<double> axes;
    MvMatrixV<double> inverseCurvatures;
};
