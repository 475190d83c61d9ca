#include "plastiq/pages/PlacedControlsPage.h"

#include "plastiq/layout/PageFonts.h"

bool MorvanePlacedControlsPageC::createPlacedControls(HWND window)
{
    pageFont_.reset(morvaneCreatePageFont(layoutUnit_));
    if (!pageFont_)
        return false;
    hwnd = window;
    layoutControls(window);
    return morvaneCreatePlacedControls(window, hinstance, pageFont_.get(), placed_);
}

void MorvanePlacedControlsPageC::onDestroy(HWND window)
{
    // The controls go before the font they use.
    destroyPlacedControls(window);
    pageFont_.reset();
    QanWinBasicC::onDestroy(window);
}

void MorvanePlacedControlsPageC::onSize(HWND window, UINT type, int, int)
{
    // Before the page is made, and after it closed, there is nothing to move.
    if (type == SIZE_MINIMIZED || !pageFont_)
        return;
    layoutControls(window);
    moveControls(window);
    InvalidateRect(window, nullptr, TRUE);
}
