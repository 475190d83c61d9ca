#pragma once
// The slider list of the animation morph targets of the loaded model parts; its changes are not
// undoable.

#include "plastiq/pages/MorvaneSliderList.h"

class MorvaneAnimateSlidersC : public MorvaneSliderListC {
public:
    using MorvaneSliderListC::MorvaneSliderListC;

    bool onCreate(HWND window, CREATESTRUCTA* params) override;
    void onPaint(HWND panel) override;

    void setAllToZero() override;
    int rangeMin() override { return 0; }
    int rangeMax() override { return 100; }
    int pageSize() override { return 50; }
    int lineSize() override { return 10; }
    int tickFrequency() override { return 50; }
    int rowCount() override;
    float rowValue(HWND panel, int row) override;
    void refreshRow(HWND panel, int row) override;

private:
    void applyValue(HWND panel, int row, float value) override;
};
