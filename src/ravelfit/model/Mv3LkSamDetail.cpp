/*
 * Turns photographs into detail textures measured against the model's base texture.
 * enlargementFactor checks that a large image is the same power-of-two multiple of a small one on
 * both sides. photoDetail enlarges the base, and detailMask's fade of a delta, by that factor,
 * then gives each photograph pixel a coverage-weighted difference from the model colour.
 * encodeDetail stores such a difference as a ratio to the enlarged base colour, with 64 standing
 * for 1.
 */
#include "ravelfit/model/Mv3LkSam.h"

#include "common/PowerOfTwo.h"
#include "ravelfit/core/diagnostics/MvAssert.h"
#include "ravelfit/core/image/QimMagnify.h"
#include "ravelfit/core/image/QimPixelOps.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using PixelB = QimRgbaT<unsigned char>;
using PixelF = QimRgbaT<float>;

// The integer enlargement from `small` to `large` sides, checked as the detail operations
// require: power-of-two sides, a factor that is not 0 and the same for both sides. An empty
// `small` gives factor 0 instead of a division by zero.
struct Enlargement {
    // The check ids of the three assertions, so each caller reports its own failure.
    const MvCheckId& powerOf2;
    const MvCheckId& factorZero;
    const MvCheckId& sameFactor;
};

// Example: large 1024 x 512 and small 256 x 128 give q = 4 from the widths and 512 / 128 = 4 from
// the heights, so the check passes; a small 256 x 256 would fail sameFactor.
unsigned enlargementFactor(unsigned largeWidth, unsigned largeHeight, unsigned smallWidth, unsigned smallHeight,
                           const Enlargement& ids)
{
    mvAssert(largeWidth != 0 && largeHeight != 0 && qutIsPowerOf2(largeWidth) && qutIsPowerOf2(largeHeight),
             ids.powerOf2);
    const unsigned q = smallWidth == 0 ? 0 : largeWidth / smallWidth;
    mvAssert(q != 0, ids.factorZero);
    // The zero test comes first, so && skips the division when smallHeight is 0.
    mvAssert(smallHeight != 0 && q == largeHeight / smallHeight, ids.sameFactor);
    return q;
}

} // namespace

void Mv3LkSam::detailMask(const QimImgT<float>& reference, const Mv3FixedPlanes& delta,
                          QimImgT<unsigned char>& out) const
{
    // Starts at zero, so an empty delta leaves a change of 0 and a mask of 255 everywhere.
    QimImgT<float> change(reference.width(), reference.height(), 0.0f);
    // An empty first plane stands for an empty delta, and then none of the three planes is read.
    if (delta[0].hasPixels()) {
        for (const QimImgT<int>& plane : delta) {
            mvAssert(plane.width() == reference.width(), mvid::samDetailMaskWidth);
            mvAssert(plane.height() == reference.height(), mvid::samDetailMaskHeight);
        }
        // Magnitudes in 64 bits: the absolute value of the most negative fixed-point value
        // does not fit 32.
        for (std::size_t i = 0; i < change.pixelCount(); ++i) {
            const long long sum =
                std::llabs(delta[0].data()[i]) + std::llabs(delta[1].data()[i]) + std::llabs(delta[2].data()[i]);
            // Fixed-point units of 2^-15 become texture units by dividing by 32768.
            change.data()[i] = float(double(sum) * (1.0 / 32768.0));
        }
    }
    out.resize(reference.width(), reference.height());
    for (std::size_t i = 0; i < change.pixelCount(); ++i)
        out.data()[i] = static_cast<unsigned char>(std::max(0.0f, 255.0f - 3.0f * change.data()[i]) + 0.5f);
}

void Mv3LkSam::photoDetail(const QimImgT<PixelB>& photo, const QimImgT<PixelB>& base, const QimImgT<float>& reference,
                           const Mv3FixedPlanes& delta, bool keep, QimImgT<PixelF>& out) const
{
    const int q = int(
        enlargementFactor(photo.width(), photo.height(), reference.width(), reference.height(),
                          {mvid::samPhotoDetailPowerOf2, mvid::samPhotoDetailFactorZero, mvid::samPhotoDetailFactors}));
    QimImgT<PixelB> enlarged;
    // The base is enlarged by the photo-to-reference factor and must then match the photograph, so
    // the base has the reference's size.
    qimMagnifyPow2(base, enlarged, q);
    mvAssert(enlarged.sameSize(photo), mvid::samPhotoDetailSize);
    QimImgT<PixelF> model = qimConvert(enlarged);

    QimImgT<unsigned char> mask, enlargedMask;
    detailMask(reference, delta, mask);
    // The mask is made at reference size and then enlarged like the base, so its pixels line up
    // with the photograph's.
    qimMagnifyPow2(mask, enlargedMask, q);

    for (std::size_t i = 0; i < model.pixelCount(); ++i) {
        const PixelB& p = photo.data()[i];
        PixelF& o = model.data()[i];
        // a is the photograph's coverage from 0 to 1; m fades the detail where the delta changes
        // the texture, unless keep holds it at 1.
        const float a = p.a / 255.0f;
        const float m = keep ? 1.0f : enlargedMask.data()[i] / 255.0f;
        float f = 1.8f * m;
        // Caps f so that f × a ≤ 1: with a = 1 and m = 1, f = 1.8 becomes 1, while a = 0.5 and m =
        // 0.4 keep f = 0.72. When a = 0 the test fails, so there is no division by zero.
        if (f * a > 1.0f)
            f = 1.0f / a;
        // The colour is the photograph less the model colour scaled by coverage, times f; alpha
        // becomes f × p.a, which is at most 255.
        o = PixelF{(p.r - o.r * a) * f, (p.g - o.g * a) * f, (p.b - o.b * a) * f, f * p.a};
    }
    out = std::move(model);
}

void Mv3LkSam::encodeDetail(const QimImgT<PixelF>& detail, const QimImgT<PixelB>& base, QimImgT<PixelB>& out) const
{
    // Here the detail is the large image and the base the small one.
    const int q = int(enlargementFactor(
        detail.width(), detail.height(), base.width(), base.height(),
        {mvid::samEncodeDetailPowerOf2, mvid::samEncodeDetailFactorZero, mvid::samEncodeDetailFactors}));
    QimImgT<PixelB> encoded;
    qimMagnifyPow2(base, encoded, q);
    mvAssert(encoded.sameSize(detail), mvid::samEncodeDetailSize);
    const auto encode = [](float d, float w, unsigned char modelByte) {
        // A floor of 10 keeps dark model colours from making the ratio huge or dividing by zero.
        const float b = std::max(float(modelByte), 10.0f);
        // Example: d = 20, w = 1 and a model byte of 100 give (20 + 100) / 100 = 1.2, and 1.2 × 64
        // = 76.8 stores as 77. Ratios below 0 clamp to 0, and ratios above 255 / 64 ≈ 3.98
        // saturate at 255.
        const float v = std::min(std::max((d / w + b) / b, 0.0f) * 64.0f, 255.0f);
        return static_cast<unsigned char>(v + 0.5f);
    };
    for (std::size_t i = 0; i < encoded.pixelCount(); ++i) {
        const PixelF& d = detail.data()[i];
        PixelB& o = encoded.data()[i];
        // An alpha above 255 divides the colour by alpha / 255; at or below 255 the colour is used
        // as it is.
        const float w = std::max(d.a / 255.0f, 1.0f);
        // Alpha comes from the enlarged base, not from the detail.
        o = PixelB{encode(d.r, w, o.r), encode(d.g, w, o.g), encode(d.b, w, o.b), o.a};
    }
    out = std::move(encoded);
}
