// The main window's commands that open dialogs and read or write files: faces, images of the
// view, the recent files, model sets and parts, custom textures and the help items.

#include "plastiq/shell/MorvaneMainWin.h"

#include "common/FilePaths.h"
#include "plastiq/shell/MorvaneAboutDlg.h"
#include "plastiq/shell/MorvaneChangeMainDlg.h"
#include "plastiq/shell/MorvaneChangeSubDlg.h"
#include "plastiq/shell/MorvaneCustomModelSetDlg.h"
#include "plastiq/shell/MorvaneCustomTextureDlg.h"
#include "plastiq/services/MorvaneFolders.h"
#include "plastiq/shell/MorvaneImageTarget.h"
#include "plastiq/shell/MorvaneLicenseDlg.h"
#include "plastiq/services/MorvaneMessageBox.h"
#include "plastiq/services/MorvaneModelSet.h"
#include "plastiq/services/MorvaneResourceIds.h"
#include "plastiq/services/MorvaneSettings.h"
#include "plastiq/view/QanFrameCapture.h"

#include <shellapi.h>

#include <algorithm>

namespace {

// Each filter is a pair of a display name and a pattern, each ending in a NUL. The string's own
// terminator closes the list.
constexpr char kOpenFilter[] = "Morvane File (*.mv)\0*.mv\0All Files (*.*)\0*.*\0";
constexpr char kSaveFilter[] = "Morvane File (*.mv)\0*.mv\0";
// The order sets the filter index: 1 bmp, 2 jpg, 3 tga, 4 tif. morvaneImageTarget receives that
// index with the typed name.
constexpr char kImageFilter[] = "Windows Bitmap (*.bmp)\0*.bmp\0JPEG/JFIF (*.jpg)\0*.jpg\0"
                                "Truevision Targa (*.tga)\0*.tga\0Tagged Image File Format (*.tif)\0*.tif\0";
constexpr const char* kManualAddress = "https://www.morvane.example/plastiq/manual";
constexpr const char* kAboutText = "Morvane Plastiq 3.5\r\nCopyright (c) Orrintal. All rights reserved.\r\n"
                                   "Version 3.5, built " __DATE__ "\r\n\r\nVisit us at https://www.morvane.example";

// The Save Image type chosen last, for this run only.
int imageFilterIndex = 1;

} // namespace

bool MorvaneMainWinC::onShellCommand(HWND window, int id)
{
    // Recent-file ids map to positions counted from the first id, so MORVANE_CMD_RECENT_FIRST + 2
    // opens the third entry.
    if (id >= MORVANE_CMD_RECENT_FIRST && id <= MORVANE_CMD_RECENT_LAST) {
        openRecent(window, size_t(id - MORVANE_CMD_RECENT_FIRST));
        return true;
    }
    switch (id) {
    case MORVANE_CMD_OPEN:
        openFromDialog(window);
        return true;
    case MORVANE_CMD_SAVE:
        saveFromDialog(window);
        return true;
    case MORVANE_CMD_SAVE_IMAGE:
        saveImage(window);
        return true;
    case MORVANE_CMD_NEW:
        newFace(window);
        return true;
    case MORVANE_CMD_CHANGE_MODEL_SET:
        changeModelSet(window);
        return true;
    case MORVANE_CMD_CHANGE_MODEL_PARTS:
        changeModelParts(window);
        return true;
    case MORVANE_CMD_CUSTOM_TEXTURE:
        customTexture(window);
        return true;
    case MORVANE_CMD_ABOUT:
        showAbout(window);
        return true;
    case MORVANE_CMD_MANUAL:
        openManual(window);
        return true;
    case MORVANE_CMD_LICENSE: {
        MorvaneLicenseModalDlgC license;
        license.doModal(hinstance, window);
        return true;
    }
    case MORVANE_CMD_EXPORT:
        return true;
    default:
        return false;
    }
}

void MorvaneMainWinC::repaintAfterFaceChange()
{
    InvalidateRect(leftPane_.display().handle(), nullptr, FALSE);
    InvalidateRect(leftPane_.viewOptions().handle(), nullptr, TRUE);
    InvalidateRect(tabHost_.handle(), nullptr, TRUE);
}

