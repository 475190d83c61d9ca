#pragma once
// The designed shape fields, one group to a file by the region they move; DesignedShapeFields.cpp names them and
// scales each to its deviation (DesignedShapeFields.h).
#include "modelgen/common/Vec3.h"

namespace modelgen::shapefields {

// What each field is: the change at p of one unit of its mode. The groups below declare their fields with it, one
// group to a file, and define each as `Vec3 name(const Vec3& p)`.
using ShapeField = Vec3(const Vec3& p);

// FaceProportionFields.cpp
ShapeField faceWidth, faceLength, jawWidth, craniumSize, foreheadSlope, headDepth, foreheadFullness, jawAngle;

// NoseFields.cpp
ShapeField noseLength, noseWidth, noseBridge;

// BrowAndEyeFields.cpp
ShapeField browRidge, eyeSpacing, eyeSize, eyeDepth, temples, browLift;

// MouthAndChinFields.cpp
ShapeField lipFullness, chinProminence, mouthWidth, chinHeight, upperLipLength, chinWidth;

// CheekFields.cpp
ShapeField cheekbones, cheekFullness, jowls;

// EarFields.cpp
ShapeField earSize, earProtrusion;

// NeckFields.cpp
ShapeField neckThickness, throat;

// AsymmetricFields.cpp
ShapeField noseDeviation, jawShift, eyeHeight, mouthTilt, faceTwist, faceTilt, browHeight, earHeight,
    cheekFullnessDifference, chinShift;

} // namespace modelgen::shapefields
