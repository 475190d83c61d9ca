/*
 * Turns the viewer's light settings into coloured lights with eye-space directions, and renders
 * them into a 128 x 128 diffuse sphere map. qanDirectionalLight converts angles into a direction.
 * qanUnitLights normalises the directions and drops the zero ones. qanBuildLightingImage sums the
 * ambient level and each light's cosine term per texel, turning each sum into a byte through
 * qanChannelByte.
 */
#include "plastiq/view/QanLightingMap.h"

#include "plastiq/util/InternalError.h"

#include <algorithm>
#include <cmath>

namespace ids = internal_error_ids;

namespace {

constexpr float degreesToRadians = 0.017453292f;
constexpr int mapSize = 128;

} // namespace

QanLight qanDirectionalLight(float level, bool enabled, float azimuthDegrees, float elevationDegrees)
{
    const float a = azimuthDegrees * degreesToRadians;
    const float e = elevationDegrees * degreesToRadians;
    const float colour = enabled ? level : 0.0f;
    // Example: azimuth 0 and elevation 0 give the direction (0, 0, 1), along the eye's z axis;
    // elevation 90 gives about (0, 1, 0).
    return {colour, colour, colour, std::sin(a) * std::cos(e), std::sin(e), std::cos(a) * std::cos(e)};
}

unsigned char qanChannelByte(float channel)
{
    // The test is written negated because every comparison with not-a-number is false, so this one
    // test catches NaN as well as sums of zero or less.
    if (!(channel > 0.0f))
        return 0;
    return static_cast<unsigned char>(std::min(channel, 255.0f));
}

std::vector<QanLight> qanUnitLights(const std::vector<QanLight>& lights, const InternalErrorId& zeroDirection)
{
    std::vector<QanLight> unitLights;
    for (const QanLight& light : lights) {
        const float length = std::sqrt(light.x * light.x + light.y * light.y + light.z * light.z);
        if (internalCheck(length != 0.0f, zeroDirection))
            unitLights.push_back({light.r, light.g, light.b, light.x / length, light.y / length, light.z / length});
    }
    return unitLights;
}

QimRgbaImage qanBuildLightingImage(const std::vector<QanLight>& lights, float ambient)
{
    internalCheck(!lights.empty(), ids::viewerLightingMapNoLight);
    const std::vector<QanLight> unitLights = qanUnitLights(lights, ids::viewerLightingMapZeroDirection);

    QimRgbaImage map(mapSize, mapSize, 0.0);
    for (int y = 0; y < mapSize; ++y) {
        QimRgba8* row = map.writableRow(y);
        for (int x = 0; x < mapSize; ++x) {
            // Texel centres map to about -0.99 .. 0.99: x = 0 gives (0 - 63.5) / 64 = -0.992, and
            // x = 127 gives 0.992.
            float nx = (x - 63.5f) / 64.0f;
            float ny = (y - 63.5f) / 64.0f;
            const float r2 = nx * nx + ny * ny;
            // Corner texels reach r2 of about 1.97; scaled onto the rim they get nz = 0 below.
            if (r2 > 1.0f) {
                const float r = std::sqrt(r2);
                nx /= r;
                ny /= r;
            }
            const float nz = std::sqrt(std::max(0.0f, 1.0f - nx * nx - ny * ny));
            float channel[3] = {255.0f * ambient, 255.0f * ambient, 255.0f * ambient};
            for (const QanLight& light : unitLights) {
                const float d = nx * light.x + ny * light.y + nz * light.z;
                // A light behind the normal adds nothing, so such a texel keeps only the ambient
                // level.
                if (d <= 0.0f)
                    continue;
                channel[0] += 255.0f * d * light.r;
                channel[1] += 255.0f * d * light.g;
                channel[2] += 255.0f * d * light.b;
            }
            row[x] = {qanChannelByte(channel[0]), qanChannelByte(channel[1]), qanChannelByte(channel[2]), 255};
        }
    }
    return map;
}
