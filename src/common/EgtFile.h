#pragma once
// Texture-morph files ("QXEGT003", ".egt"): a symmetric and an asymmetric set of morphs, each a
// scale and three signed-byte planes (red, green, blue) of one plane size. The reader is generic
// over the plane type, so each deliverable reads straight into its own images: the program into
// QanEgtPlane, the library into its signed-byte images.

#include "common/QutBinaryFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

// The scale stays apart from the planes: the texture change is plane value x scale. A plane type
// offers resize(width, height) and rowPtr(row) to rows of signed bytes.
template <class Plane>
struct QanEgtMorphT {
    float scale = 0.0f;
    Plane planes[3];
};

using QanEgtMorph = QanEgtMorphT<QanEgtPlane>;

// The sizes an EGT file's header declares, checked against the file's length.
struct QanEgtLayout {
    uint32_t rows = 0;
    uint32_t cols = 0;
    uint32_t symmetricCount = 0;
    uint32_t asymmetricCount = 0;
    int32_t basisId = 0;
};

// Opens the file and reads its header into `layout` (`headerRead` tells whether it got that far);
// the file stands at the first morph. Null with the last error set: 4 or 2 on open, 1 with the
// path for a file shorter than its header declares.
std::unique_ptr<QutBinaryFileC> qanOpenEgtFile(const std::string& path, QanEgtLayout& layout, bool& headerRead);

// Rows are read one call each, straight into the plane: in a scrambled file every row is its own
// cipher unit, its whole 8-byte blocks enciphered and its tail plain.
template <class Plane>
bool qanReadEgtPlane(QutBinaryFileC& file, unsigned rows, unsigned cols, Plane& plane)
{
    // A plane without rows or columns stays empty: the library's images have no zero sides.
    if (rows == 0 || cols == 0)
        return true;
    plane.resize(cols, rows);
    for (unsigned row = 0; row < rows; ++row)
        if (!file.read(plane.rowPtr(row), 1, cols))
            return false;
    return true;
}

template <class Plane>
bool qanReadEgtMorphs(QutBinaryFileC& file, const QanEgtLayout& layout, std::vector<QanEgtMorphT<Plane>>& morphs)
{
    for (QanEgtMorphT<Plane>& morph : morphs) {
        if (!file.read(&morph.scale, 4, 1))
            return false;
        for (Plane& plane : morph.planes)
            if (!qanReadEgtPlane(file, layout.rows, layout.cols, plane))
                return false;
    }
    return true;
}

// Empties both arrays, sets the basis id once the header is read, then reads the morphs.
// False with the last error set: 4 or 2 on open, 1 with the path for a short or inconsistent file.
template <class Plane>
bool qanReadEgtFile(const std::string& path, int32_t& basisId, std::vector<QanEgtMorphT<Plane>>& symmetric,
                    std::vector<QanEgtMorphT<Plane>>& asymmetric)
{
    QanEgtLayout layout;
    bool headerRead = false;
    const std::unique_ptr<QutBinaryFileC> file = qanOpenEgtFile(path, layout, headerRead);
    if (headerRead) {
        basisId = layout.basisId;
        symmetric.clear();
        asymmetric.clear();
    }
    if (!file)
        return false;
    symmetric.resize(layout.symmetricCount);
    asymmetric.resize(layout.asymmetricCount);
    return qanReadEgtMorphs(*file, layout, symmetric) && qanReadEgtMorphs(*file, layout, asymmetric);
}

// True when the file starts with "QXEGT003", the mode digit ignored.
bool qanIsEgtFile(const std::string& path);
