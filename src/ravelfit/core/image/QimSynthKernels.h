#pragma once
// Whole-image kernels of the image fit: comparing a rendering with a photograph,
// compositing, premultiplied alpha, masks and texture accumulation.
// RGBA-float pixels are on the 0..255 scale; "premultiplied" means R, G, B = colour x A / 255.

#include "ravelfit/core/image/QimImgOps.h"
#include "ravelfit/core/image/QimRgba.h"
#include "ravelfit/core/maths/MvVectorIsa.h"

#include <utility>
#include <vector>

using QimImgRgbaF = QimImgT<QimRgbaT<float>>;
using QimImgRgbaB = QimImgT<QimRgbaT<unsigned char>>;

// start + sum of (A.R B.R + A.G B.G + A.B B.B); alpha takes no part. Summed in double.
double qimDotRgb(const QimImgRgbaF& a, const QimImgRgbaF& b, double start);
// out[k] = qimDotRgb(a, *bs[k], 0.0), bit for bit. The sums run side by side: each one waits
// on its own last addition, so one sum alone keeps the processor idle most of the time.
// isa: the vector loops to run (every variant gives the same bits), for tests and benchmarks.
void qimDotRgbMany(const QimImgRgbaF& a, const std::vector<const QimImgRgbaF*>& bs, std::vector<double>& out,
                   MvVectorIsa isa = mvBestVectorIsa());

// Where an image's colour is not zero: for each row the columns [first, second) outside which
// every pixel's red, green and blue are zeros (of either sign), first == second for a row of
// zeros; and whether every red, green and blue is finite.
struct QimColourExtent {
    std::vector<std::pair<unsigned, unsigned>> rows;
    bool finite = true;
};
void qimColourExtent(const QimImgRgbaF& image, QimColourExtent& out);
// qimDotRgbMany over the pixels inside a's extent only, bit for bit the same when every b is
// finite (bsFinite): a pixel of zero colour adds products of zero, and a sum that starts at +0
// never becomes -0, so adding them changes no bit. Image differences are zero wherever neither
// render reaches. All pixels when a b may not be finite or the extent is not a's.
void qimDotRgbManyWithin(const QimImgRgbaF& a, const QimColourExtent& extent, const std::vector<const QimImgRgbaF*>& bs,
                         bool bsFinite, std::vector<double>& out, MvVectorIsa isa = mvBestVectorIsa());
// One row of a table of products: a, where a's colour is not zero (null: unknown) and the bs
// it is multiplied with, and whether every b is finite.
struct QimDotRgbRow {
    const QimImgRgbaF* a = nullptr;
    const QimColourExtent* extent = nullptr;
    std::vector<const QimImgRgbaF*> bs;
    bool bsFinite = false;
};
// out[r] = qimDotRgbManyWithin of row r (qimDotRgbMany without an extent), bit for bit, every
// image of the table of one size. The table is formed a strip of image rows at a time, so that
// a b that several rows multiply is read from memory once rather than once per row.
void qimDotRgbTable(const std::vector<QimDotRgbRow>& rows, std::vector<std::vector<double>>& out,
                    MvVectorIsa isa = mvBestVectorIsa());
// start + sum of the squared red, green and blue differences; alpha takes no part.
double qimSsdRgb(const QimImgRgbaF& a, const QimImgRgbaF& b, double start);
// The same from 0, with the sizes compared first.
double qimSsdRgb(const QimImgRgbaF& a, const QimImgRgbaF& b);
// out = (A.R - B.R, A.G - B.G, A.B - B.B, 0).
void qimDifferenceRgb(const QimImgRgbaF& a, const QimImgRgbaF& b, QimImgRgbaF& out);
QimImgRgbaF qimDifferenceRgb(const QimImgRgbaF& a, const QimImgRgbaF& b);

// The premultiplied foreground a over the background's plain colour, premultiplied again by
// a's alpha: out keeps a's coverage and takes its hidden colour from b. Where a is empty or
// (nearly) opaque, or b is empty, out is a.
void qimCompositeKeepAlpha(const QimImgRgbaF& a, const QimImgRgbaF& b, QimImgRgbaF& out);
// Premultiplied a over b, opaque result; where a or b has alpha 0, out is b, so a
// transparent background stays transparent whatever the foreground holds.
void qimOverPremultiplied(const QimImgRgbaF& a, const QimImgRgbaF& b, QimImgRgbaF& out);
// out = src where mask's alpha is 0, else (0, 0, 0, 0). The mask must be src's size.
void qimMaskByAlpha(const QimImgRgbaF& src, const QimImgRgbaF& mask, QimImgRgbaF& out);

// acc += add, all four channels; add must have acc's size.
void qimAccumulateRgbaF(QimImgRgbaF& acc, const QimImgRgbaF& add);
// Where mask m < img's alpha: all four channels scaled by m / A, so A becomes m and the
// colour stays premultiplied. img must have the mask's size.
void qimClampAlphaToMask(const QimImgT<unsigned char>& mask, QimImgRgbaF& img);
// Where mask m < 255: each byte c becomes (c m + 127) / 255. img must have the mask's size.
// The texture reconstruction runs it in two places that report an empty mask at their own
// lines: the update loop's (the default) and the map loop's (mvid::qimOpsMapEmpty).
void qimScaleByMask(const QimImgT<unsigned char>& mask, QimImgRgbaB& img,
                    const MvCheckId& emptyId = mvid::qimOpsUpdateMapEmpty);

// A >= 128: colour x 255 / A and A = 255; otherwise (0, 0, 0, 0). Pixels covered less
// than half are dropped rather than divided by a small alpha.
void qimUnpremultiply(QimImgRgbaF& img);
// Every pixel with A < 255 becomes (0, 0, 0, 0).
void qimClearNonOpaque(QimImgRgbaF& img);
// All four channels times s.
void qimScale(QimImgRgbaF& img, float s);
// The largest of start and every pixel's alpha.
float qimMaxAlpha(const QimImgRgbaF& img, float start);

// A 4 x 4 image of one colour.
QimImgRgbaF qimSolid4x4(const QimRgbaT<float>& colour);
