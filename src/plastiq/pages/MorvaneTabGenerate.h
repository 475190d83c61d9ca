#pragma once
// The Generate page: random and average faces within a racial group, and trackbars that move the
// face along the group's gender, age, caricature and asymmetry controls (shape and colour apart)
// and toward each of the other groups. A row of race tabs chooses the group.

#include "plastiq/pages/GenerateControls.h"
#include "plastiq/view/QanWinPage.h"
#include "plastiq/view/QanWinTabControl.h"
#include "platform/win/ScopedGdiObject.h"

#include <array>
#include <string>
#include <vector>

class QanCompSamC;

class MorvaneTabGenerateC : public QanWinViewPageT<QanWinTabControlC> {
public:
    static constexpr int generateId = 1200;
    static constexpr int setAverageId = 1201;
    static constexpr int firstLockId = 1214;

    MorvaneTabGenerateC();

    // Also chooses the small font: one pixel under the unit, or the unit itself on work areas of
    // at most 820 pixels.
    void setLayoutUnit(int unit);

    bool onCreate(HWND window, CREATESTRUCTA* params) override;
    void onDestroy(HWND window) override;
    LRESULT onSelChanging(HWND window, WPARAM wParam, NMHDR* header) override;
    LRESULT onSelChange(HWND window, WPARAM wParam, NMHDR* header) override;
    void onSize(HWND window, UINT type, int cx, int cy) override;
    void onPaint(HWND window) override;
    void onCommand(HWND window, int id, HWND control, int code) override;
    void onVScroll(HWND window, HWND trackbar, int code, int position) override;

    std::optional<MorvaneRaceTab> raceGroupOfTab() const;
    void refreshControls(HWND leaveAlone);

    // The sync and rand locks (check boxes 1214 to 1221), shared by the whole program.
    static bool lockFlag(int lockId);

private:
    enum class Font { main, small };
    struct Item {
        HWND handle;
        int id;
        const wchar_t* className;
        DWORD style;
        RECT box;
        std::wstring text;
        Font font;
    };

    QanCompSamC& face() const;
    const std::wstring& label(unsigned stringId) const { return labels_[stringId - 16]; }
    float trackbarValue(int index, const MorvaneRaceTab& race) const;
    void applyTrackbar(int index, float value, const MorvaneRaceTab& race);
    void pushUndo(HWND window, int tag);
    void layoutControls(HWND window);
    void layoutColumns(int top, int columnWidth, int trackbarWidth, int trackbarHeight, int left);
    void layoutRaceColumns(int top, int columnWidth, int trackbarWidth, int trackbarHeight, int left);
    void addTickLabels(int x, int width, int trackbarTop, int trackbarIndex, const std::vector<int>& positions,
                       unsigned firstString);
    int tickY(int trackbarTop, int trackbarIndex, int position) const;
    void measureTrackbar(HWND window, int width, int height);
    bool createItems(HWND window);
    HWND trackbarWindow(int index) const;

    int smallFontHeight_ = 15;
    ScopedFont mainFont_;
    ScopedFont smallFont_;
    int raceTab_ = 0;
    std::array<int, 5> raceTabIndexes_{};
    std::array<std::wstring, 48> labels_;
    std::vector<Item> items_;
    // Whether the model has asymmetric shape and colour controls, as when the controls were made:
    // a later layout places the same controls.
    std::array<bool, 2> asymmetricControls_{};
    // Thumb and channel of a trackbar of the page's size, for placing tick labels.
    int thumbHalf_ = 0;
    int channelStart_ = 0;
    int trackbarLength_ = 0;
    size_t titleItem_ = 0;
    std::array<size_t, 4> upperRaceLabels_{};
    std::array<size_t, 4> lowerRaceLabels_{};
};
