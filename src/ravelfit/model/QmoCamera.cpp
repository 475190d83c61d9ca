/*
 * Holds the camera priors and turns them into matrices: a photograph's view matrix V from its pan,
 * tilt, roll and translation, and its projection P from the shared intrinsics and that
 * photograph's distance. Callers combine them as P V to map model points to clip space. The
 * constructors set the default priors, and the setFit calls replace them for a fit. Each init
 * resets the parameter's value to the new prior mean.
 */
#include "ravelfit/model/QmoCamera.h"

#include "ravelfit/core/diagnostics/MvOut.h"

#include <cmath>

namespace {

const double pi = 3.141592653589793;
// The near and far planes sit this far on either side of transZ. With the default transZ of 60
// they are 54 and 66.
const double depthHalfRange = 6.0;

} // namespace

QmoCameraIntC::QmoCameraIntC()
{
    lnFov.init("CamIntLnFov", -1.6, 0.1);
    principalPointX.init("CamIntPPointX", 0.0, 0.2);
    principalPointY.init("CamIntPPointY", 0.0, 0.2);
}

void QmoCameraIntC::setFitFovPrior()
{
    // Because init also sets the value, this discards any fitted field of view.
    lnFov.init("CamIntLnFov", std::log(0.22641509433962265), 0.1);
}

QmoCameraExtC::QmoCameraExtC()
{
    pan.init("CamExtPan", 0.0, pi / 6);
    tilt.init("CamExtTilt", 0.3, pi / 18);
    roll.init("CamExtRoll", 0.0, pi / 36);
    transX.init("CamExtTransX", 0.0, 2.0);
    transY.init("CamExtTransY", 0.0, 2.0);
    transZ.init("CamExtTransZ", 60.0, 9.0);
}

void QmoCameraExtC::setFitTranslationPriors()
{
    // The value is reset to the prior mean here too, so transZ starts at 53.
    transX.init("CamExtTransX", 0.0, 1.59);
    transY.init("CamExtTransY", 0.0, 1.59);
    transZ.init("CamExtTransZ", 53.0, 7.95);
}

MvMat4f QmoCameraExtC::viewMatrix() const
{
    // Sines and cosines of the double angles, kept as floats.
    const float ca = float(std::cos(pan.value())), sa = float(std::sin(pan.value()));
    const float cb = float(std::cos(tilt.value())), sb = float(std::sin(tilt.value()));
    const float cc = float(std::cos(roll.value())), sc = float(std::sin(roll.value()));
    const MvMat3f Ry(ca, 0.0f, sa, 0.0f, 1.0f, 0.0f, -sa, 0.0f, ca);
    const MvMat3f Rx(1.0f, 0.0f, 0.0f, 0.0f, cb, -sb, 0.0f, sb, cb);
    const MvMat3f Rz(cc, -sc, 0.0f, sc, cc, 0.0f, 0.0f, 0.0f, 1.0f);
    const MvMat3f R = (Rz * Rx) * Ry;

    const float tx = float(transX.value()), ty = float(transY.value()), tz = float(transZ.value());
    // Every entry of R whose row or column, but not both, is 0 has its sign flipped. This equals D
    // R D. ty and tz are negated and tx is kept.
    return MvMat4f(R(0, 0), -R(0, 1), -R(0, 2), tx, -R(1, 0), R(1, 1), R(1, 2), -ty, -R(2, 0), R(2, 1), R(2, 2), -tz,
                   0.0f, 0.0f, 0.0f, 1.0f);
}

MvMat4f qmoProjectPoints(const QmoCameraIntC& intrinsics, const QmoCameraExtC& extrinsics)
{
    // 2 / f with f twice the tangent of half the field of view gives 1 / tan(half fov). The
    // default lnFov of -1.6 gives f ≈ 0.202 and a scale of about 9.9.
    const double focalScale = 2.0 / std::exp(intrinsics.lnFov.value());
    const double farPlane = extrinsics.transZ.value() + depthHalfRange;
    double nearPlane = extrinsics.transZ.value() - depthHalfRange;
    // Take transZ = 5: far is 11 and near is -1. Since 1.1 > -1, near becomes 1.1. This keeps the
    // depth terms finite and positive.
    if (farPlane * 0.1 > nearPlane) {
        mvout << mvNewline << "WARNING: Near clipping plane too close.";
        nearPlane = farPlane * 0.1;
    }

    MvMat4f A;
    A(0, 0) = A(1, 1) = float(focalScale);
    // Together with A(2, 3), this maps eye depth -near to -1 and -far to +1 in normalised depth.
    A(2, 2) = float(-(farPlane + nearPlane) / (farPlane - nearPlane));
    A(2, 3) = float(-2.0 * farPlane * nearPlane / (farPlane - nearPlane));
    // w = -z_eye, so points in front of the camera (negative z) get positive w.
    A(3, 2) = -1.0f;

    MvMat4f B = MvMat4f::identity();
    // B acts after A, so its last column is multiplied by clip w. The shift in x / w is therefore
    // 2 ppX, which is ppX image widths across the [-1, 1] range. y is negated because the offset
    // is measured downward while y runs upward.
    B(0, 3) = float(2.0 * intrinsics.principalPointX.value());
    B(1, 3) = float(-2.0 * intrinsics.principalPointY.value());
    return B * A;
}
