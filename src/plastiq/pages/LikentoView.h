#pragma once
// How the Likento step pages show a picture in a box: the whole picture fitted and centred, or,
// in the refinement view, the region around the feature points enlarged. Pure arithmetic.

#include "plastiq/pages/LikentoPoints.h"

struct LikentoPictureSize {
    int width;
    int height;
};

// A w x h picture fitted into a bw x bh box, keeping its aspect (integer arithmetic).
LikentoPictureSize likentoFitPicture(int w, int h, int bw, int bh);

// Where an image appears in a box: the picture's offset and size in the box, screen pixels per
// image pixel, and the image region shown, from origin to end in image pixels.
struct LikentoViewMapping {
    int offsetX = 0;
    int offsetY = 0;
    int width = 0;
    int height = 0;
    float scaleX = 0;
    float scaleY = 0;
    float originX = 0;
    float originY = 0;
    float endX = 0;
    float endY = 0;
};

LikentoViewMapping likentoFullView(int imageWidth, int imageHeight, int boxWidth, int boxHeight);
// The points' bounding box enlarged by the kind's factor, at the size the box allows.
LikentoViewMapping likentoRefinementView(const LikentoPoints& points, LikentoKind kind, int imageWidth, int boxWidth,
                                         int boxHeight);

// Screen position of an image point relative to the box, as the crosses are drawn.
struct LikentoScreenPoint {
    int x;
    int y;
};
LikentoScreenPoint likentoToScreen(const LikentoViewMapping& view, LikentoPoint p);

// Whether (x, y), relative to the box, lies on the picture.
bool likentoOnPicture(const LikentoViewMapping& view, int x, int y);

// The part of a photograph of the given size that the picture shows, in image pixels: the whole
// photograph in the full view, the region around the points in the refinement view.
LikentoBounds likentoShownBounds(const LikentoViewMapping& view, int photoWidth, int photoHeight);

// The point a press at (x, y), relative to the box, takes hold of: of the points whose crosses lie
// within `radius` screen pixels on both axes, the one whose cross's centre is nearest, the first in
// list order on an exact tie; -1 when none is that close.
int likentoPointAt(const LikentoViewMapping& view, const LikentoPoints& points, int x, int y, int radius);
