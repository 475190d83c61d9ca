#pragma once
// A scrolling child window with one row per slider: a label above a trackbar with an edit box
// beside it. What the sliders mean (count, range, values, what a change does) is left to derived
// classes through the pure virtual operations.

#include "plastiq/view/QanWinBasic.h"
#include "platform/win/ScopedGdiObject.h"

#include <string>
#include <vector>

struct QanSliderRow {
    HWND label = nullptr;
    HWND trackbar = nullptr;
    HWND edit = nullptr;
    WNDPROC oldEditProc = nullptr;
};

class QanWinSlidersC : public QanWinBasicC {
public:
    QanWinSlidersC(int firstControlId, bool quitOnDestroy);
    ~QanWinSlidersC() override;

    LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    bool onCreate(HWND window, CREATESTRUCTA* params) override;
    void onDestroy(HWND window) override;

    virtual void setAllToZero() = 0;
    void onSize(HWND panel, UINT type, int cx, int cy) override;
    void onPaint(HWND panel) override;
    void onVScroll(HWND panel, HWND scrollBar, int code, int position) override;
    void onHScroll(HWND panel, HWND trackbar, int code, int position) override;
    void onCommand(HWND panel, int id, HWND control, int code) override;
    virtual int rangeMin() = 0;
    virtual int rangeMax() = 0;
    virtual int pageSize() = 0;
    virtual int lineSize() = 0;
    virtual int tickFrequency() = 0;
    virtual int valueToPosition(float value) = 0;
    virtual float positionToValue(int position) = 0;
    virtual int rowCount() = 0;
    virtual void onTrackbar(HWND panel, int position, HWND trackbar, int row) = 0;
    virtual void onValueTyped(HWND panel, float value, HWND edit, int row) = 0;
    virtual float rowValue(HWND panel, int row) = 0;
    virtual void refreshRow(HWND panel, int row) = 0;

    // Refused once the window exists; lfHeight must be positive (it is the row text height).
    bool setFont(const LOGFONTA& description);
    // The widest value text the edit boxes must show whole, measured in the row font when the
    // window is created; the boxes are never narrower than three text heights.
    void setWidestValueText(const std::wstring& text) { widestValueText = text; }
    void createRows(HWND panel);
    void refreshVisibleRows(HWND panel);
    void destroyRows();
    void destroyRowsAndFont(HWND panel);
    // The number of rows created; equals rowCount() after createRows.
    int createdRowCount() const { return static_cast<int>(rows.size()); }

    static LRESULT CALLBACK staticEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    // The edit boxes' width: the widest value text with room for the border and margins.
    void measureEditWidth(HWND panel);
    void computeLayout(HWND panel);
    void positionRows(HWND panel);
    // Moves the three controls of every row to the boxes of the last layout.
    void moveRows(UINT flags);
    LRESULT editProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);

    // Whether a trackbar whose top is at y takes part in the tab order.
    bool trackbarInView(int y, bool admitBottomEdge) const;
    void commitRow(HWND panel, int row);
    void moveToNextField(HWND panel, int row);

    LOGFONTA logFont{};
    ScopedFont font;
    int textHeight = 0;
    std::wstring widestValueText;
    int editWidth = 0;
    int firstId;
    int firstRow = 0;
    std::vector<QanSliderRow> rows;
    RECT client{};
    int pitch = 0;
    int totalHeight = 0;
    int rowsVisible = 0;
    int rowsFullyVisible = 0;
    int labelBox[4] = {};
    int thumbLength = 0;
    int trackBox[4] = {};
    int editBox[4] = {};
};
