/*
 * Maps between image pixels and a box's screen pixels for the Likento step pages. likentoFullView
 * and likentoRefinementView each build a LikentoViewMapping: the picture's size and offset in the
 * box, and the image region shown from origin to end; centre then derives the scales from those.
 * likentoToScreen, likentoOnPicture, likentoShownBounds and likentoPointAt read a built mapping. A
 * default mapping, with all fields zero, comes back whenever the input is empty or not positive.
 */
#include "plastiq/pages/LikentoView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

LikentoPictureSize likentoFitPicture(int w, int h, int bw, int bh)
{
    // A zero or negative picture side gives a zero size, which also keeps the divisions below from
    // dividing by zero.
    if (w <= 0 || h <= 0)
        return {0, 0};
    // Tries the full box width first and shrinks to the box height when too tall: 400x300 into
    // 200x100 gives 200x150, then 400*100/300 = 133 by 100.
    LikentoPictureSize size{bw, h * bw / w};
    if (size.height > bh)
        size = {w * bh / h, bh};
    return size;
}

namespace {

void centre(LikentoViewMapping& view, int boxWidth, int boxHeight)
{
    // The offsets centre the picture in the box; they are negative when the picture is larger than
    // the box.
    view.offsetX = (boxWidth - view.width) / 2;
    view.offsetY = (boxHeight - view.height) / 2;
    // Screen pixels per image pixel; the callers make the region's extent positive before this
    // division.
    view.scaleX = float(view.width) / (view.endX - view.originX);
    view.scaleY = float(view.height) / (view.endY - view.originY);
}

} // namespace

LikentoViewMapping likentoFullView(int imageWidth, int imageHeight, int boxWidth, int boxHeight)
{
    LikentoViewMapping view;
    if (imageWidth <= 0 || imageHeight <= 0)
        return view;
    const LikentoPictureSize size = likentoFitPicture(imageWidth, imageHeight, boxWidth, boxHeight);
    view.width = size.width;
    view.height = size.height;
    // Pixel centres sit at whole coordinates, so the picture's edges are half a pixel outside
    // them; the scale is then picture width over image width.
    view.originX = -0.5f;
    view.originY = -0.5f;
    view.endX = float(imageWidth) - 0.5f;
    view.endY = float(imageHeight) - 0.5f;
    centre(view, boxWidth, boxHeight);
    return view;
}

LikentoViewMapping likentoRefinementView(const LikentoPoints& points, LikentoKind kind, int imageWidth, int boxWidth,
                                         int boxHeight)
{
    LikentoViewMapping view;
    // Only the image width is needed, because the region's height comes from the points alone.
    if (points.empty() || imageWidth <= 0 || boxWidth <= 0 || boxHeight <= 0)
        return view;
    const LikentoBounds box = likentoBounds(points);
    const float minX = box.minX, maxX = box.maxX, minY = box.minY, maxY = box.maxY;
    // Points dragged onto one row would give an empty region; one pixel keeps the view defined.
    const float rh = std::max(likentoRefinementFactor(kind) * (maxY - minY), 1.0f);
    // The region is as wide as it is tall, unless the image is narrower than that.
    const float rw = std::min(float(imageWidth), rh);
    view.width = boxWidth;
    // Fits the region's aspect into the box: for rh = rw = 150 in a 300x200 box, the height would
    // be 300, so it becomes 200 and the width 200, centred at offset (50, 0).
    view.height = int(std::lround(rh / rw * float(boxWidth)));
    if (view.height > boxHeight) {
        view.height = boxHeight;
        view.width = int(std::lround(rw / rh * float(boxHeight)));
    }
    // Centres the region on the points' bounding box in both directions.
    view.originX = minX - (rw - (maxX - minX)) / 2;
    view.originY = minY - (rh - (maxY - minY)) / 2;
    view.endX = view.originX + rw;
    view.endY = view.originY + rh;
    centre(view, boxWidth, boxHeight);
    return view;
}

LikentoScreenPoint likentoToScreen(const LikentoViewMapping& view, LikentoPoint p)
{
    // Maps the image point to the picture and takes off half a pixel; the int conversion truncates
    // toward zero: at scale 0.5 and origin -0.5, x = 100 gives 49.75, so 49, plus the offset.
    return {int(view.scaleX * (p.x - view.originX) - 0.5f) + view.offsetX,
            int(view.scaleY * (p.y - view.originY) - 0.5f) + view.offsetY};
}

bool likentoOnPicture(const LikentoViewMapping& view, int x, int y)
{
    return x >= view.offsetX && y >= view.offsetY && x < view.offsetX + view.width && y < view.offsetY + view.height;
}

LikentoBounds likentoShownBounds(const LikentoViewMapping& view, int photoWidth, int photoHeight)
{
    const LikentoBounds photo = likentoPhotoBounds(photoWidth, photoHeight);
    // The view's region clipped to the photograph's bounds.
    return {std::max(photo.minX, view.originX), std::max(photo.minY, view.originY), std::min(photo.maxX, view.endX),
            std::min(photo.maxY, view.endY)};
}

int likentoPointAt(const LikentoViewMapping& view, const LikentoPoints& points, int x, int y, int radius)
{
    int nearest = -1;
    long nearestDistance = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const LikentoScreenPoint s = likentoToScreen(view, points[i]);
        const long dx = s.x - x, dy = s.y - y;
        // Points outside a square of the radius around the press are skipped before their distance
        // is compared.
        if (std::abs(dx) > radius || std::abs(dy) > radius)
            continue;
        // Strictly nearer only, so an exact tie keeps the earlier point.
        const long distance = dx * dx + dy * dy;
        if (nearest < 0 || distance < nearestDistance) {
            nearest = int(i);
            nearestDistance = distance;
        }
    }
    // -1 when no point passed the square test.
    return nearest;
}
