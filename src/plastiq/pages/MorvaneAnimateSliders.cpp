/*
 * Drives a slider list over the morph targets of the loaded face. Each row's count, name and value
 * come from face(); a moved slider sets the target's value, refreshes the shown rows and redraws
 * the 3D view without undo. onPaint makes the rows again when the number of targets has changed.
 */
#include "plastiq/pages/MorvaneAnimateSliders.h"

#include "plastiq/layout/PageFonts.h"
#include "plastiq/view/QanWin3dCSam.h"

bool MorvaneAnimateSlidersC::onCreate(HWND window, CREATESTRUCTA* params)
{
    // The list's empty text, from string resource 112 of the module, is set before the base class
    // creates the window.
    emptyText_ = morvaneString(hinstance, 112);
    return QanWinSlidersC::onCreate(window, params);
}

void MorvaneAnimateSlidersC::onPaint(HWND panel)
{
    // The loaded model parts, and with them the morph targets, may have changed since the rows were made.
    if (createdRowCount() != rowCount())
        createRows(panel);
    MorvaneSliderListC::onPaint(panel);
}

int MorvaneAnimateSlidersC::rowCount()
{
    return face().morphTargetCount();
}

float MorvaneAnimateSlidersC::rowValue(HWND, int row)
{
    return face().morphTargetValue(row);
}

void MorvaneAnimateSlidersC::refreshRow(HWND panel, int row)
{
    std::wstring name;
    face().morphTargetName(row, name);
    // Rows are numbered from 1 before the target's name.
    showRow(row, std::to_wstring(row + 1) + L".  " + name, rowValue(panel, row));
}

void MorvaneAnimateSlidersC::applyValue(HWND panel, int row, float value)
{
    face().setMorphTargetValue(row, value);
    // Every shown row is refreshed from the face, not just the moved one.
    refreshVisibleRows(panel);
    view_->redraw(false);
}

void MorvaneAnimateSlidersC::setAllToZero()
{
    // Zeroes every target at once, then refreshes the rows and the view in the same way applyValue
    // does.
    face().resetMorphTargets();
    refreshVisibleRows(hwnd);
    view_->redraw(false);
}
