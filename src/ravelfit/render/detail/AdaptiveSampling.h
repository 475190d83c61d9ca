// The adaptive sampler's recursion. Not part of the API: use mvSampleImage. It is a template
// over the sampler so that the renderer, whose ray caster is final, is called without a
// virtual dispatch per sample.
#pragma once

#include "ravelfit/core/image/QimImg.h"
#include "ravelfit/core/image/QimRgba.h"

#include <cmath>
#include <vector>

namespace mvsampling {

using Colour = QimRgbaT<float>;

// Squares this many levels below a pixel are never split. A pixel's alpha steps of up to 255
// stop splitting by the seventh level even at precision 8, so the cap only ends runs of huge
// finite values, which would otherwise split until the threshold overflowed (about 120
// levels, 4^120 samples).
inline constexpr int maxDepth = 8;

// The top-level threshold 2^(9 - precision); precision must lie in 1..8.
float topThreshold(int precision);

// Checks the image sides and the precision of a sampling call.
void checkSampling(unsigned width, unsigned height, int precision);

// A square of the recursion: its box and its corners c00, c10, c01, c11 (top-left, top-right,
// bottom-left, bottom-right).
struct Square {
    float x0, x1, y0, y1;
    Colour c00, c10, c01, c11;
};

// True when a corner differs from the centre by more than t in a channel. A difference that
// is not finite never splits: NaN compares false and an infinite one carries nothing that a
// finer grid could resolve.
inline bool splits(const Colour& corner, const Colour& centre, float t)
{
    for (unsigned c = 0; c < 4; ++c) {
        const float d = std::fabs(corner[c] - centre[c]);
        if (d > t && std::isfinite(d))
            return true;
    }
    return false;
}

inline Colour blend(const Colour& m, const Square& q)
{
    Colour v;
    for (unsigned c = 0; c < 4; ++c)
        v[c] = 0.5f * m[c] + 0.125f * (((q.c00[c] + q.c10[c]) + q.c01[c]) + q.c11[c]);
    return v;
}

inline Colour quarterSum(const Colour& a, const Colour& b, const Colour& c, const Colour& d)
{
    Colour v;
    for (unsigned k = 0; k < 4; ++k)
        v[k] = 0.25f * (((a[k] + b[k]) + c[k]) + d[k]);
    return v;
}

// Where the recursion's values come from. A Points policy answers, for a square of the
// recursion (its Node), the value at its centre and, when the square splits, at its four edge
// midpoints and the Nodes of its quarters:
//   Colour corner(unsigned i, unsigned j, float x, float y)   corner (i, j) of the grid
//   Node root(unsigned i, unsigned j)                           the square of pixel (i, j)
//   Colour centre(Node, float x, float y)
//   void edges(Node, const float (&x)[4], const float (&y)[4], Colour (&out)[4])
//                                    bottom, right, left, top midpoints, in this order
//   Node quarter(Node, unsigned k)   quarter k (top-left, top-right, bottom-left, bottom-right),
//                                    asked for only after edges
// Every value depends only on its point, so any policy that answers each point with the
// sampler's value there gives the same image.

// Every value straight from the sampler.
template <class Sampler>
struct DirectPoints {
    struct Node {};
    const Sampler& s;

    Colour corner(unsigned, unsigned, float x, float y) const { return s.sample(x, y); }
    Node root(unsigned, unsigned) const { return {}; }
    Colour centre(Node, float x, float y) const { return s.sample(x, y); }
    void edges(Node, const float (&x)[4], const float (&y)[4], Colour (&out)[4]) const
    {
        for (unsigned k = 0; k < 4; ++k)
            out[k] = s.sample(x[k], y[k]);
    }
    Node quarter(Node, unsigned) const { return {}; }
};

// The value of a square: half its centre and an eighth of each corner, or, when a corner
// disagrees with the centre, the mean of its four quarters with the threshold doubled.
template <class Points>
Colour squareValue(Points& p, typename Points::Node node, const Square& q, float t, int depth)
{
    const float hx = (q.x1 - q.x0) * 0.5f;
    const float hy = (q.y1 - q.y0) * 0.5f;
    const Colour m = p.centre(node, q.x0 + hx, q.y0 + hy);
    const bool refine =
        depth < maxDepth && (splits(q.c00, m, t) || splits(q.c10, m, t) || splits(q.c01, m, t) || splits(q.c11, m, t));
    if (!refine)
        return blend(m, q);

    const float ex[4] = {q.x1 - hx, q.x1, q.x0, q.x0 + hx};
    const float ey[4] = {q.y1, q.y1 - hy, q.y0 + hy, q.y0};
    Colour e[4];
    p.edges(node, ex, ey, e);
    const Colour &bottom = e[0], &right = e[1], &left = e[2], &top = e[3];
    const float t2 = t * 2.0f;
    const float xm = q.x0 + hx, ym = q.y0 + hy;
    const Colour v00 =
        squareValue(p, p.quarter(node, 0), Square{q.x0, xm, q.y0, ym, q.c00, top, left, m}, t2, depth + 1);
    const Colour v01 =
        squareValue(p, p.quarter(node, 1), Square{xm, xm + hx, q.y0, ym, top, q.c10, m, right}, t2, depth + 1);
    const Colour v10 =
        squareValue(p, p.quarter(node, 2), Square{q.x0, xm, ym, ym + hy, left, m, q.c01, bottom}, t2, depth + 1);
    const Colour v11 =
        squareValue(p, p.quarter(node, 3), Square{xm, xm + hx, ym, ym + hy, m, right, bottom, q.c11}, t2, depth + 1);
    return quarterSum(v00, v01, v10, v11);
}

// Samples the (W + 1) x (H + 1) corner grid row by row, holding two rows, and each pixel's
// square between them.
template <class Points>
void sampleImagePoints(QimImgT<Colour>& image, Points& p, int precision)
{
    const unsigned W = image.width(), H = image.height();
    checkSampling(W, H, precision);
    const float t = topThreshold(precision);

    std::vector<Colour> upper(W + 1), lower(W + 1);
    for (unsigned i = 0; i <= W; ++i)
        upper[i] = p.corner(i, 0, float(i) / float(W), 0.0f);
    for (unsigned j = 0; j < H; ++j) {
        const float y0 = float(j) / float(H), y1 = float(j + 1) / float(H);
        for (unsigned i = 0; i <= W; ++i)
            lower[i] = p.corner(i, j + 1, float(i) / float(W), y1);
        Colour* row = image.rowPtr(j);
        for (unsigned i = 0; i < W; ++i) {
            const Square q{float(i) / float(W), float(i + 1) / float(W), y0, y1, upper[i], upper[i + 1], lower[i],
                           lower[i + 1]};
            row[i] = squareValue(p, p.root(i, j), q, t, 0);
        }
        upper.swap(lower);
    }
}

template <class Sampler>
void sampleImage(QimImgT<Colour>& image, const Sampler& s, int precision)
{
    DirectPoints<Sampler> points{s};
    sampleImagePoints(image, points, precision);
}

} // namespace mvsampling
