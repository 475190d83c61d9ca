#pragma once
// Texture-morph files ("QXEGT003", ".egt"): a symmetric and an asymmetric set of morphs, each a
// scale and three signed-byte planes (red, green, blue) of one plane size.

#include <cstdint>
#include <string>
#include <vector>

#ifdef RAVELFIT_LIBRARY
#include "ravelfit/core/image/QimImg.h"
using QanEgtPlane = QimImgT<signed char>;
#else
// A plane of width x height signed bytes, row-major, rows without gaps.
class QanEgtPlane {
public:
    void resize(unsigned width, unsigned height)
    {
        width_ = width;
        height_ = height;
        values_.assign(size_t(width) * height, 0);
    }
    unsigned width() const { return width_; }
    unsigned height() const { return height_; }
    bool hasPixels() const { return !values_.empty(); }
    signed char* rowPtr(unsigned row) { return values_.data() + size_t(row) * width_; }
    const signed char* rowPtr(unsigned row) const { return values_.data() + size_t(row) * width_; }
    const signed char* data() const { return values_.data(); }

private:
    unsigned width_ = 0;
    unsigned height_ = 0;
    std::vector<signed char> values_;
};
#endif

// The scale stays apart from the planes: the texture change is plane value x scale.
struct QanEgtMorph {
    float scale = 0.0f;
    QanEgtPlane planes[3];
};

// Empties both arrays, sets the basis id once the header is read, then reads the morphs.
// False with the last error set: 4 or 2 on open, 1 with the path for a short or inconsistent file.
bool qanReadEgtFile(const std::string& path, int32_t& basisId, std::vector<QanEgtMorph>& symmetric,
                    std::vector<QanEgtMorph>& asymmetric);

// True when the file starts with "QXEGT003", the mode digit ignored.
bool qanIsEgtFile(const std::string& path);
