/*
 * A single static clock is shared by every phase scope and holds which phase runs, when it started
 * and the totals per phase. Constructing a scope charges the elapsed time to the running phase,
 * then makes its own phase the running one. Its destructor charges its own time and hands the
 * clock back to the phase it found, so nested scopes must end in reverse order. Totals grow until
 * qanPhaseTimesTake clears them.
 */
#include "plastiq/face/WorkPhases.h"

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

struct PhaseClock {
    bool enabled = false;
    // -1 while no scope runs, so time outside every scope is charged to no phase.
    int running = -1;
    Clock::time_point since;
    QanPhaseTimes totals;
};

PhaseClock& phaseClock()
{
    static PhaseClock clock;
    return clock;
}

// Charges the time since the last switch to the phase that ran, and starts the next one.
void switchTo(PhaseClock& clock, int phase)
{
    const Clock::time_point now = Clock::now();
    if (clock.running >= 0)
        clock.totals.milliseconds[clock.running] +=
            std::chrono::duration<double, std::milli>(now - clock.since).count();
    clock.running = phase;
    clock.since = now;
}

} // namespace

void qanPhaseClockEnable(bool on)
{
    phaseClock().enabled = on;
}

QanPhaseTimes qanPhaseTimesTake()
{
    PhaseClock& clock = phaseClock();
    const QanPhaseTimes taken = clock.totals;
    clock.totals = QanPhaseTimes();
    return taken;
}

QanPhaseScope::QanPhaseScope(QanWorkPhase phase)
{
    PhaseClock& clock = phaseClock();
    if (!clock.enabled)
        return;
    active_ = true;
    // Saved so the destructor can resume the enclosing phase; a -1 here stops the clock again.
    outer_ = clock.running;
    switchTo(clock, phase);
}

QanPhaseScope::~QanPhaseScope()
{
    // A scope opened while the clock was off stays inactive even if the clock is turned on before
    // it ends, so switches stay paired.
    if (active_)
        switchTo(phaseClock(), outer_);
}
