#include "ravelfit/core/image/QimBlur.h"

namespace {

using PixelF = QimRgbaT<float>;

// The product of the two 1-2-1 filters sums to 16.
constexpr float norm = 0.0625f;

PixelF edgeSum(const PixelF& edge, const PixelF& inner)
{
    return PixelF{3.0f * edge.r + inner.r, 3.0f * edge.g + inner.g, 3.0f * edge.b + inner.b, 3.0f * edge.a + inner.a};
}

PixelF centreSum(const PixelF& before, const PixelF& centre, const PixelF& after)
{
    return PixelF{before.r + 2.0f * centre.r + after.r, before.g + 2.0f * centre.g + after.g,
                  before.b + 2.0f * centre.b + after.b, before.a + 2.0f * centre.a + after.a};
}

void writeEdgeRow(PixelF* out, const PixelF* edge, const PixelF* inner, unsigned n)
{
    for (unsigned i = 0; i < n; ++i)
        out[i] = edgeSum(edge[i], inner[i]) * norm;
}

void writeCentreRow(PixelF* out, const PixelF* before, const PixelF* centre, const PixelF* after, unsigned n)
{
    for (unsigned i = 0; i < n; ++i)
        out[i] = centreSum(before[i], centre[i], after[i]) * norm;
}

} // namespace

void qimFilterRow121(PixelF* out, const PixelF* in, unsigned n)
{
    out[0] = edgeSum(in[0], in[1]);
    for (unsigned i = 1; i + 1 < n; ++i)
        out[i] = centreSum(in[i - 1], in[i], in[i + 1]);
    out[n - 1] = edgeSum(in[n - 1], in[n - 2]);
}

void qimBlurBinomial(const QimImgT<PixelF>& src, QimImgT<PixelF>& dst)
{
    const unsigned w = src.width();
    const unsigned h = src.height();
    mvAssert(w > 1 && h > 1, mvid::qimBlurSides);

    // Three filtered rows turned as a ring. Each source row is filtered before the
    // destination row of the same index is written, which is what makes dst == src safe.
    QimImgT<PixelF> ring(qimThreeRows, w);
    PixelF* previous = ring.rowPtr(0);
    PixelF* middle = ring.rowPtr(1);
    PixelF* next = ring.rowPtr(2);
    qimFilterRow121(previous, src.rowPtr(0), w);
    qimFilterRow121(middle, src.rowPtr(1), w);
    if (h > 2)
        qimFilterRow121(next, src.rowPtr(2), w);
    else
        next = middle;

    dst.resize(w, h);
    // The top row is repeated above the image.
    writeEdgeRow(dst.rowPtr(0), previous, middle, w);
    for (unsigned r = 1; r < h; ++r) {
        writeCentreRow(dst.rowPtr(r), previous, middle, next, w);
        PixelF* freed = previous;
        previous = middle;
        middle = next;
        if (r + 2 < h) {
            qimFilterRow121(freed, src.rowPtr(r + 2), w);
            next = freed;
        } else {
            // The bottom row is repeated below the image.
            next = middle;
        }
    }
}
