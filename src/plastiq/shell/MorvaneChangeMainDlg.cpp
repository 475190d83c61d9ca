/*
 * Shows the current model set and a drop-down of other sets, and on OK loads the chosen set's
 * default parts into the face model. Initialisation fills the combo and the parallel setFolders_
 * list. A selection change copies one folder into chosen_. OK hands chosen_ to loadModelSet, which
 * tries the parts on a scratch model first and puts the old parts back if loading into the real
 * model fails.
 */
#include "plastiq/shell/MorvaneChangeMainDlg.h"

#include "plastiq/util/InternalError.h"
#include "common/LastError.h"
#include "plastiq/face/CompSam.h"
#include "plastiq/shell/MorvaneDialogIds.h"
#include "plastiq/services/MorvaneFolders.h"
#include "plastiq/services/MorvaneModelSet.h"
#include "plastiq/services/MorvaneMessageBox.h"
#include "plastiq/services/MorvaneSettings.h"
#include "plastiq/services/MorvaneWorkingFolder.h"

namespace {

// Adds every part in order; the name of the first that fails, empty when all loaded.
std::string addParts(QanCompSamC& model, const MorvaneModelSet& set, const std::vector<std::string>& names)
{
    // Stops at the first failure, so the parts after it are not tried and the parts before it stay
    // added to the model.
    for (const std::string& name : names)
        if (!model.addPartFromBase(set.partBase(name)))
            return name;
    return {};
}

} // namespace

// chosen_ copies current_ after current_ has taken the moved argument; this holds only because
// current_ is declared first. Until the user picks another entry, OK sees no change.
MorvaneChangeMainModalDlgC::MorvaneChangeMainModalDlgC(QanCompSamC* model, std::string currentSet)
    : QanWinCommandDlgC(MORVANE_DIALOG_CHANGE_SET), model_(model), current_(std::move(currentSet)), chosen_(current_)
{}

INT_PTR MorvaneChangeMainModalDlgC::onInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam)
{
    const MorvaneWorkingFolderKeeper keeper;
    // A missing model is reported here and still reaches the close with -1 below.
    if (!model_)
        internalError(internal_error_ids::changeModelSetWithoutModel);
    if (!model_ || current_.empty() || !fillChoices(dialog)) {
        EndDialog(dialog, -1);
        return TRUE;
    }
    return QanWinCommandDlgC::onInitDialog(dialog, wParam, lParam);
}

bool MorvaneChangeMainModalDlgC::fillChoices(HWND dialog)
{
    SetDlgItemTextW(dialog, MORVANE_SET_CURRENT, morvaneModelSetDisplayName(current_).c_str());
    std::vector<std::wstring> names;
    // selected is the index of the current set among the choices, and is negative when the current
    // set is not one of them.
    int selected = morvaneModelSetChoices(current_, names, setFolders_);
    // Fewer than two entries leave nothing to change to, so the dialog closes with -1.
    if (names.size() < 2)
        return false;
    // The current set is put first in both lists so the combo can still show it; e.g. choices A
    // and B for current C become C, A, B with C selected.
    if (selected < 0) {
        names.insert(names.begin(), morvaneModelSetDisplayName(current_));
        setFolders_.insert(setFolders_.begin(), current_);
        selected = 0;
    }
    internalCheck(names.size() == setFolders_.size(), internal_error_ids::changeModelSetListLengths);
    HWND combo = GetDlgItem(dialog, MORVANE_SET_CHOICE);
    // Strings are added in list order because a combo index is read directly as an index into
    // setFolders_.
    for (const std::wstring& name : names)
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    SendMessageW(combo, CB_SETCURSEL, WPARAM(selected), 0);
    return true;
}

bool MorvaneChangeMainModalDlgC::onCommand(HWND dialog, int id, HWND control, int notification)
{
    switch (id) {
    case MORVANE_SET_CHOICE: {
        if (notification != CBN_SELCHANGE)
            return false;
        // CB_ERR (-1) or an index past the list leaves chosen_ as it was.
        const LRESULT index = SendMessageW(control, CB_GETCURSEL, 0, 0);
        if (index >= 0 && size_t(index) < setFolders_.size())
            chosen_ = setFolders_[size_t(index)];
        return true;
    }
    case IDOK:
        // The && skips loading when the same set is still chosen. A failed load still closes the
        // dialog, with 0, after its message.
        EndDialog(dialog, chosen_ != current_ && loadModelSet(dialog) ? 1 : 0);
        return true;
    case IDCANCEL:
        EndDialog(dialog, 0);
        return true;
    default:
        return false;
    }
}

// The new set is first loaded into a model of its own, so that a set with a missing or damaged
// part never leaves the face with half a model; the face's model is then loaded afresh.
bool MorvaneChangeMainModalDlgC::loadModelSet(HWND owner)
{
    const MorvaneModelSet chosen(chosen_);
    const std::vector<std::string> names = chosen.defaultParts();
    QanCompSamC trial;
    // An empty default-part list counts as a failure, under the name shown in the message.
    std::string failed = names.empty() ? std::string("(no parts)") : addParts(trial, chosen, names);
    if (failed.empty()) {
        std::vector<std::string> oldNames;
        model_->listPartNames(oldNames);
        model_->removeAllParts();
        failed = addParts(*model_, chosen, names);
        if (!failed.empty()) {
            model_->removeAllParts();
            // The old parts are reloaded from the current set; whether that succeeds is not
            // checked.
            addParts(*model_, MorvaneModelSet(current_), oldNames);
        }
    }
    // Cleared on both paths, so errors left by failed part loads do not stay in the store.
    lastErrorClear();
    if (!failed.empty()) {
        morvaneMessageBox(owner, "Unable to load new model set.\n\nThe part \"" + failed + "\" could not be loaded.",
                          "Error", MB_ICONERROR);
        return false;
    }
    // Gamma is read only after a successful load and is applied only when the setting can be read.
    float gamma = 0;
    if (morvaneReadTextureGamma(&gamma))
        model_->setTextureGamma(gamma);
    return true;
}
