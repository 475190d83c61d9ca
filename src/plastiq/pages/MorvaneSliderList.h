#pragma once
// What the two slider lists of the pages share: they work on the face of the 3D view, show a
// text of their own when they have no rows, and carry values in hundredths on their trackbars.

#include "plastiq/view/QanWinPage.h"
#include "plastiq/view/QanWinSliders.h"
#include "platform/win/ScopedGdiObject.h"

#include <string>

class QanCompSamC;

class MorvaneSliderListC : public QanWinViewPageT<QanWinSlidersC> {
public:
    explicit MorvaneSliderListC(int firstControlId);

    void getCreateParams(CREATESTRUCTA& params) override;
    void onPaint(HWND panel) override;
    int valueToPosition(float value) override;
    float positionToValue(int position) override;
    // A move of a row's thumb, or a value typed into its edit box (held to the trackbar's range;
    // one that is no finite number only shows the row again), goes to applyValue.
    void onTrackbar(HWND panel, int position, HWND trackbar, int row) override;
    void onValueTyped(HWND panel, float value, HWND edit, int row) override;

    // Row font and empty-list font; called before the window is created.
    void setFonts(int rowHeight, int messageHeight);
    const std::wstring& emptyListText() const { return emptyText_; }

protected:
    QanCompSamC& face() const;
    // Writes the row's label, puts its thumb at the value and shows the value with two decimals.
    void showRow(int row, const std::wstring& label, float value);
    // Sets the row's value on the face and shows the change.
    virtual void applyValue(HWND panel, int row, float value) = 0;
    void paintEmptyText(HWND panel);

    ScopedFont messageFont_;
    int messageFontHeight_ = 0;
    std::wstring emptyText_;
};
