#pragma once

// What one evaluation of a model reports: its merit (prior term included) and the data term
// that the observation model reports beside it.
struct MvFitFuncObsResult {
    double merit = 0.0;
    double data = 0.0;
};
