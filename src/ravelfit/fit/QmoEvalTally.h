#pragma once
// How many image evaluations a fit ran, of which kind, and the seconds their tasks spent, for
// the benchmark's figures. An axis evaluation's kind is what its step changes: one kind of
// parameter (QmoParamKind), or several once the fitter has turned its axes; a state evaluation
// is one of the line search's.

#include "ravelfit/model/QmoSynthModel.h"

#include <chrono>
#include <cstdint>
#include <vector>

enum class QmoEvalKind : std::uint8_t { state, camera, light, texture, shape, mixed };
inline constexpr unsigned qmoEvalKindCount = 6;

// "state", "camera", "light", "texture", "shape" or "mixed".
const char* qmoEvalKindName(QmoEvalKind kind);

// The kind of a step that changes the parameters flagged in changed (one flag per parameter
// of kinds). No change at all counts as a state evaluation.
QmoEvalKind qmoStepKind(const std::vector<QmoParamKind>& kinds, const std::vector<bool>& changed);

// What the fitter's thread waits for in a graph update: the merit pairs of the axes, the
// Hessian's products, or the merit at one state (the line search's).
enum class QmoFitPhase : std::uint8_t { derivatives, hessian, state };
inline constexpr unsigned qmoFitPhaseCount = 3;

// "derivatives", "Hessian" or "state".
const char* qmoFitPhaseName(QmoFitPhase phase);

struct QmoEvalFigures {
    std::uint64_t evaluations[qmoEvalKindCount] = {};
    double seconds[qmoEvalKindCount] = {};
    // Wall seconds of the updates of each phase, and the seconds the Hessian's rows took on
    // their workers.
    double phaseSeconds[qmoFitPhaseCount] = {};
    double productSeconds = 0.0;
};

// Process-wide: evaluations run on the pools' threads at once. Reset between fits by the caller.
void qmoResetEvalTally();
void qmoTallyEvaluation(QmoEvalKind kind, double seconds);
void qmoTallyPhase(QmoFitPhase phase, double seconds);
void qmoTallyProducts(double seconds);
QmoEvalFigures qmoEvalTally();

// Tallies the wall seconds of its scope under a phase.
class QmoPhaseClock {
public:
    explicit QmoPhaseClock(QmoFitPhase phase) : phase_(phase) {}
    QmoPhaseClock(const QmoPhaseClock&) = delete;
    QmoPhaseClock& operator=(const QmoPhaseClock&) = delete;
    ~QmoPhaseClock()
    {
        qmoTallyPhase(phase_, std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count());
    }

private:
    QmoFitPhase phase_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};
