#pragma once
// The undo history of the face: a circle of 30 coefficient snapshots. One entry is always the
// write position, so at most 29 states can be undone. A run of pushes from one control (the
// same tag) is one step, and a snapshot equal to the newest one is not stored.
// Beside its coefficients each state remembers the detail texture shown with it, so that stepping
// across a change that brought its own photograph detail (a fit, an opened face) shows the
// detail of that state again; other changes of the detail texture are not undone.

#include "plastiq/face/CoeffSet.h"

#include <array>
#include <memory>
#include <vector>

class QanCompSamC;

class MorvaneUndoRingC {
public:
    static constexpr unsigned capacity = 30;

    // Stores the snapshot taken before a change by the control `tag` (-1: a step of its own).
    // A null snapshot stores nothing and only makes `tag` the last tag; true when stored.
    bool push(const QanCoeffSet* snapshot, int tag);
    // Steps back or forward one state and puts it into the model. A state the model can no longer
    // take (its block sizes are not the model's, after a change of model set) is not applied:
    // then nothing changes and the result is false, as when there is nowhere to step.
    bool undo(QanCompSamC& model);
    bool redo(QanCompSamC& model);

    bool cannotUndo() const { return oldest_ == write_; }
    bool nothingToRedo() const { return write_ == newest_ || write_ == next(newest_); }
    // Forgets every state; the entries keep their storage.
    void clear();
    // The detail texture the model shows now becomes that of the state stored last.
    void recordDetail(const QanCompSamC& model);

    int lastTag() const { return lastTag_; }

private:
    static unsigned next(unsigned index) { return (index + 1) % capacity; }
    static unsigned previous(unsigned index) { return (index + capacity - 1) % capacity; }
    static bool fits(const QanCoeffSet& snapshot, const QanCoeffSet& present);

    // The detail texture shown with a state: the photograph detail's JPEG bytes (null when the
    // face had none), shared by the states that show the same one, and the choice in the list.
    struct DetailLook {
        std::shared_ptr<const std::vector<unsigned char>> photo;
        int selected = 0;
        float amount = 1.0f;
        // States pushed without their detail leave the detail as it is when they come back.
        bool recorded = false;
    };
    static bool samePhoto(const DetailLook& look, const QanCompSamC& model);
    static void showDetail(const DetailLook& look, QanCompSamC& model);
    bool stepTo(unsigned target, QanCompSamC& model);

    unsigned oldest_ = 0;
    unsigned write_ = 0;
    unsigned newest_ = 0;
    int lastTag_ = -1;
    std::array<QanCoeffSet, capacity> entries_;
    std::array<DetailLook, capacity> looks_;
};
