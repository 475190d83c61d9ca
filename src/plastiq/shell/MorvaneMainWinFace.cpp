// The face file of the main window (open, save, the close prompt), the undo ring's messages and
// commands, and the commands the window carries out itself.

#include "plastiq/shell/MorvaneMainWin.h"

#include "common/FilePaths.h"
#include "plastiq/face/MvFile.h"
#include "plastiq/services/MorvaneFolders.h"
#include "plastiq/services/MorvaneMessageBox.h"
#include "plastiq/shell/MorvaneMessages.h"
#include "plastiq/services/MorvaneResourceIds.h"
#include "plastiq/services/MorvaneSettings.h"
#include "plastiq/util/QutStrings.h"

#include <algorithm>

namespace {

constexpr char faceFilter[] = "Morvane File (*.mv)\0*.mv\0";

} // namespace

bool MorvaneMainWinC::confirmClose(HWND window)
{
    std::wstring text;
    if (qutLoadStringResource(hinstance, MORVANE_STRING_CLOSE_PROMPT, text) == 0)
        text = L"Do you want to save your work before closing Morvane?";
    return offerSave(window, text);
}

bool MorvaneMainWinC::offerSave(HWND window, const std::wstring& text)
{
    if (!hasUnsavedChanges())
        return true;
    std::wstring caption;
    if (qutLoadStringResource(hinstance, MORVANE_STRING_CLOSE_CAPTION, caption) == 0)
        caption = L"Question";
    switch (morvaneMessageBoxW(window, text, caption, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDNO:
        return true;
    case IDYES: {
        std::string folder;
        lastFolder = morvaneReadSavePath(folder) ? folder : morvaneDocumentsFolder();
        int filterIndex = 1;
        const std::string path = getSaveFileName(window, faceFilter, &filterIndex, currentFace_);
        // A cancelled or failed save keeps the window and the work.
        return !path.empty() && saveFaceAs(window, path);
    }
    default:
        return false;
    }
}

bool MorvaneMainWinC::saveFaceAs(HWND window, std::string path)
{
    std::string folder;
    std::string base;
    std::string extension;
    if (qutSplitPath(path, folder, base, extension) && extension.empty()) {
        path = folder + base + ".mv";
        // The dialog asked about replacing the name as typed, not the one written.
        if (qutFileExists(path) && morvaneMessageBox(window, path + " already exists.\nDo you want to replace it?",
                                                     "Save As", MB_YESNO | MB_ICONWARNING) != IDYES)
            return false;
    }
    if (!model_.saveFace(path)) {
        morvaneMessageBox(window, "Unable to save face data.", "Error", MB_ICONERROR);
        return false;
    }
    return true;
}

bool MorvaneMainWinC::openFace(HWND window, const std::string& path)
{
    if (!qutFileExists(path)) {
        morvaneMessageBox(window, "File doesn't exist.", "Error", MB_ICONERROR);
        return false;
    }
    // The undo state is pushed only once the file was read, so a file that cannot be read leaves
    // no undo step behind.
    QanSavedFace face;
    if (!qanLoadMvFile(path, face)) {
        morvaneMessageBox(window, "Unable to load face data.", "Error", MB_ICONERROR);
        return false;
    }
    QanCoeffSet present;
    model_.getCoeffs(present);
    onPushUndo(window, -1, &present);
    if (!model_.applySavedFace(face)) {
        morvaneMessageBox(window, "Unable to load face data.", "Error", MB_ICONERROR);
        return false;
    }
    // The Tween page blends from the face as opened.
    if (tabHost_.selectedTab() == tabTween && tabHost_.tweenPage().isOpen())
        SendMessageA(tabHost_.tweenPage().handle(), morvaneMsgTweenAnchor, 0, 0);
    repaintAfterFaceChange();
    rememberFace(window, path);
    return true;
}

void MorvaneMainWinC::onPushUndo(HWND window, int tag, const QanCoeffSet* snapshot)
{
    if (!undoRing_.push(snapshot, tag))
        return;
    // Pushed before the change: the detail shown now is that of the state stored.
    undoRing_.recordDetail(model_);
    setMenuItemGrayed(window, MORVANE_CMD_UNDO, false);
    setMenuItemGrayed(window, MORVANE_CMD_REDO, undoRing_.nothingToRedo());
}

void MorvaneMainWinC::undo(HWND window)
{
    // A state the present model set cannot take is not applied: the face and the ring stay.
    if (!undoRing_.cannotUndo() && !undoRing_.undo(model_))
        MessageBeep(MB_ICONWARNING);
    repaintAfterFaceChange();
    updateUndoRedoItems(window);
}

void MorvaneMainWinC::redo(HWND window)
{
    if (!undoRing_.nothingToRedo() && !undoRing_.redo(model_))
        MessageBeep(MB_ICONWARNING);
    // The view-options panel too: a step across a fit or an open changes the detail texture.
    repaintAfterFaceChange();
    updateUndoRedoItems(window);
}

void MorvaneMainWinC::clearUndo(HWND window)
{
    undoRing_.clear();
    updateUndoRedoItems(window);
}

void MorvaneMainWinC::onCommand(HWND window, int id, HWND control, int notification)
{
    switch (id) {
    case MORVANE_CMD_EXIT:
        PostMessageA(window, WM_CLOSE, 0, 0);
        break;
    case MORVANE_CMD_UNDO:
        undo(window);
        break;
    case MORVANE_CMD_REDO:
        redo(window);
        break;
    default:
        if (!onShellCommand(window, id))
            QanWinSpliterC::onCommand(window, id, control, notification);
        break;
    }
}
