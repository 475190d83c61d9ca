#pragma once
// How many image evaluations a fit ran, of which kind, and the seconds their tasks spent, for
// the benchmark's figures. An axis evaluation's kind is what its step changes: one kind of
// parameter (QmoParamKind), or several once the fitter has turned its axes; a state evaluation
// is one of the line search's.

#include "ravelfit/model/QmoSynthModel.h"

#include <cstdint>
#include <vector>

enum class QmoEvalKind : std::uint8_t { state, camera, light, texture, shape, mixed };
inline constexpr unsigned qmoEvalKindCount = 6;

// "state", "camera", "light", "texture", "shape" or "mixed".
const char* qmoEvalKindName(QmoEvalKind kind);

// The kind of a step that changes the parameters flagged in changed (one flag per parameter
// of kinds). No change at all counts as a state evaluation.
QmoEvalKind qmoStepKind(const std::vector<QmoParamKind>& kinds, const std::vector<bool>& changed);

struct QmoEvalFigures {
    std::uint64_t evaluations[qmoEvalKindCount] = {};
    double seconds[qmoEvalKindCount] = {};
};

// Process-wide: evaluations run on the pools' threads at once. Reset between fits by the caller.
void qmoResetEvalTally();
void qmoTallyEvaluation(QmoEvalKind kind, double seconds);
QmoEvalFigures qmoEvalTally();
