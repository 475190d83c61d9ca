#include "plastiq/pages/LikentoDrag.h"

void LikentoDrag::press(const LikentoViewMapping& view, const LikentoPoints& points, int x, int y, int radius)
{
    release();
    if (!likentoOnPicture(view, x, y)) {
        hold_ = Hold::nothing;
        return;
    }
    taken_ = likentoPointAt(view, points, x, y, radius);
    hold_ = taken_ >= 0 ? Hold::onePoint : Hold::everyPoint;
    pressX_ = x;
    pressY_ = y;
    atPress_ = points;
}

std::optional<LikentoPoints> LikentoDrag::follow(const LikentoViewMapping& view, int x, int y, int photoWidth,
                                                 int photoHeight)
{
    if (!takesPoints()) {
        hold_ = Hold::nothing;
        return std::nullopt;
    }
    // Measured from the press, not from the last movement, so a stretch where the points stood at
    // the edge while the pointer went on costs nothing once the pointer comes back.
    LikentoPoints moved = atPress_;
    likentoMovePoints(moved, taken_, float(x - pressX_) / view.scaleX, float(y - pressY_) / view.scaleY,
                      likentoShownBounds(view, photoWidth, photoHeight));
    return moved;
}
