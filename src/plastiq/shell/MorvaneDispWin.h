#pragma once
// The 3D view of the main window: the framework's face viewer as a child of the left pane.

#include "plastiq/view/QanWin3dCSam.h"

class MorvaneDispWinC : public QanWin3dCSamC {
public:
    MorvaneDispWinC() : QanWin3dCSamC(false) {}

    void getCreateParams(CREATESTRUCTA& params) override;

    static constexpr DWORD style = WS_CHILD | WS_VISIBLE;
    static constexpr DWORD exStyle = WS_EX_CONTROLPARENT | WS_EX_CLIENTEDGE;
};
