#include "plastiq/pages/MorvaneSliders.h"

#include "plastiq/face/WorkPhases.h"
#include "plastiq/layout/PageFonts.h"
#include "plastiq/view/QanWin3dCSam.h"

namespace {

bool isZeroOrOne(int n)
{
    return n == 0 || n == 1;
}

} // namespace

MorvaneSlidersC::MorvaneSlidersC(int firstControlId, int channel, int symmetry)
    : MorvaneSliderListC(firstControlId), channel_(channel), symmetry_(symmetry)
{
    emptyText_ = L"There are no sliders for this choice.";
    // Faces from the Generate page at its sliders' ends read up to about 85 on a colour slider:
    // the boxes show two digits before the point (Arial's digits are all one width).
    setWidestValueText(L"-00.00");
}

void MorvaneSlidersC::setFonts(int rowHeight)
{
    MorvaneSliderListC::setFonts(rowHeight, rowHeight + 2);
}

bool MorvaneSlidersC::onCreate(HWND window, CREATESTRUCTA* params)
{
    // A change after the list was opened again starts a new undo step.
    SendMessageA(GetParent(GetParent(GetParent(window))), qanMsgPushUndo, static_cast<WPARAM>(-1), 0);
    if (isZeroOrOne(channel_) && isZeroOrOne(symmetry_))
        emptyText_ = morvaneString(hinstance, static_cast<unsigned>(94 + 2 * channel_ + symmetry_));
    return QanWinSlidersC::onCreate(window, params);
}

void MorvaneSlidersC::onDestroy(HWND window)
{
    SendMessageA(GetParent(GetParent(GetParent(window))), qanMsgPushUndo, static_cast<WPARAM>(-1), 0);
    QanWinSlidersC::onDestroy(window);
}

int MorvaneSlidersC::rowCount()
{
    return face().sliderCount(channel_, symmetry_);
}

float MorvaneSlidersC::rowValue(HWND, int row)
{
    return face().sliderValue(channel_, symmetry_, row);
}

void MorvaneSlidersC::refreshRow(HWND panel, int row)
{
    std::wstring name;
    face().sliderName(channel_, symmetry_, row, name);
    showRow(row, name, rowValue(panel, row));
}

void MorvaneSlidersC::pushUndo(HWND panel, int tag)
{
    QanCoeffSet snapshot;
    face().getCoeffs(snapshot);
    SendMessageA(GetParent(GetParent(GetParent(panel))), qanMsgPushUndo, static_cast<WPARAM>(tag),
                 reinterpret_cast<LPARAM>(&snapshot));
}

void MorvaneSlidersC::applyValue(HWND panel, int row, float value)
{
    pushUndo(panel, firstId + row);
    face().setSliderValue(channel_, symmetry_, row, value);
    view_->redraw(false);
    // One control moves the values of others: every visible row is shown again.
    const QanPhaseScope phase(qanPhasePageControls);
    refreshVisibleRows(panel);
}

void MorvaneSlidersC::setAllToZero()
{
    face().clearCoeffBlock(channel_, symmetry_);
    refreshVisibleRows(hwnd);
    view_->redraw(false);
}
