#pragma once

#include "ravelfit/core/maths/MvMatrixC.h"
#include "ravelfit/model/QmoPriorParam.h"

// Camera intrinsics, shared by all photographs of a fit: the log of the field-of-view measure
// f (twice the tangent of half the field of view) and the principal-point offset in image
// widths (right) and heights (down).
class QmoCameraIntC {
public:
    QmoCameraIntC();
    // The field-of-view prior in force during a fit: mean ln(12/53), sd 0.1.
    void setFitFovPrior();

    QmoPPNormDC lnFov;
    QmoPPNormDC principalPointX;
    QmoPPNormDC principalPointY;
};

// Camera extrinsics of one photograph: pan, tilt and roll (radians) and the translation of the
// model, z being its distance in front of the camera.
class QmoCameraExtC {
public:
    QmoCameraExtC();
    // The translation priors in force during a fit.
    void setFitTranslationPriors();

    // Row-major D [R | t] with R = (Rz Rx) Ry (pan applied first) and D = diag(1, -1, -1): the
    // camera looks along its own -z axis.
    MvMat4f viewMatrix() const;

    QmoPPNormDC pan;
    QmoPPNormDC tilt;
    QmoPPNormDC roll;
    QmoPPNormDC transX;
    QmoPPNormDC transY;
    QmoPPNormDC transZ;
};

// The projection of one photograph: clip = P V (p, 1), and x = clip.x / clip.w and
// y = clip.y / clip.w run over [-1, 1] across the image, y upward. The depth range is the
// model's distance +-6; a near plane closer than a tenth of the far plane is moved there, with
// a warning on the diagnostic output.
MvMat4f qmoProjectPoints(const QmoCameraIntC& intrinsics, const QmoCameraExtC& extrinsics);
