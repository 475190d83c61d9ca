#include "plastiq/shell/MorvaneDispWin.h"

void MorvaneDispWinC::getCreateParams(CREATESTRUCTA& params) {
    params.style = style;
    params.dwExStyle = exStyle;
    QanWin3dCSamC::getCreateParams(params);
}
