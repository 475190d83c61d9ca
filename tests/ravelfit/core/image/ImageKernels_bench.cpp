// Time per call of the image kernels that sit in the fitter's inner loops, and of the JPEG
// encoder. Prints figures only.

#include "ravelfit/core/image/MvSaveJpegMem.h"
#include "ravelfit/core/image/QimBlur.h"
#include "ravelfit/core/image/QimBytePairRows.h"
#include "ravelfit/core/image/QimFilters.h"
#include "ravelfit/core/image/QimPixelOps.h"
#include "ravelfit/core/image/QimResample.h"
#include "ravelfit/core/image/QimSample.h"
#include "ravelfit/core/image/QimSynthKernels.h"
#include "ravelfit/core/image/QimToneCurve.h"
#include "support/MicrosecondsPerCall.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {

using PixelF = QimRgbaT<float>;
using PixelB = QimRgbaT<unsigned char>;

// One batch of at least 0.2 s and 3 calls.
double microsecondsPerCall(const std::function<void()>& call)
{
    return benchsupport::microsecondsPerCall(call, {1, 3, 200000.0});
}

// Fills a side x side image by calling pixel once per element, so a fixed generator state gives
// the same image on every run.
template <typename P, typename F>
QimImgT<P> randomImage(unsigned side, std::mt19937& rng, F pixel)
{
    QimImgT<P> img(side, side);
    for (P& p : img)
        p = pixel(rng);
    return img;
}

// Alpha is drawn first, and each colour channel is a times a unit value, so no channel exceeds
// alpha on the 0 to 255 scale, as premultiplied pixels need; braced initialisation keeps the draws
// in left-to-right order.
PixelF randomPremultiplied(std::mt19937& rng)
{
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float a = 255.0f * unit(rng);
    return PixelF{a * unit(rng), a * unit(rng), a * unit(rng), a};
}

PixelB randomBytes(std::mt19937& rng)
{
    // Only the three colour channels are random; alpha is always 255.
    std::uniform_int_distribution<int> byte(0, 255);
    return PixelB{static_cast<unsigned char>(byte(rng)), static_cast<unsigned char>(byte(rng)),
                  static_cast<unsigned char>(byte(rng)), 255};
}

void report(const char* kernel, unsigned side, double us)
{
    // Fixed-width columns keep the lines of all kernels and sizes aligned.
    std::printf("%-28s %5u x %-5u %12.2f us/call\n", kernel, side, side, us);
}

void benchKernels(unsigned side, std::mt19937& rng)
{
    const QimImgT<PixelF> a = randomImage<PixelF>(side, rng, randomPremultiplied);
    const QimImgT<PixelF> b = randomImage<PixelF>(side, rng, randomPremultiplied);
    const QimImgT<PixelB> bytes = randomImage<PixelB>(side, rng, randomBytes);
    // work is a copy because the in-place blur rewrites it on every call.
    QimImgT<PixelF> work = a;
    QimImgT<PixelF> out;
    QimImgT<PixelB> outBytes;
    // Results of reductions are added into this volatile value so that the compiler cannot drop
    // the work as unused.
    volatile double sink = 0.0;

    report("qimBlurBinomial (in place)", side, microsecondsPerCall([&] { qimBlurBinomial(work, work); }));
    report("qimHalve", side, microsecondsPerCall([&] { qimHalve(a, out); }));
    report("qimSampleNormF (all pixels)", side, microsecondsPerCall([&] {
               PixelF sum(0.0f);
               // Columns map from -1 upwards and rows from +1 downwards in steps of 2 / side; the
               // 0.3 and 0.6 offsets put each point part-way into its cell rather than on a cell
               // edge.
               const float step = 2.0f / side;
               for (unsigned r = 0; r < side; ++r)
                   for (unsigned c = 0; c < side; ++c)
                       sum = sum + qimSampleNormF(a, -1.0f + (c + 0.3f) * step, 1.0f - (r + 0.6f) * step);
               sink = sink + sum.r;
           }));
    report("qimResampleRegion (2x down)", side, microsecondsPerCall([&] {
               // The region spans side units on each axis; writing side / 2 outputs gives a 2x
               // reduction, e.g. 128 to 64, while the next call keeps side.
               qimResampleRegion(outBytes, side / 2, side / 2, bytes, -0.5f, -0.5f, side - 0.5f, side - 0.5f);
           }));
    report("qimResampleRegion (same)", side, microsecondsPerCall([&] {
               qimResampleRegion(outBytes, side, side, bytes, -0.5f, -0.5f, side - 0.5f, side - 0.5f);
           }));
    // Summing the reduction into sink keeps its result in use; the 0.0 passed to both reductions
    // is the same for each.
    report("qimSsdRgb", side, microsecondsPerCall([&] { sink = sink + qimSsdRgb(a, b, 0.0); }));
    report("qimDotRgb", side, microsecondsPerCall([&] { sink = sink + qimDotRgb(a, b, 0.0); }));
    report("qimCompositeKeepAlpha", side, microsecondsPerCall([&] { qimCompositeKeepAlpha(a, b, out); }));
    report("qimOverPremultiplied", side, microsecondsPerCall([&] { qimOverPremultiplied(a, b, out); }));
    report("qimApplyToneCurve", side, microsecondsPerCall([&] { qimApplyToneCurve(a, 1.4f, 6.0f, 1.1f, out); }));
}

