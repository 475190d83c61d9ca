/*
 * Fills two sorted list boxes with the mesh parts found in the current set's folder. A part goes
 * to the shown list when the face model already has a part of the same name, and to the hidden
 * list otherwise. Each list box has a vector of part names, shown_ or hidden_, kept at the same
 * indices as its entries, so every insert and delete is made in both. namesOf maps a list id to
 * its vector. The Show and Hide buttons move entries between the lists. OK calls applyParts, which
 * removes and adds parts while keeping the model's coefficients and morph values.
 */
#include "plastiq/shell/MorvaneChangeSubDlg.h"

#include "plastiq/util/InternalError.h"
#include "plastiq/face/CompSam.h"
#include "plastiq/shell/MorvaneDialogIds.h"
#include "plastiq/services/MorvaneFolders.h"
#include "plastiq/services/MorvaneMessageBox.h"
#include "plastiq/services/MorvaneModelSet.h"
#include "plastiq/shell/MorvanePartNames.h"
#include "plastiq/services/MorvaneSettings.h"
#include "plastiq/services/MorvaneWorkingFolder.h"

#include <algorithm>

namespace {

std::wstring listText(HWND list, int index)
{
    // LB_GETTEXTLEN gives LB_ERR (-1) for a bad index, which is clamped to 0. One more wchar holds
    // the terminator: e.g. a 5-character entry gets a 6-wide buffer, and the resize drops the
    // terminator again.
    std::wstring text(size_t(std::max<LRESULT>(0, SendMessageW(list, LB_GETTEXTLEN, WPARAM(index), 0))) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(wcslen(text.c_str()));
    return text;
}

// Adds a display name to a sorted list box and its part name at the same place in the list.
void insertSorted(HWND list, std::vector<std::string>& names, const std::wstring& text, const std::string& name)
{
    const LRESULT at = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // A negative result (LB_ERR or LB_ERRSPACE) adds no name, which keeps the list and the vector
    // the same length. The min keeps an index past the vector's end inside it.
    if (at >= 0)
        names.insert(names.begin() + std::min<size_t>(size_t(at), names.size()), name);
}

} // namespace

MorvaneChangeSubModalDlgC::MorvaneChangeSubModalDlgC(QanCompSamC* model, std::string currentSet)
    : QanWinCommandDlgC(MORVANE_DIALOG_CHANGE_PARTS), model_(model), current_(std::move(currentSet))
{}

std::string MorvaneChangeSubModalDlgC::setFolder() const
{
    // Computed afresh from current_ on each call.
    return MorvaneModelSet(current_).folder();
}

std::vector<std::string>& MorvaneChangeSubModalDlgC::namesOf(int listId)
{
    // Any id other than the shown list maps to hidden_.
    return listId == MORVANE_PARTS_SHOWN ? shown_ : hidden_;
}

INT_PTR MorvaneChangeSubModalDlgC::onInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam)
{
    const MorvaneWorkingFolderKeeper keeper;
    if (!model_) {
        internalError(internal_error_ids::changeModelPartsWithoutModel);
        // Closes with 0, the same result as Cancel.
        EndDialog(dialog, 0);
        return TRUE;
    }
    std::vector<std::string> available;
    // Only parts found in the set's folder are listed. A loaded part not among them is in neither
    // list, so applyParts removes it.
    morvaneListTriParts(setFolder(), available);
    std::vector<std::string> loaded;
    model_->listPartNames(loaded);
    for (const std::string& part : available) {
        // Names are compared with morvaneSamePartName rather than ==, both here and in applyParts.
        const bool isLoaded = std::any_of(loaded.begin(), loaded.end(),
                                          [&part](const std::string& name) { return morvaneSamePartName(name, part); });
        const int listId = isLoaded ? MORVANE_PARTS_SHOWN : MORVANE_PARTS_HIDDEN;
        insertSorted(GetDlgItem(dialog, listId), namesOf(listId), morvanePartDisplayName(setFolder(), part), part);
    }
    return QanWinCommandDlgC::onInitDialog(dialog, wParam, lParam);
}

