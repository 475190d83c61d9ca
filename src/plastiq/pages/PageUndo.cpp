#include "plastiq/pages/PageUndo.h"

#include "plastiq/face/CompSam.h"
#include "plastiq/view/QanWinBasic.h"

void morvanePushUndo(HWND page, int tag, const QanCompSamC& face)
{
    // The snapshot need only live through the send.
    QanCoeffSet snapshot;
    face.getCoeffs(snapshot);
    SendMessageA(GetParent(GetParent(page)), qanMsgPushUndo, static_cast<WPARAM>(tag),
                 reinterpret_cast<LPARAM>(&snapshot));
}
