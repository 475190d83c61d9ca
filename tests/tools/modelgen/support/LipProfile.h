#pragma once
// How far the lips stand ahead of the line from the nose tip to the chin and of the chin, measured on the
// midline profile.
#include "modelgen/mesh/HeadMesh.h"

struct LipProfile {
    double upper = 0.0; // cm ahead of the line (negative: behind it)
    double lower = 0.0;
    double lowerOverChin = 0.0; // cm that the lower lip stands ahead of the chin, the head level
};

LipProfile lipProfile(const modelgen::MeshPart& skin);

// How far the point (height, reach) of a profile stands ahead of the line from the nose tip to the chin,
// along the line's normal in the profile's plane, pointing out of the face.
struct ProfilePoint {
    double height, reach;
};
double aheadOfNoseChinLine(const ProfilePoint& noseTip, const ProfilePoint& chin, const ProfilePoint& p);
