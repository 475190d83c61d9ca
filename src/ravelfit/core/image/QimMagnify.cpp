#include "ravelfit/core/image/QimMagnify.h"

#include "ravelfit/core/image/QimPixelOps.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// Where one destination column (or row) reads the source: the two neighbours and the
// weight numerators (2f - 1 - 2 phase) and (2 phase + 1), out of 2f.
struct Tap {
    unsigned near;
    unsigned far;
    uint64_t nearWeight;
    uint64_t farWeight;
};

// Outside the interior [f/2, n f - f/2 - 1] a position takes the value at the interior's
// nearest end. A source one pixel across has no interior: both neighbours are that pixel.
Tap tapAt(unsigned d, unsigned sourceSide, unsigned f)
{
    const unsigned half = f / 2;
    if (sourceSide == 1)
        return {0, 0, 2 * uint64_t(f) - 1, 1};
    const unsigned clamped = std::clamp(d, half, sourceSide * f - half - 1);
    const unsigned index = (clamped - half) / f;
    const unsigned phase = (clamped - half) % f;
    return {index, index + 1, 2 * uint64_t(f) - 1 - 2 * uint64_t(phase), 2 * uint64_t(phase) + 1};
}

unsigned char& channel(unsigned char& p, unsigned)
{
    return p;
}
unsigned char channel(const unsigned char& p, unsigned)
{
    return p;
}
unsigned char& channel(QimRgbaT<unsigned char>& p, unsigned c)
{
    return p[c];
}
unsigned char channel(const QimRgbaT<unsigned char>& p, unsigned c)
{
    return p[c];
}

template <typename P>
constexpr unsigned channelCount = sizeof(P);

// One interior destination row: every column, border columns through their clamped taps.
template <typename P>
void magnifyRow(const QimImgT<P>& src, const Tap& row, const std::vector<Tap>& columns, double unit, P* out)
{
    const P* upper = src.rowPtr(row.near);
    const P* lower = src.rowPtr(row.far);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const Tap& col = columns[c];
        // (2f)^2 is a power of two, so scaling by its inverse is exact.
        const double w0 = double(row.nearWeight * col.nearWeight) * unit;
        const double w1 = double(row.nearWeight * col.farWeight) * unit;
        const double w2 = double(row.farWeight * col.nearWeight) * unit;
        const double w3 = double(row.farWeight * col.farWeight) * unit;
        for (unsigned k = 0; k < channelCount<P>; ++k) {
            const double v = channel(upper[col.near], k) * w0 + channel(upper[col.far], k) * w1 +
                             channel(lower[col.near], k) * w2 + channel(lower[col.far], k) * w3 + 0.5;
            channel(out[c], k) = static_cast<unsigned char>(uint32_t(int32_t(v)));
        }
    }
}

template <typename P>
bool magnifyPow2(const QimImgT<P>& src, QimImgT<P>& dst, int f)
{
    if (f == 1) {
        qimCopy(src, dst);
        return true;
    }
    if (f < 1 || (f & (f - 1)) != 0)
        return false;
    const uint64_t wideW = uint64_t(src.width()) * unsigned(f);
    const uint64_t wideH = uint64_t(src.height()) * unsigned(f);
    // A side past 2^31 - 1 is one the image refuses; say so before it wraps to a small size.
    mvAssert(wideW <= INT32_MAX && wideH <= INT32_MAX, mvid::qimImgResize);
    QimImgT<P> out{unsigned(wideW), unsigned(wideH)};
    const unsigned W = out.width();
    const unsigned H = out.height();
    const unsigned half = unsigned(f) / 2;
    const double unit = 1.0 / (4.0 * double(f) * double(f));

    std::vector<Tap> columns;
    columns.reserve(W);
    for (unsigned c = 0; c < W; ++c)
        columns.push_back(tapAt(c, src.width(), unsigned(f)));

    // Rows outside the interior are copies of its first and last row, the whole image's
    // rows when the source is one row high.
    const unsigned firstRow = src.height() == 1 ? 0 : half;
    const unsigned lastRow = src.height() == 1 ? 0 : H - half - 1;
    for (unsigned r = firstRow; r <= lastRow; ++r)
        magnifyRow(src, tapAt(r, src.height(), unsigned(f)), columns, unit, out.rowPtr(r));
    for (unsigned r = 0; r < firstRow; ++r)
        std::copy(out.rowPtr(firstRow), out.rowPtr(firstRow) + W, out.rowPtr(r));
    for (unsigned r = lastRow + 1; r < H; ++r)
        std::copy(out.rowPtr(lastRow), out.rowPtr(lastRow) + W, out.rowPtr(r));

    dst = std::move(out);
    return true;
}

} // namespace

bool qimMagnifyPow2(const QimImgT<unsigned char>& src, QimImgT<unsigned char>& dst, int f)
{
    return magnifyPow2(src, dst, f);
}

bool qimMagnifyPow2(const QimImgT<QimRgbaT<unsigned char>>& src, QimImgT<QimRgbaT<unsigned char>>& dst, int f)
{
    return magnifyPow2(src, dst, f);
}