bool MorvaneChangeSubModalDlgC::onCommand(HWND dialog, int id, HWND, int)
{
    switch (id) {
    case MORVANE_PARTS_SHOW:
        moveEntries(dialog, MORVANE_PARTS_HIDDEN, MORVANE_PARTS_SHOWN, false);
        return true;
    case MORVANE_PARTS_HIDE:
        moveEntries(dialog, MORVANE_PARTS_SHOWN, MORVANE_PARTS_HIDDEN, false);
        return true;
    case MORVANE_PARTS_SHOW_ALL:
        moveEntries(dialog, MORVANE_PARTS_HIDDEN, MORVANE_PARTS_SHOWN, true);
        return true;
    case MORVANE_PARTS_HIDE_ALL:
        moveEntries(dialog, MORVANE_PARTS_SHOWN, MORVANE_PARTS_HIDDEN, true);
        return true;
    case IDOK:
        // A model without any part shows nothing and cannot be edited: keep the dialog open.
        if (shown_.empty()) {
            morvaneMessageBox(dialog, "Please leave at least one part to show.", "Error", MB_ICONERROR);
            return true;
        }
        applyParts();
        // Ends with IDOK only after the parts were applied; Cancel ends with 0 and leaves the
        // model untouched.
        EndDialog(dialog, IDOK);
        return true;
    case IDCANCEL:
        EndDialog(dialog, 0);
        return true;
    default:
        return false;
    }
}

void MorvaneChangeSubModalDlgC::moveEntries(HWND dialog, int fromId, int toId, bool all)
{
    HWND from = GetDlgItem(dialog, fromId);
    HWND to = GetDlgItem(dialog, toId);
    std::vector<std::string>& fromNames = namesOf(fromId);
    std::vector<std::string>& toNames = namesOf(toId);
    // From the bottom, so the indices of the entries still to move stay valid.
    for (int i = int(SendMessageW(from, LB_GETCOUNT, 0, 0)) - 1; i >= 0; --i) {
        // LB_GETSEL is positive for a selected entry, 0 for an unselected one and negative on
        // error. Unless all is set, only selected entries move.
        if (!all && SendMessageW(from, LB_GETSEL, WPARAM(i), 0) <= 0)
            continue;
        // An entry with no matching name in the vector is left where it is.
        if (size_t(i) >= fromNames.size())
            continue;
        // The text and name are read before the delete, because the delete shifts later entries.
        // E.g. with entries 1 and 3 selected, entry 3 moves first and entry 1 is still at index 1.
        const std::wstring text = listText(from, i);
        const std::string name = fromNames[size_t(i)];
        SendMessageW(from, LB_DELETESTRING, WPARAM(i), 0);
        fromNames.erase(fromNames.begin() + i);
        insertSorted(to, toNames, text, name);
    }
}

void MorvaneChangeSubModalDlgC::applyParts()
{
    std::vector<std::string> loaded;
    model_->listPartNames(loaded);
    // The coefficients and morph values are saved before any part changes and set again at the
    // end, so the face keeps its shape across the new part list.
    QanCoeffSet coeffs;
    model_->getCoeffs(coeffs);
    std::vector<std::wstring> morphNames;
    std::vector<float> morphValues;
    model_->listMorphTargets(morphNames, morphValues);

    std::vector<std::string> toAdd = shown_;
    // Each loaded part that matches a shown name is kept and that name is struck from toAdd; the
    // other loaded parts are removed. E.g. with a and b loaded and b and c shown, b stays, a goes,
    // and c is left to add.
    for (const std::string& part : loaded) {
        const auto kept = std::find_if(toAdd.begin(), toAdd.end(),
                                       [&part](const std::string& name) { return morvaneSamePartName(name, part); });
        if (kept != toAdd.end())
            toAdd.erase(kept);
        else
            model_->removePart(part);
    }
    for (const std::string& name : toAdd)
        if (model_->addPartFromBase(setFolder() + name))
            model_->refreshPart(name);
    model_->setCoeffs(coeffs);
    model_->setMorphTargetValues(morphNames, morphValues);
    float gamma = 0;
    if (morvaneReadTextureGamma(&gamma))
        model_->setTextureGamma(gamma);
}
