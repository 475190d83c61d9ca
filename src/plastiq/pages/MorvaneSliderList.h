#pragma once
// What the two slider lists of the pages share: they work on the face of the 3D view, show a
// text of their own when they have no rows, and carry values in hundredths on their trackbars.

#include "plastiq/view/QanWinPage.h"
#include "plastiq/view/QanWinSliders.h"

#include <string>

class QanCompSamC;

class MorvaneSliderListC : public QanWinViewPageT<QanWinSlidersC> {
public:
    explicit MorvaneSliderListC(int firstControlId);
    ~MorvaneSliderListC() override;

    void getCreateParams(CREATESTRUCTA& params) override;
    void onPaint(HWND panel) override;
    int valueToPosition(float value) override;
    float positionToValue(int position) override;

    // Row font and empty-list font; called before the window is created.
    void setFonts(int rowHeight, int messageHeight);
    const std::wstring& emptyListText() const { return emptyText; }

protected:
    QanCompSamC& face() const;
    // Writes the row's label, puts its thumb at the value and shows the value with two decimals.
    void showRow(int row, const std::wstring& label, float value);
    // A typed value held to the trackbar's range; empty (and the row shown again) when refused.
    bool checkTyped(HWND panel, float typed, int row, float* value);
    void paintEmptyText(HWND panel);

    HFONT messageFont = nullptr;
    int messageFontHeight = 0;
    std::wstring emptyText;
};