// The path becomes the current face, at the front of the recent files.
void MorvaneMainWinC::rememberFace(HWND window, const std::string& path)
{
    currentFace_ = path;
    updateTitle(window);
    // Every entry equal to the path in any letter case is removed before the path is put first, so
    // it appears once. For example, [b, A, c] with a gives [a, b, c].
    recentFiles_.erase(
        std::remove_if(recentFiles_.begin(), recentFiles_.end(),
                       [&](const std::string& entry) { return _stricmp(entry.c_str(), path.c_str()) == 0; }),
        recentFiles_.end());
    recentFiles_.insert(recentFiles_.begin(), path);
    rebuildRecentMenu(window);
}

void MorvaneMainWinC::openFromDialog(HWND window)
{
    std::string folder;
    // The dialog starts in the stored open folder, or in the examples folder when none is stored.
    lastFolder = morvaneReadOpenPath(folder) ? folder : morvaneExamplesFolder();
    int filterIndex = 1;
    std::string path = getOpenFileName(window, kOpenFilter, &filterIndex);
    // lastFolder is stored again whether a file was chosen or the dialog was cancelled.
    morvaneWriteOpenPath(lastFolder);
    if (path.empty())
        return;
    // A name that does not exist is tried again with .mv appended. Typing face opens face.mv, and
    // if that is missing too, openFace reports it.
    if (!qutFileExists(path))
        path += ".mv";
    openFace(window, path);
}

void MorvaneMainWinC::saveFromDialog(HWND window)
{
    std::string folder;
    lastFolder = morvaneReadSavePath(folder) ? folder : morvaneDocumentsFolder();
    int filterIndex = 1;
    // A face that came from a file, or was saved before, is offered under its own name.
    const std::string typed = getSaveFileName(window, kSaveFilter, &filterIndex, currentFace_);
    morvaneWriteSavePath(lastFolder);
    // saveFaceAs shows its own error, so a failed save leaves the undo ring and the current face
    // as they were.
    if (typed.empty() || !saveFaceAs(window, typed))
        return;
    std::string base, extension;
    std::string path = typed;
    // Rebuilds the name that saveFaceAs wrote, so dir\face becomes dir\face.mv and the remembered
    // path matches the file on disk.
    if (qutSplitPath(typed, folder, base, extension) && extension.empty())
        path = folder + base + ".mv";
    // A saved face has nothing unsaved, so the ring is emptied before the path is remembered.
    clearUndo(window);
    rememberFace(window, path);
}

void MorvaneMainWinC::saveImage(HWND window)
{
    std::string folder;
    lastFolder = morvaneReadSavePath(folder) ? folder : morvaneDocumentsFolder();
    // imageFilterIndex preselects the type chosen last. After the dialog, it picks the format for
    // the file.
    const std::string typed = getSaveFileName(window, kImageFilter, &imageFilterIndex);
    morvaneWriteSavePath(lastFolder);
    if (typed.empty())
        return;
    const QimRgbaImage image = qanCaptureFrame(leftPane_.display());
    if (!morvaneWriteImage(morvaneImageTarget(typed, imageFilterIndex), image))
        morvaneMessageBox(window, "Unable to save the image.", "Error", MB_ICONERROR);
}

void MorvaneMainWinC::resetFace()
{
    // Clears both channels and both symmetry blocks, four blocks in all.
    for (int channel = 0; channel < 2; ++channel)
        for (int symmetry = 0; symmetry < 2; ++symmetry)
            model_.clearCoeffBlock(channel, symmetry);
    constexpr int allRaces = 0, gender = 0, age = 1, caricature = 0;
    // Then, for each channel, the gender control is set to 1, age to 30 and caricature 0 to 0.
    for (int channel = 0; channel < 2; ++channel) {
        model_.setLinearControl(allRaces, gender, channel, 1.0f);
        model_.setLinearControl(allRaces, age, channel, 30.0f);
        model_.setCaricature(allRaces, channel, caricature, 0.0f);
    }
    model_.resetMorphTargets();
    model_.resetCoeffControls();
}

