#pragma once
// The photographs of the Likento wizard and their feature points, owned by the Likento page and
// shared with its step pages: index 0 frontal, 1 left profile, 2 right profile.

#include "plastiq/image/QimImgT.h"
#include "plastiq/pages/LikentoPoints.h"

#include <array>

struct MorvanePhotoSet {
    std::array<QimRgbaImage, 3> photos;
    std::array<LikentoPoints, 3> points;

    bool isLoaded(size_t slot) const { return photos[slot].width() != 0 && photos[slot].height() != 0; }
    void clear()
    {
        photos = {};
        points = {};
    }
};
