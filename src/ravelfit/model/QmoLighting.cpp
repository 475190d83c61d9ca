/*
 * Builds one photograph's lighting priors and turns the current values into renderer shade
 * parameters. setupLights picks one or two lights by view type and resets those lights' values to
 * their prior means. shadeParams reads lightCount to decide how many records to enable.
 */
#include "ravelfit/model/QmoLighting.h"

#include <algorithm>
#include <string>

namespace {

// Every light's y mean is 0, and its parameters are named Light followed by its index.
void initLight(QmoLightPriors& light, int index, double x, double xSd, double ySd, double z, double zSd,
               double brightness, double brightnessSd)
{
    const std::string prefix = "Light" + std::to_string(index);
    light.positionX.init(prefix + "PositionX", x, xSd);
    light.positionY.init(prefix + "PositionY", 0.0, ySd);
    light.positionZ.init(prefix + "PositionZ", z, zSd);
    light.brightness.init(prefix + "Brightness", brightness, brightnessSd);
}

double clamp(double v, double lo, double hi)
{
    return std::min(std::max(v, lo), hi);
}

} // namespace

QmoLightingC::QmoLightingC()
{
    ambientR.init("LightAmbientR", 0.5, 0.02);
    ambientRatioGR.init("LightAmbRatGR", 1.0, 0.01);
    ambientRatioBR.init("LightAmbRatBR", 1.0, 0.01);
    diffuseR.init("LightDiffuseR", 0.333, 0.003);
    diffuseG.init("LightDiffuseG", 0.333, 0.003);
    // The default single light is brighter (1.5, sd 0.3) than the one setupLights gives.
    initLight(lights[0], 0, 0.0, 2.0, 2.0, 0.0, 2.0, 1.5, 0.3);
}

void QmoLightingC::setupLights(std::uint32_t viewType)
{
    // These two lights sit at x = -18 and x = 18 and at z = 6, each with mean brightness 1.1.
    if (viewType == 0 || viewType == 5 || viewType == 6) {
        lightCount = 2;
        initLight(lights[0], 0, -18.0, 6.0, 3.0, 6.0, 3.0, 1.1, 0.2);
        initLight(lights[1], 1, 18.0, 6.0, 3.0, 6.0, 3.0, 1.1, 0.2);
    } else {
        lightCount = 1;
        // lights[1] keeps whatever priors it had, but with lightCount 1 nothing reads it.
        initLight(lights[0], 0, 0.0, 2.0, 2.0, 0.0, 2.0, 1.3, 0.1);
    }
}

void QmoLightingC::setupLights(const MvBootPoints& landmarks)
{
    setupLights(std::uint32_t(landmarks.viewType()));
}

QmoShadeParams QmoLightingC::shadeParams() const
{
    QmoShadeParams shade;
    // The ratios scale the unclamped red level.
    const double r = ambientR.value();
    // Each channel is clamped to 0..2 on its own. With r = 2.5 and a green ratio of 0.8, red
    // clamps to 2.0 and green becomes 2.0 as well.
    shade.ambient[0] = float(clamp(r, 0.0, 2.0));
    shade.ambient[1] = float(clamp(r * ambientRatioGR.value(), 0.0, 2.0));
    shade.ambient[2] = float(clamp(r * ambientRatioBR.value(), 0.0, 2.0));
    shade.ambient[3] = 1.0f;

    double dr = clamp(diffuseR.value(), 0.0, 1.0);
    double dg = clamp(diffuseG.value(), 0.0, 1.0);
    // Shares summing past 1 are scaled back to sum 1. For example, 0.7 and 0.5 become 0.583 and
    // 0.417, leaving blue 0.
    if (dr + dg > 1.0) {
        const double sum = dr + dg;
        dr /= sum;
        dg /= sum;
    }
    // Blue takes the rest, so it is never negative. The defaults give 0.334.
    const double db = 1.0 - dr - dg;

    // k < 3 caps the loop at the number of light records.
    for (std::uint32_t k = 0; k < lightCount && k < 3; ++k) {
        QmoShadeParams::Light& light = shade.lights[k];
        const double brightness = lights[k].brightness.value();
        light.enabled = true;
        light.colour[0] = float(brightness * dr);
        light.colour[1] = float(brightness * dg);
        light.colour[2] = float(brightness * db);
        light.position[0] = float(lights[k].positionX.value());
        light.position[1] = float(lights[k].positionY.value());
        light.position[2] = float(lights[k].positionZ.value());
    }
    return shade;
}
