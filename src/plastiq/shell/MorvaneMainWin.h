#pragma once
// The program's one top-level window and the owner of everything the user works on: the face
// model, the left pane (3D view above the view options), the tab host with the editing pages, the
// undo ring, the recent files, the current model set and the current face file. A left/right
// splitter: the left pane, a bar the user drags, the tab host.

#include "plastiq/face/CompSam.h"
#include "plastiq/shell/MorvaneLeftWin.h"
#include "plastiq/pages/MorvaneTabMainWin.h"
#include "plastiq/shell/MorvaneUndoRing.h"
#include "plastiq/view/QanSurfRender.h"
#include "plastiq/view/QanWinSpliter.h"

#include <string>
#include <vector>

class MorvaneMainWinC : public QanWinSpliterC {
public:
    MorvaneMainWinC();
    ~MorvaneMainWinC() override;

    // Registers the class of the main window or the left pane (they share the icon).
    static bool registerShellClass(QanWinBasicC& window, HINSTANCE instance);

    bool registerClass(HINSTANCE instance) override;
    void getCreateParams(CREATESTRUCTA& params) override;
    LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    bool onCreate(HWND window, CREATESTRUCTA* params) override;
    void onDestroy(HWND window) override;
    bool createPane(HWND parent, int index) override;
    HWND paneWindow(int index) override;
    bool paneMinSize(int index, int* width, int* height) override;
    void onGetMinMaxInfo(HWND window, MINMAXINFO* info) override;
    void onCommand(HWND window, int id, HWND control, int notification) override;

    // Start-up: the life of the program from the model files to the exit code.
    int run(HINSTANCE instance, int showCommand);
    bool loadStartupModelSet();
    bool loadPart(const std::string& tri, const std::string& egm, const std::string& texture, const std::string& egt,
                  const std::string& keywords, const std::string& grid, bool quiet);
    bool addPartFromTri(const std::string& base);
    void rememberModelSetFolder(const std::string& meshPath);
    bool findLastModelSet(std::string& name, std::vector<std::string>& parts);
    void collectDetailTextures();
    void saveModelSetState();
    void setModelSetFile(const std::string& path);
    bool loadControlFile(const std::string& path);

    // The face file and the menus.
    bool openFace(HWND window, const std::string& path);
    // Writes the face, with ".mv" appended to a name without extension; shows the failure.
    bool saveFaceAs(HWND window, std::string path);
    void rebuildRecentMenu(HWND window);
    void updateTitle(HWND window);
    void onPushUndo(HWND window, int tag, const QanCoeffSet* snapshot);
    void undo(HWND window);
    void redo(HWND window);
    void clearUndo(HWND window);
    void closePanes(HWND window);
    // Whether closing asks to save: something can be undone, or the face changed in a way that
    // cannot be undone since it was last new or saved.
    bool hasUnsavedChanges() const;

    // The commands of the menus, the accelerators and the recent files that open dialogs, read
    // and write files; false for an id that is none of them.
    bool onShellCommand(HWND window, int id);
    void resetFace();

    void setLayoutUnit(int unit) { layoutUnit_ = unit; }
    QanCompSamC& model() { return model_; }
    MorvaneLeftWinC& leftPane() { return leftPane_; }
    MorvaneTabMainWinC& tabHost() { return tabHost_; }
    MorvaneUndoRingC& undoRing() { return undoRing_; }
    const std::string& currentFace() const { return currentFace_; }
    std::vector<std::string>& recentFiles() { return recentFiles_; }

    static constexpr const char* programTitle = "Morvane Plastiq 3.5";

private:
    void installMenu(HWND window, int menuId);
    // Save and Save Image enabled, Export grayed: every menu the window shows.
    static void prepareMenu(HMENU menu);
    void setMenuItemGrayed(HWND window, UINT command, bool grayed);
    void updateUndoRedoItems(HWND window);
    void storePlacement(HWND window);
    // The close prompt; false when the window is to stay.
    bool confirmClose(HWND window);
    // Asks with `text` whether to save unsaved work first, and saves it when asked to; false
    // when the user cancels, or the save does not happen, and the work is to stay.
    bool offerSave(HWND window, const std::wstring& text);
    void onDropFiles(HWND window, HDROP drop);
    void repaint(HWND pane);
    void openFromDialog(HWND window);
    void saveFromDialog(HWND window);
    void saveImage(HWND window);
    void newFace(HWND window);
    void openRecent(HWND window, size_t position);
    void changeModelSet(HWND window);
    void changeModelParts(HWND window);
    void customTexture(HWND window);
    void showAbout(HWND window);
    void openManual(HWND window);
    void rememberFace(HWND window, const std::string& path);
    void repaintAfterFaceChange();

    int layoutUnit_ = 16;
    std::string currentModelSet_;
    std::string currentFace_;
    std::vector<std::string> recentFiles_;
    std::vector<std::string> visibleParts_;
    QanViewGraphicsC graphics_;
    QanCompSamC model_;
    MorvaneLeftWinC leftPane_;
    MorvaneTabMainWinC tabHost_;
    MorvaneUndoRingC undoRing_;
};
