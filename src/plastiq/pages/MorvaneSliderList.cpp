#include "plastiq/pages/MorvaneSliderList.h"

#include "plastiq/pages/ControlUpdate.h"
#include "plastiq/layout/PageFonts.h"
#include "plastiq/layout/TrackbarScale.h"
#include "plastiq/view/QanTrackbarPos.h"
#include "plastiq/view/QanWin3dCSam.h"
#include "platform/win/ScopedDc.h"
#include "platform/win/ScopedSavedDc.h"

#include <commctrl.h>

#include <optional>
#include <string>

namespace {

// A page or the tab host repainted with erase paints over the rows, yet the list's clipping keeps
// that repaint from reaching them: the rows inside the list's update region are repainted after
// the list, whatever their values.
void invalidateRowsInUpdate(HWND panel)
{
    const ScopedRegion update(CreateRectRgn(0, 0, 0, 0));
    if (update && GetUpdateRgn(panel, update.get(), FALSE) > NULLREGION)
        RedrawWindow(panel, nullptr, update.get(), RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

} // namespace

MorvaneSliderListC::MorvaneSliderListC(int firstControlId) : QanWinViewPageT(firstControlId, false)
{}

void MorvaneSliderListC::getCreateParams(CREATESTRUCTA& params)
{
    params.lpszName = nullptr;
    // Clipping the rows out of the list's own painting: the labels repaint themselves at once
    // when their text is set during that painting, and the list's background erased after
    // would wipe their names. The clipping also keeps a page's repaint from reaching the rows,
    // which onPaint makes up for.
    params.style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | WS_CLIPCHILDREN;
    params.dwExStyle = WS_EX_CONTROLPARENT;
}

void MorvaneSliderListC::setFonts(int rowHeight, int messageHeight)
{
    LOGFONTA row{};
    row.lfHeight = rowHeight;
    row.lfWeight = 400;
    row.lfCharSet = morvanePageCharSet();
    lstrcpyA(row.lfFaceName, "Arial");
    setFont(row);
    messageFont_.reset(morvaneCreatePageFont(messageHeight));
    messageFontHeight_ = messageHeight;
}

QanCompSamC& MorvaneSliderListC::face() const
{
    return *view_->faceModel();
}

int MorvaneSliderListC::valueToPosition(float value)
{
    return morvanePositionOfValue(value, {100.0, rangeMin(), rangeMax()});
}

float MorvaneSliderListC::positionToValue(int position)
{
    return static_cast<float>(morvaneValueOfPosition(position, {100.0, rangeMin(), rangeMax()}));
}

void MorvaneSliderListC::showRow(int row, const std::wstring& label, float value)
{
    const QanSliderRow& controls = rows[static_cast<size_t>(row)];
    morvaneSetTextIfChanged(controls.label, label);
    qanSetTrackbarPos(controls.trackbar, valueToPosition(value));
    morvaneSetTextIfChanged(controls.edit, morvaneValueText("%.2f", static_cast<double>(value)));
}

void MorvaneSliderListC::onTrackbar(HWND panel, int position, HWND, int row)
{
    applyValue(panel, row, positionToValue(position));
}

void MorvaneSliderListC::onValueTyped(HWND panel, float typed, HWND, int row)
{
    const std::optional<float> checked =
        morvaneCheckedValue(typed, positionToValue(rangeMin()), positionToValue(rangeMax()));
    if (checked)
        applyValue(panel, row, *checked);
    else
        refreshRow(panel, row);
}

void MorvaneSliderListC::paintEmptyText(HWND panel)
{
    const ScopedPaintDc paint(panel);
    HDC dc = paint.get();
    const ScopedSavedDc saved(dc);
    SelectObject(dc, messageFont_.get());
    SetBkMode(dc, TRANSPARENT);
    RECT box;
    GetClientRect(panel, &box);
    InflateRect(&box, -5, -5);
    DrawTextW(dc, emptyText_.c_str(), -1, &box, DT_WORDBREAK);
}

void MorvaneSliderListC::onPaint(HWND panel)
{
    invalidateRowsInUpdate(panel);
    if (rowCount() == 0 && messageFont_)
        paintEmptyText(panel);
    QanWinSlidersC::onPaint(panel);
}
