/*
 * A splitter with the 3D view as pane 0 above the bar and the view-options panel as pane 1 below
 * it. createPane places the bar so both minimum sizes fit, then creates the pane asked for.
 * Minimum sizes come from the current layout class, grown to window sizes for each pane's styles.
 * The bar position is read from the settings before creation and written back on destroy.
 */
#include "plastiq/shell/MorvaneLeftWin.h"

#include "plastiq/shell/MorvaneLayout.h"
#include "plastiq/shell/MorvaneMainWin.h"
#include "plastiq/services/MorvaneSettings.h"

#include <algorithm>

MorvaneLeftWinC::MorvaneLeftWinC(QanCompSamC* model) : QanWinSpliterC(0, "MorvaneLeftWinClass", true), model_(model)
{}

MorvaneLeftWinC::~MorvaneLeftWinC()
{
    // The panes are closed before the splitter window itself.
    closePanes();
    close();
}

bool MorvaneLeftWinC::registerClass(HINSTANCE instance)
{
    return MorvaneMainWinC::registerShellClass(*this, instance);
}

void MorvaneLeftWinC::getCreateParams(CREATESTRUCTA& params)
{
    params.style = style;
    params.dwExStyle = 0;
}

void MorvaneLeftWinC::onDestroy(HWND window)
{
    morvaneWriteSplitterH(horizontalBarPosition());
    QanWinSpliterC::onDestroy(window);
}

bool MorvaneLeftWinC::createAtSavedSplit(HINSTANCE instance, HWND parent, int x, int y, int width, int height)
{
    int position = 0;
    // Without a saved position the splitter's default position stays.
    if (morvaneReadSplitterH(&position))
        setSplitPosition(position);
    return registerAndCreate(instance, parent, x, y, width, height);
}

bool MorvaneLeftWinC::createPane(HWND parent, int index)
{
    const int half = barThickness() / 2;
    RECT client;
    GetClientRect(parent, &client);
    int upperWidth = 0, upperHeight = 0, lowerWidth = 0, lowerHeight = 0;
    paneMinSize(0, &upperWidth, &upperHeight);
    paneMinSize(1, &lowerWidth, &lowerHeight);
    // Both panes get the widest of the two minimum widths and the client width.
    const int width = std::max({upperWidth, lowerWidth, static_cast<int>(client.right)});
    int y = horizontalBarPosition();
    // Example: client 600 high, bar 6 thick, lower minimum 200, upper minimum 300, saved 450: 600
    // - 450 - 3 < 200, so y becomes 397, which leaves the upper pane 394 high; the lower pane
    // starts at 400 and is 200 high.
    if (client.bottom - y - half < lowerHeight)
        y = client.bottom - lowerHeight - half;
    // This test comes last, so when both minimums cannot fit, the upper pane's minimum wins.
    if (y - half < upperHeight)
        y = half + upperHeight;
    // The clamped position is stored as the bar's, so the bar matches where the panes were put.
    hBarPos = y;

    if (index == 0)
        return display_.create(model_, hinstance, parent, 0, 0, width, y - half);
    if (index == 1) {
        const int top = y - half + barThickness();
        return viewOptions_.create(&display_, hinstance, parent, 0, top, width,
                                   std::max(lowerHeight, static_cast<int>(client.bottom) - top));
    }
    return false;
}

HWND MorvaneLeftWinC::paneWindow(int index)
{
    if (index == 0)
        return display_.handle();
    if (index == 1)
        return viewOptions_.handle();
    return nullptr;
}

bool MorvaneLeftWinC::paneMinSize(int index, int* width, int* height)
{
    if (index != 0 && index != 1)
        return false;
    const MorvaneLayoutClass& layout = morvaneLayout();
    const MorvaneSize client = index == 0 ? layout.display : layout.viewOptions;
    RECT frame{0, 0, client.width, client.height};
    const DWORD paneStyle = index == 0 ? MorvaneDispWinC::style : MorvaneViewOpWinC::style;
    const DWORD paneExStyle = index == 0 ? MorvaneDispWinC::exStyle : MorvaneViewOpWinC::exStyle;
    // If the adjustment fails, the client size itself serves as the window size.
    if (!AdjustWindowRectEx(&frame, paneStyle, FALSE, paneExStyle))
        frame = RECT{0, 0, client.width, client.height};
    *width = frame.right - frame.left;
    *height = frame.bottom - frame.top;
    return true;
}

void MorvaneLeftWinC::closePanes()
{
    display_.close();
    viewOptions_.close();
}

bool MorvaneLeftWinC::isDialogMessage(MSG* message)
{
    // The panel is asked only when the base class did not handle the message.
    return QanWinBasicC::isDialogMessage(message) || viewOptions_.isDialogMessage(message);
}
