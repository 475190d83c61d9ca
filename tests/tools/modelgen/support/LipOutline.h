#pragma once
// How far the lips stand ahead of the line from the nose tip to the chin in the outline of a face turned
// from the side towards the front. Seen from the side this is the midline profile; turned, the lips'
// far half can stand out of the outline where the profile keeps them behind the line.
#include "LipProfile.h"

#include <vector>

// Where the nose tip, the mouth and the chin lie on a face: heights taken from the vertices that lie at
// those points on the mean head, so that the measuring windows follow a longer or shorter face.
struct FaceHeights {
    double noseTip = 0.0;
    double stomion = 0.0;
    double pogonion = 0.0;
    // The depth of the corner under the nose as the face carries the mean head's.
    double subnasaleDepth = 0.0;
};

class FaceHeightFinder {
public:
    explicit FaceHeightFinder(const modelgen::MeshPart& meanSkin);
    FaceHeights of(const std::vector<modelgen::Vec3>& positions) const;

private:
    size_t noseTip_ = 0, stomion_ = 0, pogonion_ = 0, subnasale_ = 0;
};

// turnDegrees 0 looks from the side; the larger of the two sides' leads is taken.
LipProfile lipOutline(const modelgen::MeshPart& skin, const FaceHeights& heights, double turnDegrees);

// Seen turned from the front by yawDegrees, how far the chin's outline lies behind the lower lip's (cm, the
// larger of the two sides); and how deep the groove between the lower lip and the chin sinks under the line
// between them in profile. Lips over a chin that narrows to a point stand out as a muzzle.
struct ChinUnderLips {
    double chinBehind = 0.0;
    double groove = 0.0;
};
ChinUnderLips chinUnderLips(const modelgen::MeshPart& skin, const FaceHeights& heights, double yawDegrees);

// How far the lips stand ahead of the line from the subnasale (where the columella meets the upper lip) to the
// chin's foremost point in the midline profile, cm: the upper and the lower lip's foremost points; how far the
// lower lip's foremost point stands ahead of the chin's (negative: behind it); and the subnasale's height.
struct LipsAheadOfTheLowerFace {
    double upper = 0.0;
    double lower = 0.0;
    double lowerOverChin = 0.0;
    double subnasaleHeight = 0.0;
};
LipsAheadOfTheLowerFace lipsAheadOfTheLowerFace(const modelgen::MeshPart& skin, const FaceHeights& heights);
