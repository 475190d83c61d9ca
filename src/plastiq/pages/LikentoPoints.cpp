/*
 * Builds and edits the wizard's feature points in photograph pixels, with pixel centres at whole
 * numbers so the photograph spans -0.5 to size - 0.5. Points start from a per-kind template placed
 * on the photograph, then move, scale or turn; each edit works on the vector it is given and needs
 * no other state. Moving holds points to a given part of the photograph, while scaling applies to
 * every point or to none.
 */
#include "plastiq/pages/LikentoPoints.h"

#include <algorithm>
#include <cmath>

namespace {

// Coordinates are pixels on the guide pictures whose sizes likentoGuideSize gives.
const LikentoPoints frontalTemplate = {{93, 63},  {205, 61},  {26, 100},  {270, 100}, {116, 130}, {182, 130},
                                       {45, 185}, {108, 187}, {191, 187}, {253, 185}, {150, 269}};
const LikentoPoints leftTemplate = {{78, 55},  {129, 68}, {62, 80},  {37, 112}, {64, 131},
                                    {60, 158}, {65, 175}, {65, 221}, {127, 247}};
const LikentoPoints rightTemplate = {{130, 45},  {76, 59},   {145, 72},  {170, 109}, {142, 127},
                                     {144, 158}, {137, 177}, {139, 221}, {70, 251}};

bool onPhoto(const LikentoPoint& p, int width, int height)
{
    return p.x >= -0.5f && p.y >= -0.5f && p.x <= float(width) - 0.5f && p.y <= float(height) - 0.5f;
}

// A point that a zoomed view shows beside the shown part is not pulled onto its edge.
float keepWithin(float moved, float from, float low, float high)
{
    // Example: within max 100 and a point at 105, a move to 110 clamps to 105 while a move to 90
    // passes, so the point can come back but goes no further out.
    return std::clamp(moved, std::min(low, from), std::max(high, from));
}

} // namespace

LikentoBounds likentoBounds(const LikentoPoints& points)
{
    // Starts from the first point, so the points must not be empty.
    LikentoBounds box{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const LikentoPoint& p : points) {
        box.minX = std::min(box.minX, p.x);
        box.minY = std::min(box.minY, p.y);
        box.maxX = std::max(box.maxX, p.x);
        box.maxY = std::max(box.maxY, p.y);
    }
    return box;
}

LikentoBounds likentoPhotoBounds(int photoWidth, int photoHeight)
{
    return {-0.5f, -0.5f, float(photoWidth) - 0.5f, float(photoHeight) - 0.5f};
}

const LikentoPoints& likentoTemplate(LikentoKind kind)
{
    switch (kind) {
    case LikentoKind::leftProfile:
        return leftTemplate;
    case LikentoKind::rightProfile:
        return rightTemplate;
    default:
        return frontalTemplate;
    }
}

LikentoGuideSize likentoGuideSize(LikentoKind kind)
{
    return kind == LikentoKind::frontal ? LikentoGuideSize{293, 294} : LikentoGuideSize{204, 272};
}

float likentoRefinementFactor(LikentoKind kind)
{
    return kind == LikentoKind::frontal ? 1.5f : 1.25f;
}

size_t likentoPointCount(LikentoKind kind)
{
    return likentoTemplate(kind).size();
}

LikentoPoints likentoPlaceTemplate(LikentoKind kind, int photoWidth, int photoHeight)
{
    const LikentoGuideSize guide = likentoGuideSize(kind);
    // Example: a 600 x 400 photograph and the 293 x 294 frontal guide give s = 0.5 x min(2.05,
    // 1.36) = 0.68, and the scaled guide starts about 200 pixels from the left.
    const float s = 0.5f * std::min(float(photoWidth) / float(guide.width), float(photoHeight) / float(guide.height));
    const float left = (float(photoWidth) - float(guide.width) * s) / 2;
    const float top = (float(photoHeight) - float(guide.height) * s) / 2;
    LikentoPoints points;
    for (const LikentoPoint& t : likentoTemplate(kind))
        points.push_back({(t.x + 0.5f) * s + left - 0.5f, (t.y + 0.5f) * s + top - 0.5f});
    return points;
}

void likentoMovePoints(LikentoPoints& points, int selected, float dx, float dy, const LikentoBounds& within)
{
    if (selected < 0 && !points.empty()) {
        // The pattern moves as a whole and stops at the edge whole: points held at the edge one by
        // one would pile up there and lose the pattern.
        const LikentoBounds box = likentoBounds(points);
        // Example: box.minX 10, within.minX -0.5 and dx -20 give dx -10.5; a box already past an
        // edge gets a limit of 0 on that side.
        dx = std::clamp(dx, std::min(0.0f, within.minX - box.minX), std::max(0.0f, within.maxX - box.maxX));
        dy = std::clamp(dy, std::min(0.0f, within.minY - box.minY), std::max(0.0f, within.maxY - box.maxY));
    }
    for (size_t i = 0; i < points.size(); ++i)
        if (selected < 0 || size_t(selected) == i)
            points[i] = {keepWithin(points[i].x + dx, points[i].x, within.minX, within.maxX),
                         keepWithin(points[i].y + dy, points[i].y, within.minY, within.maxY)};
}

void likentoScalePoints(LikentoPoints& points, float factor, int photoWidth, int photoHeight)
{
    if (points.empty() || factor == 1.0f)
        return;
    const LikentoBounds box = likentoBounds(points);
    const float spread = std::max(box.maxX - box.minX, box.maxY - box.minY);
    // Shrinking to a dot would lose the pattern for good: the centroid scaling could never grow it back.
    if (factor < 1.0f && spread * factor < likentoMinimumSpread)
        return;
    LikentoPoint centroid{0, 0};
    for (const LikentoPoint& p : points) {
        centroid.x += p.x / float(points.size());
        centroid.y += p.y / float(points.size());
    }
    LikentoPoints scaled = points;
    for (LikentoPoint& p : scaled) {
        p = {centroid.x + (p.x - centroid.x) * factor, centroid.y + (p.y - centroid.y) * factor};
        // One point off the photograph refuses the whole scaling and leaves the points as they
        // were.
        if (!onPhoto(p, photoWidth, photoHeight))
            return;
    }
    points = scaled;
}

void likentoRotatePoints(LikentoPoints& points, bool clockwise, int photoWidth, int photoHeight)
{
    // Pixel centres map as (x, y) -> (h - 1 - y, x) clockwise and (y, w - 1 - x) counter-clockwise.
    for (LikentoPoint& p : points)
        p = clockwise ? LikentoPoint{float(photoHeight - 1) - p.y, p.x}
                      : LikentoPoint{p.y, float(photoWidth - 1) - p.x};
}

bool likentoNeedsRefinement(const LikentoPoints& points, LikentoKind kind, int photoHeight, int photoBoxHeight)
{
    if (points.empty() || photoHeight <= 0 || photoBoxHeight <= 0)
        return false;
    const LikentoBounds box = likentoBounds(points);
    const float extent = std::max(box.maxX - box.minX, box.maxY - box.minY);
    const float f = likentoRefinementFactor(kind);
    // Frontal example: f 1.5 gives a limit of 1/1.5 - 0.1, about 0.57, so a 200-pixel extent on a
    // 400-pixel-high photograph (0.5) needs refinement; the wider side is compared against heights
    // only.
    return extent / float(photoHeight) < 1.0f / f - 0.1f || extent * f / float(photoBoxHeight) < 0.75f;
}
