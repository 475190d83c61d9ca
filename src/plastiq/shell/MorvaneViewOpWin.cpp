#include "plastiq/shell/MorvaneViewOpWin.h"

bool MorvaneViewOpWinC::create(MorvaneDispWinC* display, HINSTANCE instance, HWND parent, int x, int y, int width,
                               int height)
{
    if (display == nullptr)
        return false;
    display_ = display;
    return registerAndCreate(instance, parent, x, y, width, height);
}

void MorvaneViewOpWinC::getCreateParams(CREATESTRUCTA& params)
{
    params.lpszName = nullptr;
    params.style = style;
    params.dwExStyle = exStyle;
}
