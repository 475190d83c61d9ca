#pragma once
// What a face viewer draws now, read back from its frame buffer.

#include "plastiq/view/QanWin3dCSam.h"

inline QimRgbaImage viewFrame(QanWin3dCSamC& view)
{
    view.makeCurrent();
    view.render(false);
    QimRgbaImage image;
    view.readFrameBuffer(image, true, 1, 1);
    return image;
}
