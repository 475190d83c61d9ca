#pragma once

#include <cstdint>
#include <functional>

// How one optimiser run is to go; built by the caller and only read. The defaults are those of
// the landmark fit: tolerance 0.1, no iteration limit in practice, no reports, no checks.
struct MvFitSettings {
    // Merit tolerance T: an iteration gaining less than 0.1 T ends the fit, the derivative
    // steps aim at second differences between 0.1 T and T, and the line search stops its
    // phases at 0.1 T.
    double tolerance = 0.1;
    // Most iterations to run; 0 runs none.
    std::uint32_t iterationLimit = 0xFFFFFFFFu;
    // Writes, every iteration, how much the Hessian changes with the derivative target.
    bool stabilityReport = false;
    // Appends the state to the basis history before the first iteration and after every
    // line search.
    bool recordStates = false;
    // Called after every line search when checked; non-zero cancels the fit.
    bool cancelCheck = false;
    std::function<std::int32_t()> cancelFunc;
    // Called after the cancel function when checked; false ends the fit quietly.
    bool continueCheck = false;
    std::function<bool()> continueFunc;
};
