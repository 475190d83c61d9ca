#pragma once
// The feature points of the Likento wizard: the templates shown on the guide pictures, their
// first placement on a photograph, and the moves, scalings and turns the user applies to them.
// Pure arithmetic in photograph pixels (x to the right, y downward), free of the window code.

#include <cstddef>
#include <vector>

struct LikentoPoint {
    float x;
    float y;
};

using LikentoPoints = std::vector<LikentoPoint>;

enum class LikentoKind { frontal = 1, leftProfile = 2, rightProfile = 3 };

struct LikentoGuideSize {
    int width;
    int height;
};

// The points' bounding box; the points must not be empty.
struct LikentoBounds {
    float minX, minY, maxX, maxY;
};
LikentoBounds likentoBounds(const LikentoPoints& points);
// The whole photograph, from the first pixel's outer edge to the last one's.
LikentoBounds likentoPhotoBounds(int photoWidth, int photoHeight);

// 11 points on the frontal guide, 9 on each profile guide, in the order the fitter receives them.
const LikentoPoints& likentoTemplate(LikentoKind kind);
LikentoGuideSize likentoGuideSize(LikentoKind kind);
// How much the refinement view enlarges the points' bounding box: 1.5 frontal, 1.25 profiles.
float likentoRefinementFactor(LikentoKind kind);
size_t likentoPointCount(LikentoKind kind);

// The template at half the size that fits the photograph, centred on it.
LikentoPoints likentoPlaceTemplate(LikentoKind kind, int photoWidth, int photoHeight);

// Moves the point at `selected` (or every point when it is negative) by (dx, dy), keeping each
// moved point within `within` (a part of the photograph); all points together stop where the first
// of them reaches an edge. A point already beyond an edge may come back but goes no further out.
void likentoMovePoints(LikentoPoints& points, int selected, float dx, float dy, const LikentoBounds& within);

// Scales every point about the centroid. A shrink stops at a minimum spread so the pattern can
// always be grown again; a growth that would leave the photograph is refused.
void likentoScalePoints(LikentoPoints& points, float factor, int photoWidth, int photoHeight);
// The smallest bounding-box extent a shrink leaves, in photograph pixels.
constexpr float likentoMinimumSpread = 8.0f;

// The points turned with a photograph of the given size (before the turn) by a quarter turn,
// so each stays on the feature it marked.
void likentoRotatePoints(LikentoPoints& points, bool clockwise, int photoWidth, int photoHeight);

// Whether the points fill so little of the photograph or of the photo box that the wizard
// zooms in before it moves on.
bool likentoNeedsRefinement(const LikentoPoints& points, LikentoKind kind, int photoHeight, int photoBoxHeight);
