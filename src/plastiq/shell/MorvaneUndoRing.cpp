/*
 * Keeps coefficient snapshots in a fixed ring. write_ is the slot the next push fills, oldest_ is
 * the first state that can be undone and newest_ is the last state stored; undo and redo move
 * write_ between these bounds. When nothing is left to redo, undo first pushes the present face so
 * that redo can come back to it. stepTo applies a state and restores its recorded detail texture
 * when it differs from what the model shows. recordDetail writes the look of newest_, so it
 * belongs right after a push that returned true.
 */
#include "plastiq/shell/MorvaneUndoRing.h"

#include "plastiq/face/CompSam.h"
#include "plastiq/face/SavedFace.h"

bool MorvaneUndoRingC::push(const QanCoeffSet* snapshot, int tag)
{
    if (snapshot == nullptr) {
        lastTag_ = tag;
        return false;
    }
    // In an empty ring there is nothing to compare with, so the first snapshot is always stored
    // whatever its tag.
    if (!cannotUndo()) {
        // The snapshot kept for a run of one control is the one from before its first change.
        if (tag != -1 && tag == lastTag_)
            return false;
        // Compares with the entry just behind the write position, which after an undo is the state
        // before the one now shown.
        if (*snapshot == entries_[previous(write_)])
            return false;
    }
    entries_[write_] = *snapshot;
    // A freshly filled slot starts with an unrecorded look, so stepping to it leaves the detail
    // alone unless recordDetail fills it in.
    looks_[write_] = DetailLook{};
    lastTag_ = tag;
    // Making the slot just written the newest drops every state that redo could have reached
    // beyond it.
    newest_ = write_;
    write_ = next(write_);
    // Example: from an empty ring the 30th push wraps write_ from 29 to 0, which equals oldest_,
    // so oldest_ moves to 1 and slot 0 is overwritten next; 29 states stay undoable.
    if (write_ == oldest_)
        oldest_ = next(oldest_);
    return true;
}

bool MorvaneUndoRingC::fits(const QanCoeffSet& snapshot, const QanCoeffSet& present)
{
    // Only the row and column counts of the four blocks are compared, not their values.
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
        // target was taken before this push, so it still names the state before the present one. A
        // refused push (the present equals the newest entry) records no detail.
        if (push(&present, -1))
            recordDetail(model);
    }
    return stepTo(target, model);
}

bool MorvaneUndoRingC::redo(QanCompSamC& model)
{
    if (nothingToRedo())
        return false;
    // After an undo that saved the present face, next(write_) is that saved face, so redo returns
    // to it.
    const unsigned target = next(write_);
    if (!fits(entries_[target], model.coeffs()))
        return false;
    return stepTo(target, model);
}

bool MorvaneUndoRingC::stepTo(unsigned target, QanCompSamC& model)
{
    // If the model refuses the coefficients, write_ stays put and the ring is unchanged.
    if (!model.setCoeffs(entries_[target]))
        return false;
    const DetailLook& look = looks_[target];
    if (look.recorded && !samePhoto(look, model))
        showDetail(look, model);
    write_ = target;
    // Clearing the last tag makes the next change from the same control a step of its own instead
    // of being merged into the run before the undo.
    lastTag_ = -1;
    return true;
}

bool MorvaneUndoRingC::samePhoto(const DetailLook& look, const QanCompSamC& model)
{
    const std::vector<unsigned char>& shown = model.fittedDetailJpeg();
    // A look with no photograph matches only a model that shows no fitted detail.
    return look.photo ? *look.photo == shown : shown.empty();
}

void MorvaneUndoRingC::showDetail(const DetailLook& look, QanCompSamC& model)
{
    // The present fitted detail is dropped first, so a look without a photograph leaves none
    // behind.
    if (!model.fittedDetailJpeg().empty())
        model.dropFittedDetail();
    if (look.photo) {
        // The model takes a photograph's detail only with a face; this one is the face it shows.
        QanSavedFace face;
        // The face is built after setCoeffs has run, so it carries the coefficients of the state
        // being restored.
        face.geometryBasisId = model.geometryBasisId();
        face.textureBasisId = model.textureBasisId();
        face.coeffs = model.coeffs();
        face.detailJpeg = *look.photo;
        model.applySavedFace(face);
    }
    model.selectDetailTexture(look.selected);
    model.setDetailAmount(look.amount);
}

void MorvaneUndoRingC::recordDetail(const QanCompSamC& model)
{
    if (cannotUndo())
        return;
    DetailLook& look = looks_[newest_];
    look = DetailLook{};
    look.recorded = true;
    look.selected = model.selectedDetailTexture();
    look.amount = model.detailAmount();
    const std::vector<unsigned char>& shown = model.fittedDetailJpeg();
    if (shown.empty())
        return;
    // Looks showing byte-identical photographs share one buffer, so repeated fits of the same
    // photograph keep a single copy.
    for (const DetailLook& other : looks_)
        if (other.photo && *other.photo == shown) {
            look.photo = other.photo;
            return;
        }
    look.photo = std::make_shared<const std::vector<unsigned char>>(shown);
}

void MorvaneUndoRingC::clear()
{
    // Only the indices are reset; oldest_ equal to write_ makes cannotUndo true until the next
    // push.
    oldest_ = write_ = newest_ = 0;
    lastTag_ = -1;
    looks_.fill(DetailLook{});
}