// The current face's path stays; only its name in the title goes, as the face is no longer it.
void MorvaneMainWinC::newFace(HWND window)
{
    // New forgets the undo steps, so work not saved would be lost without the question.
    if (!offerSave(window, L"Do you want to save your work before starting a new face?"))
        return;
    // Fitted data is cleared only when there is a fitted detail JPEG or at least one coefficient
    // control.
    if (!model_.fittedDetailJpeg().empty() || model_.coeffControlCount() > 0)
        model_.clearFittedData();
    resetFace();
    // Emptied after the reset, so the cleared face cannot be undone back to the old one and
    // closing no longer asks to save.
    clearUndo(window);
    currentFace_.clear();
    updateTitle(window);
    repaintAfterFaceChange();
}

void MorvaneMainWinC::openRecent(HWND window, size_t position)
{
    constexpr size_t menuEntries = MORVANE_CMD_RECENT_LAST - MORVANE_CMD_RECENT_FIRST + 1;
    // The position must lie inside both the list and the menu's LAST - FIRST + 1 entries. An entry
    // that fails to open is dropped, and the menu is rebuilt in every case.
    if (position < recentFiles_.size() && position < menuEntries) {
        const std::string path = recentFiles_[position];
        if (!openFace(window, path))
            recentFiles_.erase(recentFiles_.begin() + std::ptrdiff_t(position));
    }
    rebuildRecentMenu(window);
}

void MorvaneMainWinC::changeModelSet(HWND window)
{
    MorvaneChangeMainModalDlgC dialog(&model_, currentModelSet_);
    const INT_PTR result = dialog.doModal(hinstance, window);
    // A result of 1 accepts the chosen set, -1 shows the custom model set information, and
    // anything else only redraws the view.
    if (result == 1) {
        currentModelSet_ = dialog.chosenSet();
        const std::string keywords = MorvaneModelSet(currentModelSet_).keywordFile();
        // The set's keyword file is loaded only when it exists.
        if (qutFileExists(keywords))
            setModelSetFile(keywords);
        MorvaneDispWinC& display = leftPane_.display();
        RECT place;
        // Only the size of the old view's screen rectangle is used. The new view is created at 0,
        // 0 of the left pane with the same width and height.
        GetWindowRect(display.handle(), &place);
        SendMessageA(display.handle(), WM_CLOSE, 0, 0);
        display.create(&model_, hinstance, leftPane_.handle(), 0, 0, place.right - place.left,
                       place.bottom - place.top);
        ShowWindow(display.handle(), SW_SHOWNORMAL);
        InvalidateRect(leftPane_.viewOptions().handle(), nullptr, TRUE);
        InvalidateRect(tabHost_.handle(), nullptr, TRUE);
        updateTitle(window);
    } else if (result == -1) {
        MorvaneCustomModelSetModalDlgC information;
        information.doModal(hinstance, window);
    } else {
        leftPane_.display().redraw(false);
    }
}

void MorvaneMainWinC::changeModelParts(HWND window)
{
    MorvaneChangeSubModalDlgC dialog(&model_, currentModelSet_);
    // Anything but IDOK leaves the face and the view as they are.
    if (dialog.doModal(hinstance, window) != IDOK)
        return;
    MorvaneDispWinC& display = leftPane_.display();
    // Sets the texture flag to its own value, which re-applies the current texture state to the
    // view after the parts changed.
    display.setTextureOn(display.isTextureOn());
    repaintAfterFaceChange();
}

void MorvaneMainWinC::customTexture(HWND window)
{
    MorvaneCustomTextureModalDlgC dialog(&leftPane_.display(), &model_, MorvaneModelSet(currentModelSet_).folder());
    dialog.doModal(hinstance, window);
}

void MorvaneMainWinC::showAbout(HWND window)
{
    MorvaneAboutModalDlgC about(std::string("About ") + programTitle, kAboutText);
    about.doModal(hinstance, window);
}

void MorvaneMainWinC::openManual(HWND window)
{
    const INT_PTR result =
        reinterpret_cast<INT_PTR>(ShellExecuteA(window, "open", kManualAddress, nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecuteA returns a value above 32 on success. Smaller values are errors and are
    // reported in a dialog.
    if (result > 32)
        return;
    MorvaneAboutModalDlgC error("Error", std::string("Unable to open ") + kManualAddress);
    error.doModal(hinstance, window);
}
