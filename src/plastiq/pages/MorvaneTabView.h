#pragma once
// The View page: how the 3D view draws the face (shading, texture, wireframe, shiny highlights),
// how the mouse turns it, the background colour, a photograph behind or over the face with its
// opacity, the ambient brightness, three lighting presets and, in the light-source panel, each
// of the three lights. Every control writes straight into the view and repaints it; the page
// keeps no state of its own and reads the view again whenever it paints. Nothing here is an
// undo step: the face does not change.

#include "plastiq/pages/FolderSetting.h"
#include "plastiq/pages/MorvaneNumberEdit.h"
#include "plastiq/pages/MorvaneTabLightSrc.h"
#include "plastiq/pages/PlacedControlsPage.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class MorvaneTabViewC : public MorvanePlacedControlsPageC {
public:
    static constexpr int gouraudId = 1302;
    static constexpr int phongId = 1303;
    static constexpr int flatId = 1304;
    static constexpr int textureOffId = 1306;
    static constexpr int textureOnId = 1307;
    static constexpr int wireframeId = 1308;
    static constexpr int shinyId = 1309;
    static constexpr int panTiltId = 1311;
    static constexpr int threeDofId = 1312;
    static constexpr int backgroundColourId = 1313;
    static constexpr int overlayId = 1315;
    static constexpr int underlayId = 1316;
    static constexpr int photoButtonId = 1318;
    static constexpr int opacityId = 1320;
    static constexpr int ambientId = 1326;
    static constexpr int ambientEditId = 1329;
    static constexpr int firstPresetId = 1330;

    // What the page asks of the application shell, which the main window hands in: the
    // background-colour dialog and the folder setting in which photographs are looked for.
    // Missing services leave the colour button without effect and the folder to the dialog.
    struct ShellServices {
        std::function<void(HWND owner, QanWin3dCSamC* view)> chooseBackgroundColour;
        MorvaneFolderSetting photoFolder;
    };

    MorvaneTabViewC();

    void setShellServices(ShellServices services) { shell_ = std::move(services); }

    LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    bool onCreate(HWND window, CREATESTRUCTA* params) override;
    void onDestroy(HWND window) override;
    // The view may have changed elsewhere: the mouse moves the first light, keys switch modes.
    void onPaint(HWND window) override;
    void onCommand(HWND window, int id, HWND control, int code) override;
    void onHScroll(HWND window, HWND trackbar, int code, int position) override;

    // Shows the view's present settings in every control of the page and the light panel.
    void refreshControls();
    MorvaneTabLightSrcC& lightPanel() { return lights_; }

private:
    void layoutControls(HWND window) override;
    void moveControls(HWND window) override;
    int layoutRadioGroup(int groupId, int left, int top, const std::vector<int>& radios);
    void layoutPhotoGroup(int left, int top, int width);
    int layoutLightingGroup(int left, int top, int width);
    bool setUpControls(HWND window);
    void setUpTrackbar(int id, int lineSize, int pageSize, int ticFrequency);
    void refreshAmbient();
    void refreshPhotoControls();
    void checkRadio(int first, int last, int chosen);
    void redrawView();
    void repaintView();
    void loadOrClearPhoto(HWND window);
    void loadPhoto(HWND window);
    void commitAmbient(const std::string& text);
    std::wstring label(int id) const;
    int textWidth(const std::wstring& text) const;

    ShellServices shell_;
    MorvaneTabLightSrcC lights_;
    MorvaneNumberEditC ambientEdit_;
    std::map<int, std::wstring> labels_;
    RECT lightPanelBox_{};
};
