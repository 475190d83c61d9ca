/*
 * Keeps one photograph's black level, log gain and log exponent priors. toneCurve turns them into
 * the forward form used for rendering, and apply undoes them on a premultiplied pixel.
 */
#include "ravelfit/model/QmoImageResponse.h"

#include <algorithm>
#include <cmath>

QmoImageResponseC::QmoImageResponseC()
{
    blackLevel.init("ImageBlackLevel", 0.0, 0.01);
    lnGain.init("ImageLnGain", 0.0, 0.01);
    lnGammaPost.init("ImageLnGammaPost", -0.37, 0.004);
}

QmoImageResponseC::ToneCurve QmoImageResponseC::toneCurve() const
{
    // With the defaults the exponent is exp(-0.37) ≈ 0.69, the offset 0 and the gain 1.
    return {float(std::exp(lnGammaPost.value())), float(blackLevel.value() * 255.0), float(std::exp(lnGain.value()))};
}

QimRgbaT<float> QmoImageResponseC::apply(const QimRgbaT<float>& pixel) const
{
    const float alpha = pixel.a;
    if (alpha == 0.0f)
        return pixel;
    const float inverse255 = 0.003921568859368563f;
    const double black = blackLevel.value();
    const double gain = std::exp(lnGain.value());
    const double inverseExponent = 1.0 / std::exp(lnGammaPost.value());

    QimRgbaT<float> result = pixel;
    for (unsigned channel = 0; channel < 3; ++channel) {
        // black × 255 × alpha / 255 is black × alpha, so the black level is added in premultiplied
        // units.
        double c = result[channel] + black * 255.0 * alpha * inverse255;
        c = c / gain;
        c = std::min(std::max(c, 0.0), double(alpha));
        // The clamp keeps c / alpha in 0..1 before the power. At alpha 255, a channel of 100 with
        // exponent 0.69 gives 255 × (100/255)^(1/0.69) ≈ 66.
        result[channel] = float(alpha * std::pow(c * (1.0 / alpha), inverseExponent));
    }
    return result;
}
