#pragma once
// The slider list of one coefficient block of the face (shape or texture, symmetric or
// asymmetric): one row per named control; every change is undoable.

#include "plastiq/pages/MorvaneSliderList.h"

class MorvaneSlidersC : public MorvaneSliderListC {
public:
    MorvaneSlidersC(int firstControlId, int channel, int symmetry);

    bool onCreate(HWND window, CREATESTRUCTA* params) override;
    void onDestroy(HWND window) override;

    // Row font height; the empty-list text is two pixels larger.
    void setFonts(int rowHeight);

    void setAllToZero() override;
    int rangeMin() override { return -1000; }
    int rangeMax() override { return 1000; }
    int pageSize() override { return 100; }
    int lineSize() override { return 10; }
    int tickFrequency() override { return 200; }
    int rowCount() override;
    float rowValue(HWND panel, int row) override;
    void refreshRow(HWND panel, int row) override;

    int channel() const { return channel_; }
    int symmetry() const { return symmetry_; }

private:
    // Sends the face before the change to the main window (list, page, tab host, main window).
    void pushUndo(HWND panel, int tag);
    void applyValue(HWND panel, int row, float value) override;

    int channel_;
    int symmetry_;
};
