#pragma once
// Regions of the head by position on the mean head, which the mean's colours, the texture modes and the marks of
// age are painted over. Weights are 0..1 and mirror-symmetric.
#include "modelgen/common/Vec3.h"

namespace modelgen::paint {

double hair(const Vec3& p);
double brows(const Vec3& p);
double browHalfWidth(double x); // cm, of the brow's full middle band where it passes x
double lips(const Vec3& p);
double beard(const Vec3& p);
double cheeks(const Vec3& p);
double underEyes(const Vec3& p);
double eyeSurround(const Vec3& p); // the socket round the eye and the upper lid
double jawShadow(const Vec3& p);   // along the lower edge of the jaw
double noseToMouthFolds(const Vec3& p);
double mouthToJawFolds(const Vec3& p); // down from the mouth's corners, where the cheek sags with age
double ears(const Vec3& p);
// A fold's line on either side of the face, from (ax, ay) to (bx, by) on the subject's left seen from the
// front: a band of the given half width that fades in and out at its ends.
double alongFold(const Vec3& p, double ax, double ay, double bx, double by, double width);
double skin(const Vec3& p); // 1 - hair

} // namespace modelgen::paint
