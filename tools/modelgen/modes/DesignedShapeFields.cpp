#include "DesignedShapeFields.h"

#include "ShapeFieldGroups.h"

#include "modelgen/shape/Anatomy.h"

namespace modelgen {

Vec3 outwards(const Vec3& p)
{
    return normalized(p - anatomy::rayCentre);
}

// The designed modes' fields: each gives the change at p of one unit of the mode, roughly of its size. Features
// that come in pairs move on both sides; `sampled` takes the field's mirror-symmetric or antisymmetric part.
// Each field's own sizes stand above it: its gain (cm per unit, or per cm of distance for stretches), its regions.

// The designed modes with their deviations (cm over the skin's surface), which also set their order: broad
// proportions first (ShapeModes.OrderedByDecreasingVarianceWithBroadProportionsFirst). The jaw's width is no larger
// than people's spread less what gender and age carry of it, so that its slider's ends come as near to people as a
// linear mode can (FaceControlsTest.TheShapeSlidersEndsStayAsNearPeopleAsAModeAllows).
std::vector<DesignedField> symmetricFields()
{
    using namespace shapefields;
    return {
        {"Face width", 0.19774, faceWidth},
        {"Face length", 0.32424, faceLength},
        {"Jaw width", 0.105, jawWidth},
        {"Cranium size", 0.18235, craniumSize},
        {"Nose length", 0.02521, noseLength},
        {"Nose width", 0.00877, noseWidth},
        {"Brow ridge", 0.0187, browRidge},
        {"Eye spacing", 0.01362, eyeSpacing},
        {"Lip fullness", 0.00459, lipFullness},
        {"Chin prominence", 0.04031, chinProminence},
        {"Nose bridge", 0.01464, noseBridge},
        {"Cheekbones", 0.01825, cheekbones},
        {"Mouth width", 0.00637, mouthWidth},
        {"Eye size", 0.00972, eyeSize},
        {"Forehead slope", 0.06480, foreheadSlope},
        {"Ear size", 0.03327, earSize},
        {"Ear protrusion", 0.04052, earProtrusion},
        {"Neck thickness", 0.1051, neckThickness},
        {"Head depth", 0.16534, headDepth},
        {"Eye depth", 0.01237, eyeDepth},
        {"Chin height", 0.03492, chinHeight},
        {"Upper lip length", 0.01082, upperLipLength},
        {"Cheek fullness", 0.02906, cheekFullness},
        {"Chin width", 0.01298, chinWidth},
        {"Jowls", 0.01579, jowls},
        {"Temples", 0.01860, temples},
        {"Brow lift", 0.01051, browLift},
        {"Throat", 0.00944, throat},
        {"Forehead fullness", 0.01857, foreheadFullness},
        {"Jaw angle", 0.03227, jawAngle},
    };
}

std::vector<DesignedField> asymmetricFields()
{
    using namespace shapefields;
    return {
        {"Nose deviation", 0.01638, noseDeviation},
        {"Jaw shift", 0.03640, jawShift},
        {"Eye height", 0.00803, eyeHeight},
        {"Mouth tilt", 0.00425, mouthTilt},
        {"Face twist", 0.04652, faceTwist},
        {"Face tilt", 0.05829, faceTilt},
        {"Brow height", 0.00839, browHeight},
        {"Ear height", 0.02973, earHeight},
        {"Cheek fullness difference", 0.02621, cheekFullnessDifference},
        {"Chin shift", 0.01499, chinShift},
    };
}

} // namespace modelgen
