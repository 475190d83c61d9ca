#pragma once

#include "ravelfit/model/QmoPriorParam.h"
#include "ravelfit/model/MvBootPoints.h"
#include "ravelfit/render/QmoShadeParams.h"

#include <cstdint>

// One light's priors: position x, y, z and brightness.
struct QmoLightPriors {
    QmoPPNormDC positionX;
    QmoPPNormDC positionY;
    QmoPPNormDC positionZ;
    QmoPPNormDC brightness;
};

// The lighting of one photograph: an ambient level with green and blue ratios, the red and
// green shares of the light colour, and one or two lights (the third record is never used).
class QmoLightingC {
public:
    QmoLightingC();

    // Frontal-light or side-light set-up by the view type of the photograph's landmark set:
    // view types 0, 5 and 6 get two side lights, every other type one light at the camera.
    void setupLights(std::uint32_t viewType);
    // The same by the view type of the photograph's landmark set; a set whose view type is
    // unset gets the one light at the camera.
    void setupLights(const MvBootPoints& landmarks);

    QmoShadeParams shadeParams() const;

    std::uint32_t lightCount = 1;
    QmoPPNormDC ambientR;
    QmoPPNormDC ambientRatioGR;
    QmoPPNormDC ambientRatioBR;
    QmoPPNormDC diffuseR;
    QmoPPNormDC diffuseG;
    QmoLightPriors lights[3];
};
