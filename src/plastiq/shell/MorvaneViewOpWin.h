#pragma once
// The view-options panel below the 3D view: viewport help, the detail texture and its
// modulation, the texture overlays, the texture gamma, the model parts, and the face's polygon
// and vertex counts.

#include "plastiq/shell/MorvaneViewOpLayout.h"
#include "plastiq/view/QanWinBasic.h"
#include "platform/win/ScopedGdiObject.h"

#include <string>

class MorvaneDispWinC;
class QanCompSamC;

class MorvaneViewOpWinC : public QanWinBasicC {
public:
    // Control ids.
    static constexpr int helpId = 1100;
    static constexpr int detailLabelId = 1101;
    static constexpr int detailComboId = 1102;
    static constexpr int modulationLabelId = 1103;
    static constexpr int modulationId = 1104;
    static constexpr int modulationLowId = 1105;
    static constexpr int modulationHighId = 1106;
    static constexpr int overlayId = 1107;
    static constexpr int gammaLabelId = 1108;
    static constexpr int gammaId = 1109;
    static constexpr int gammaLowId = 1110;
    static constexpr int gammaMiddleId = 1111;
    static constexpr int gammaHighId = 1112;
    static constexpr int polysId = 1113;

    MorvaneViewOpWinC() : QanWinBasicC(false) {}
    ~MorvaneViewOpWinC() override;

    // False without a display window.
    bool create(MorvaneDispWinC* display, HINSTANCE instance, HWND parent, int x, int y, int width, int height);
    void getCreateParams(CREATESTRUCTA& params) override;
    bool onCreate(HWND window, CREATESTRUCTA* params) override;
    void onDestroy(HWND window) override;
    void onSize(HWND window, UINT type, int width, int height) override;
    void onPaint(HWND window) override;
    void onCommand(HWND window, int id, HWND control, int code) override;
    void onHScroll(HWND window, HWND trackbar, int code, int position) override;

    // The layout unit and the height of the small font, handed on by the main window.
    void setUnits(int unit, int smallHeight)
    {
        unit_ = unit;
        smallHeight_ = smallHeight;
    }

    // Fills the detail-texture list from the model and selects the current one.
    void refreshDetailList();

    // Trackbar positions: the detail amount (0 to 1.5) on 0..150, the texture gamma (1.5 to 2.5)
    // on 150..250, rounded half up and held to the range.
    static int modulationPosition(double amount);
    static int gammaPosition(double gamma);

    static constexpr DWORD style = WS_CHILD | WS_VISIBLE;
    static constexpr DWORD exStyle = WS_EX_CONTROLPARENT | WS_EX_CLIENTEDGE;

private:
    QanCompSamC& model() const;
    MorvaneViewOpLayout computeLayout(HWND window) const;
    bool createControls(HWND window, const MorvaneViewOpLayout& layout);
    void moveControls(const MorvaneViewOpLayout& layout);
    void destroyControls();
    void enableControls();
    void drawCounts(HDC dc);
    void showHelp(HWND window);
    void chooseOverlays(HWND window);
    HWND control(int id) const { return GetDlgItem(hwnd, id); }

    MorvaneDispWinC* display_ = nullptr;
    int unit_ = 16;
    int smallHeight_ = 15;
    ScopedFont font_;
    ScopedFont smallFont_;
    std::wstring helpText_;
    std::wstring helpCaption_;
    std::wstring countsText_;
    MorvaneBox countsBox_{};
};