void benchJpeg(unsigned side, std::mt19937& rng)
{
    // Smooth content with a little noise: closer to a face texture than pure noise.
    QimImgT<PixelB> img(side, side);
    std::uniform_int_distribution<int> noise(-8, 8);
    for (unsigned r = 0; r < side; ++r)
        for (unsigned c = 0; c < side; ++c) {
            // c * 200 / side runs from 0 to 199, so v lies in -8..207; v + 20 (12..227), the green
            // ramp (20..219) and (v + 40) / 2 (16..123) all fit in a byte.
            const int v = int(c * 200 / side) + noise(rng);
            img.at(c, r) = PixelB{static_cast<unsigned char>(v + 20), static_cast<unsigned char>(r * 200 / side + 20),
                                  static_cast<unsigned char>((v + 40) / 2), 255};
        }
    std::vector<unsigned char> out;
    report("mvSaveJpegMem (quality 95)", side, microsecondsPerCall([&] { mvSaveJpegMem(img, out, 95); }));
    // out holds the last call's encoding, so the printed size is for one image.
    std::printf("%-28s %5u x %-5u %12zu bytes\n", "  encoded size", side, side, out.size());
}

// The Gauss-Newton Hessian's products of 24 image differences with each other, the upper
// triangle row by row, as the image fit forms them.
void benchHessianRows(unsigned side, std::mt19937& rng)
{
    std::vector<QimImgT<PixelF>> differences;
    for (unsigned k = 0; k < 24; ++k)
        differences.push_back(randomImage<PixelF>(side, rng, randomPremultiplied));
    // Row i pairs difference i with differences i to 23, so the 24 rows hold 24 * 25 / 2 = 300
    // products: the upper triangle with the diagonal.
    std::vector<std::vector<const QimImgT<PixelF>*>> columns(differences.size());
    for (std::size_t i = 0; i < differences.size(); ++i)
        for (std::size_t j = i; j < differences.size(); ++j)
            columns[i].push_back(&differences[j]);
    std::vector<double> out;
    report("Hessian rows (qimDotRgbMany)", side, microsecondsPerCall([&] {
               for (std::size_t i = 0; i < differences.size(); ++i)
                   qimDotRgbMany(differences[i], columns[i], out);
           }));
    // The same differences zero outside a centred ellipse of 45% of the pixels, as a face's renders
    // differ only where the face is, with each difference's colour extent.
    const double radius = std::sqrt(0.45 / 3.14159265);
    std::vector<QimColourExtent> extents(differences.size());
    for (std::size_t k = 0; k < differences.size(); ++k) {
        for (unsigned y = 0; y < side; ++y)
            for (unsigned x = 0; x < side; ++x) {
                // u and v are pixel-centre coordinates normalised to -0.5..0.5, with the centre of
                // the image at 0.
                const double u = (x + 0.5) / side - 0.5, v = (y + 0.5) / side - 0.5;
                if (u * u + v * v > radius * radius)
                    differences[k].at(x, y) = PixelF{0, 0, 0, 0};
            }
        // The extent is taken after masking, so it describes the masked difference.
        qimColourExtent(differences[k], extents[k]);
    }
    report("Hessian rows (face, all)", side, microsecondsPerCall([&] {
               for (std::size_t i = 0; i < differences.size(); ++i)
                   qimDotRgbMany(differences[i], columns[i], out);
           }));
    // The same products as the previous line, but each row is limited by its own difference's
    // extent, for comparison with the full scan.
    report("Hessian rows (face, extent)", side, microsecondsPerCall([&] {
               for (std::size_t i = 0; i < differences.size(); ++i)
                   qimDotRgbManyWithin(differences[i], extents[i], columns[i], true, out);
           }));
}

// A whole fit's Hessian: 163 differences, far more than the processor's caches hold, formed
// row by row (each row reads every later difference again) and as a table in 16 bands of
// consecutive rows (a band reads the differences its rows share once).
void benchHessianTable(unsigned side, std::mt19937& rng)
{
    const std::size_t n = 163, bands = 16;
    std::vector<QimImgT<PixelF>> differences;
    for (std::size_t k = 0; k < n; ++k)
        differences.push_back(randomImage<PixelF>(side, rng, randomPremultiplied));
    std::vector<std::vector<const QimImgT<PixelF>*>> columns(n);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i; j < n; ++j)
            columns[i].push_back(&differences[j]);
    std::vector<double> out;
    report("Hessian of 163 (rows)", side, microsecondsPerCall([&] {
               for (std::size_t i = 0; i < n; ++i)
                   qimDotRgbMany(differences[i], columns[i], out);
           }));
    std::vector<std::vector<QimDotRgbRow>> tables(1);
    // 163 * 164 / 2 = 13366 products in the whole triangle.
    const std::size_t products = n * (n + 1) / 2;
    std::size_t share = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // A new band opens once the current one holds at least a sixteenth of all products. Rows
        // shrink from 163 products to 1, so early bands have few rows: rows 0 to 5 reach 963
        // products, and row 6 opens the second band.
        if (share * bands >= products) {
            tables.emplace_back();
            share = 0;
        }
        share += n - i;
        QimDotRgbRow row;
        row.a = &differences[i];
        row.bs = columns[i];
        tables.back().push_back(row);
    }
    std::vector<std::vector<double>> table;
    // Times the same table once for each vector instruction set that mvVectorIsasHere reports, and
    // labels the line with that set's name.
    for (const MvVectorIsa isa : mvVectorIsasHere())
        std::printf("%-28s %5u x %-5u %12.2f us/call (%s)\n", "Hessian of 163 (16 bands)", side, side,
                    microsecondsPerCall([&] {
                        for (const std::vector<QimDotRgbRow>& rows : tables)
                            qimDotRgbTable(rows, table, isa);
                    }),
                    mvVectorIsaName(isa));
}

