#pragma once
// Where and how Save Image writes the picture of the 3D view.

#include "plastiq/image/QimImgT.h"

#include <string>

enum class MorvaneImageFormat { Bmp = 1, Jpeg = 2, Tga = 3, Tiff = 4 };

struct MorvaneImageTarget {
    std::string path;
    MorvaneImageFormat format;
};

// A typed name with a known picture extension is written in that format, so the file is what
// its name says; any other name gets the chosen filter's format and extension appended.
MorvaneImageTarget morvaneImageTarget(const std::string& typed, int filterIndex);

// Writes the image with the target's writer; false when the writer fails.
bool morvaneWriteImage(const MorvaneImageTarget& target, const QimRgbaImage& image);
