#include "plastiq/view/QanFrameCapture.h"

#include "plastiq/image/QimImgOps.h"
#include "plastiq/view/QanWin3dCSam.h"

QimRgbaImage qanCaptureFrame(QanWin3dCSamC& view)
{
    QimRgbaImage frame;
    if (!view.makeCurrent())
        return frame;
    // A driver that renders at a multiple of the window size is read larger and shrunk back.
    int scaleX = 1;
    int scaleY = 1;
    view.measurePixelScale(&scaleX, &scaleY);
    view.render(false);
    view.readFrameBuffer(frame, true, scaleX, scaleY);
    // The view has no transparency, whatever the frame buffer's alpha holds.
    if (frame.width() > 0)
        qimSetChannel(3, 255, frame);
    return frame;
}