// The texture synthesis's inner loop over one channel of 80 mode planes of 96 x 191 bytes, two
// planes a row at a time, in each variant this processor runs, side by side.
void benchBytePairRows(std::mt19937& rng)
{
    const unsigned width = 96, height = 191, planes = 80;
    std::uniform_int_distribution<int> byte(-128, 127);
    // Planes are stored one after another, width * height bytes each, so plane k starts at k *
    // sums.size().
    std::vector<signed char> bytes(std::size_t(width) * height * planes);
    for (signed char& b : bytes)
        b = static_cast<signed char>(byte(rng));
    std::vector<int> sums(std::size_t(width) * height);
    for (const MvVectorIsa isa : mvVectorIsasHere())
        std::printf("%-28s %5u x %-5u %12.2f us/call (%s)\n", "texture mode pairs", width, height,
                    microsecondsPerCall([&] {
                        // Planes are taken in pairs 0-1, 2-3, ..., 78-79; the k + 1 < planes test
                        // never reads past the last plane.
                        for (unsigned k = 0; k + 1 < planes; k += 2)
                            for (unsigned y = 0; y < height; ++y) {
                                const std::size_t row = std::size_t(y) * width;
                                // Each call adds the same row of two planes, weighted by the two
                                // constants, into the matching row of sums.
                                qimAddBytePairRow(&bytes[k * sums.size() + row], &bytes[(k + 1) * sums.size() + row],
                                                  1234, -4321, &sums[row], width, isa);
                            }
                    }),
                    mvVectorIsaName(isa));
}

// The render texture's sums of a base and two fixed-point deltas and its table lookups over the
// face region's 192 x 191 texels, in each variant this processor runs, side by side.
void benchRenderTexture(std::mt19937& rng)
{
    const unsigned side = 256;
    std::uniform_real_distribution<float> value(-20.0f, 280.0f);
    std::uniform_int_distribution<int> change(-40 * 32768, 40 * 32768);
    std::array<QimImgT<float>, 3> base;
    std::array<QimImgT<int>, 3> deltaA, deltaB;
    for (unsigned k = 0; k < 3; ++k) {
        base[k] = randomImage<float>(side, rng, [&](std::mt19937& r) { return value(r); });
        deltaA[k] = randomImage<int>(side, rng, [&](std::mt19937& r) { return change(r); });
        deltaB[k] = randomImage<int>(side, rng, [&](std::mt19937& r) { return change(r); });
    }
    std::array<float, 256> table;
    // table[i] = i * i / 255, rising from 0 at i = 0 to 255 at i = 255.
    for (unsigned i = 0; i < 256; ++i)
        table[i] = float(i * i) / 255.0f;
    QimImgT<PixelF> out(side, side);
    for (const MvVectorIsa isa : mvVectorIsasHere())
        std::printf("%-28s %5u x %-5u %12.2f us/call (%s)\n", "render texture (face)", 192u, 191u,
                    microsecondsPerCall([&] {
                        // The last two values of the region match the 192 x 191 texels named in
                        // the label; both deltas are passed in the one list.
                        qimLutFixedSumsToRgbWithin(base, {&deltaA, &deltaB}, table, {32, 39, 192, 191}, out, isa);
                    }),
                    mvVectorIsaName(isa));
}

} // namespace

int main()
{
    // A fixed seed makes every run time the same images.
    const unsigned seed = 2026;
    std::printf("image kernel timings (seed %u)\n", seed);
    // One generator is drawn from in sequence, so each benchmark's inputs depend on the calls
    // before it; reordering the calls changes the data.
    std::mt19937 rng(seed);
    for (unsigned side : {64u, 128u, 512u})
        benchKernels(side, rng);
    for (unsigned side : {512u, 2048u})
        benchJpeg(side, rng);
    for (unsigned side : {64u, 128u})
        benchHessianRows(side, rng);
    for (unsigned side : {64u, 128u})
        benchHessianTable(side, rng);
    benchBytePairRows(rng);
    benchRenderTexture(rng);
    return 0;
}
