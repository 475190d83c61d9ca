#pragma once
// A left-button drag of the Likento wizard's feature points. What the press took (the point under
// the pointer, every point, or nothing because the press was off the photograph) holds until the
// button is released, wherever the pointer goes meanwhile: a drag that ended when the pointer left
// the picture and began anew when it came back would take whatever lay there, and lose the
// placement. Pure arithmetic on the view mapping, free of the window code.

#include "plastiq/pages/LikentoView.h"

#include <optional>

class LikentoDrag {
public:
    // A press of the left button at (x, y), relative to the photo box. On the picture it takes the
    // point whose cross is nearest within `radius` (as likentoPointAt), or every point when none is;
    // off the picture it takes nothing.
    void press(const LikentoViewMapping& view, const LikentoPoints& points, int x, int y, int radius);

    // A movement to (x, y) with the button still down: the points as they were at the press, with
    // what the press took moved by the pointer's way since the press and kept on the part of the
    // photograph the picture shows. Nothing when the press took nothing, or when no press was seen
    // (it was elsewhere): then nothing moves until the release.
    std::optional<LikentoPoints> follow(const LikentoViewMapping& view, int x, int y, int photoWidth, int photoHeight);

    void release() { *this = LikentoDrag(); }

    // Whether a press took points and the button is still down.
    bool takesPoints() const { return hold_ == Hold::onePoint || hold_ == Hold::everyPoint; }

private:
    enum class Hold { released, nothing, onePoint, everyPoint };

    Hold hold_ = Hold::released;
    int taken_ = -1;
    int pressX_ = 0;
    int pressY_ = 0;
    LikentoPoints atPress_;
};
