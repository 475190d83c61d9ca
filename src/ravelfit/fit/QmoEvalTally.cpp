#include "ravelfit/fit/QmoEvalTally.h"

#include <atomic>

namespace {

struct Tally {
    std::atomic<std::uint64_t> evaluations[qmoEvalKindCount];
    std::atomic<std::uint64_t> nanoseconds[qmoEvalKindCount];
};

Tally& tally()
{
    static Tally t{};
    return t;
}

} // namespace

const char* qmoEvalKindName(QmoEvalKind kind)
{
    static const char* const names[qmoEvalKindCount] = {"state", "camera", "light", "texture", "shape", "mixed"};
    return names[unsigned(kind)];
}

QmoEvalKind qmoStepKind(const std::vector<QmoParamKind>& kinds, const std::vector<bool>& changed)
{
    bool seen = false;
    QmoParamKind only = QmoParamKind::camera;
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
    return QmoEvalKind(unsigned(only) + 1);
}

void qmoResetEvalTally()
{
    for (unsigned k = 0; k < qmoEvalKindCount; ++k) {
        tally().evaluations[k] = 0;
        tally().nanoseconds[k] = 0;
    }
}

void qmoTallyEvaluation(QmoEvalKind kind, double seconds)
{
    tally().evaluations[unsigned(kind)].fetch_add(1, std::memory_order_relaxed);
    tally().nanoseconds[unsigned(kind)].fetch_add(std::uint64_t(seconds * 1e9), std::memory_order_relaxed);
}

QmoEvalFigures qmoEvalTally()
{
    QmoEvalFigures figures;
    for (unsigned k = 0; k < qmoEvalKindCount; ++k) {
        figures.evaluations[k] = tally().evaluations[k];
        figures.seconds[k] = double(tally().nanoseconds[k]) * 1e-9;
    }
    return figures;
}
