#include "plastiq/shell/MorvaneUndoRing.h"

#include "plastiq/face/CompSam.h"

bool MorvaneUndoRingC::push(const QanCoeffSet* snapshot, int tag)
{
    if (snapshot == nullptr) {
        lastTag_ = tag;
        return false;
    }
    if (!cannotUndo()) {
        // The snapshot kept for a run of one control is the one from before its first change.
        if (tag != -1 && tag == lastTag_)
            return false;
        if (*snapshot == entries_[previous(write_)])
            return false;
    }
    entries_[write_] = *snapshot;
    lastTag_ = tag;
    newest_ = write_;
    write_ = next(write_);
    if (write_ == oldest_)
        oldest_ = next(oldest_);
    return true;
}

bool MorvaneUndoRingC::fits(const QanCoeffSet& snapshot, const QanCoeffSet& present)
{
    for (int b = 0; b < 4; ++b)
        if (snapshot.block(b).rows() != present.block(b).rows() || snapshot.block(b).cols() != present.block(b).cols())
            return false;
    return true;
}

bool MorvaneUndoRingC::undo(QanCompSamC& model)
{
    if (cannotUndo())
        return false;
    const unsigned target = previous(write_);
    // Checked before anything moves, so a refused state leaves the ring where it was.
    if (!fits(entries_[target], model.coeffs()))
        return false;
    if (nothingToRedo()) {
        // The present face becomes the state that Redo comes back to.
        QanCoeffSet present;
        model.getCoeffs(present);
        push(&present, -1);
    }
    if (!model.setCoeffs(entries_[target]))
        return false;
    write_ = target;
    lastTag_ = -1;
    return true;
}

bool MorvaneUndoRingC::redo(QanCompSamC& model)
{
    if (nothingToRedo())
        return false;
    const unsigned target = next(write_);
    if (!fits(entries_[target], model.coeffs()) || !model.setCoeffs(entries_[target]))
        return false;
    write_ = target;
    lastTag_ = -1;
    return true;
}

void MorvaneUndoRingC::clear()
{
    oldest_ = write_ = newest_ = 0;
    lastTag_ = -1;
}
