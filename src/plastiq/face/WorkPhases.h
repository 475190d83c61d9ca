#pragma once
// Where the time of one change of the face goes. The clock is off unless a benchmark turns it
// on; then each scope charges the time it runs, less the time of the scopes nested in it, to its
// own phase. User-interface thread only.

enum QanWorkPhase {
    qanPhaseCoefficients,
    qanPhaseGeometry,
    qanPhaseNormals,
    qanPhaseTexture,
    qanPhaseMipMaps,
    // The drawing's own arrays (corners, indices, a pass's inputs), apart from sending them.
    qanPhaseDrawingArrays,
    qanPhaseDrawing,
    // Reading the frame back and showing it; the software renderer finishes the frame in it.
    qanPhasePresenting,
    // An editing page's trackbars, labels and value texts showing the new values.
    qanPhasePageControls,
    qanPhaseCount
};

struct QanPhaseTimes {
    double milliseconds[qanPhaseCount] = {};
};

void qanPhaseClockEnable(bool on);
// The times charged since the last call; the totals start again from zero.
QanPhaseTimes qanPhaseTimesTake();

class QanPhaseScope {
public:
    explicit QanPhaseScope(QanWorkPhase phase);
    ~QanPhaseScope();
    QanPhaseScope(const QanPhaseScope&) = delete;
    QanPhaseScope& operator=(const QanPhaseScope&) = delete;

private:
    int outer_ = -1;
    bool active_ = false;
};
