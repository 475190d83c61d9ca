#pragma once

#include "ravelfit/core/image/QimRgba.h"
#include "ravelfit/model/QmoPriorParam.h"

// How one photograph's camera turned light into pixel values: a black level (fraction of full
// scale), a log gain and the log of the exponent applied to the linear rendering.
class QmoImageResponseC {
public:
    // The forward response as the tone-curve kernel takes it: a colour fraction v becomes
    // gain v^exponent - offset / 255.
    struct ToneCurve {
        float exponent;
        float offset;
        float gain;
    };

    QmoImageResponseC();

    ToneCurve toneCurve() const;

    // The inverse response of one premultiplied pixel (channels 0..255): a photograph's colour
    // back to the rendered one, ((o + black) / gain)^(1 / exponent) per colour fraction o,
    // clamped to 0..alpha before the exponent. A pixel with alpha 0 is returned unchanged.
    QimRgbaT<float> apply(const QimRgbaT<float>& pixel) const;

    QmoPPNormDC blackLevel;
    QmoPPNormDC lnGain;
    QmoPPNormDC lnGammaPost;
};
