#pragma once
// How long the software renderer of this machine takes for the face's largest part sent in each
// OpenGL 1.1 form: corner by corner, by glArrayElement, by glDrawArrays and by glDrawElements.
// Each form is timed for sending and for finishing, in the whole view and in a viewport of one
// pixel, so that the rasterising of each form stands apart from its vertex work.

#include "plastiq/face/CompSam.h"

class TestViewer;

// Prints one line per form. The view's state after its last frame is reused; the view's own
// frame is drawn again afterwards, so its next picture is unchanged.
void printDrawingForms(TestViewer& viewer, const QanCompSamC& face);
