#pragma once
// Pictures of the face made without showing them: the view renders its present camera, face and
// underlay into the back buffer, which is read back and never swapped to the screen.

#include "plastiq/image/QimImgT.h"

class QanWin3dCSamC;

// The frame at the view's size, opaque. Makes the view's context current on the calling thread
// (the user-interface thread), which also leaves it current for the view's next paint.
QimRgbaImage qanCaptureFrame(QanWin3dCSamC& view);
