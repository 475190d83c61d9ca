/*
 * Keeps process-wide atomic counters of evaluation counts and times per evaluation kind, wall time
 * per fit phase and Hessian product time, all held as whole nanoseconds in one function-local
 * static. The tally functions add with relaxed atomic adds, so pool threads may call them at once.
 * qmoEvalTally reads each counter on its own and turns nanoseconds back into seconds, and
 * qmoResetEvalTally sets every counter to zero.
 */
#include "ravelfit/fit/QmoEvalTally.h"

#include <atomic>

namespace {

struct Tally {
    std::atomic<std::uint64_t> evaluations[qmoEvalKindCount];
    std::atomic<std::uint64_t> nanoseconds[qmoEvalKindCount];
    std::atomic<std::uint64_t> phaseNanoseconds[qmoFitPhaseCount];
    std::atomic<std::uint64_t> productNanoseconds;
};

// Truncates toward zero: 1.5e-9 seconds adds 1 ns, and anything under a nanosecond adds nothing.
std::uint64_t nanoseconds(double seconds)
{
    return std::uint64_t(seconds * 1e9);
}

Tally& tally()
{
    // Built on first use and value-initialised, so every counter starts at zero before any tally.
    static Tally t{};
    return t;
}

} // namespace

const char* qmoEvalKindName(QmoEvalKind kind)
{
    // Indexed by the enum's value, so this order must follow QmoEvalKind's declaration.
    static const char* const names[qmoEvalKindCount] = {"state", "camera", "light", "texture", "shape", "mixed"};
    return names[unsigned(kind)];
}

const char* qmoFitPhaseName(QmoFitPhase phase)
{
    static const char* const names[qmoFitPhaseCount] = {"derivatives", "Hessian", "state"};
    return names[unsigned(phase)];
}

QmoEvalKind qmoStepKind(const std::vector<QmoParamKind>& kinds, const std::vector<bool>& changed)
{
    bool seen = false;
    QmoParamKind only = QmoParamKind::camera;
    // Walks only up to the shorter list. Example: kinds {camera, light, camera} with changed {1,
    // 0, 1} keeps only = camera and returns camera; changed {1, 1, 0} returns mixed at i = 1.
    for (std::size_t i = 0; i < kinds.size() && i < changed.size(); ++i) {
        if (!changed[i])
            continue;
        if (seen && kinds[i] != only)
            return QmoEvalKind::mixed;
        seen = true;
        only = kinds[i];
    }
    if (!seen)
        return QmoEvalKind::state;
    // QmoEvalKind's entries after state are taken to follow QmoParamKind's order, so adding 1 maps
    // a parameter kind to its evaluation kind.
    return QmoEvalKind(unsigned(only) + 1);
}

void qmoResetEvalTally()
{
    for (unsigned k = 0; k < qmoEvalKindCount; ++k) {
        tally().evaluations[k] = 0;
        tally().nanoseconds[k] = 0;
    }
    for (unsigned p = 0; p < qmoFitPhaseCount; ++p)
        tally().phaseNanoseconds[p] = 0;
    tally().productNanoseconds = 0;
}

void qmoTallyEvaluation(QmoEvalKind kind, double seconds)
{
    // Relaxed order is enough because the counters are only summed and no other data is published
    // through them.
    tally().evaluations[unsigned(kind)].fetch_add(1, std::memory_order_relaxed);
    tally().nanoseconds[unsigned(kind)].fetch_add(nanoseconds(seconds), std::memory_order_relaxed);
}

void qmoTallyPhase(QmoFitPhase phase, double seconds)
{
    tally().phaseNanoseconds[unsigned(phase)].fetch_add(nanoseconds(seconds), std::memory_order_relaxed);
}

void qmoTallyProducts(double seconds)
{
    tally().productNanoseconds.fetch_add(nanoseconds(seconds), std::memory_order_relaxed);
}

QmoEvalFigures qmoEvalTally()
{
    QmoEvalFigures figures;
    for (unsigned k = 0; k < qmoEvalKindCount; ++k) {
        figures.evaluations[k] = tally().evaluations[k];
        figures.seconds[k] = double(tally().nanoseconds[k]) * 1e-9;
    }
    for (unsigned p = 0; p < qmoFitPhaseCount; ++p)
        figures.phaseSeconds[p] = double(tally().phaseNanoseconds[p]) * 1e-9;
    figures.productSeconds = double(tally().productNanoseconds) * 1e-9;
    return figures;
}
