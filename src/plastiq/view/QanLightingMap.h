#pragma once
// The viewer's lights as the parts see them, and the diffuse lighting sphere map built from them.

#include "plastiq/util/InternalErrorIds.h"
#include "plastiq/face/SurfaceTypes.h"
#include "plastiq/image/QimImgT.h"

#include <vector>

// Colour (level, level, level) when on, else black; direction (sin a cos e, sin e, cos a cos e)
// in eye coordinates for azimuth a and elevation e in degrees.
QanLight qanDirectionalLight(float level, bool enabled, float azimuthDegrees, float elevationDegrees);

// The lights with unit directions; a light without a direction is reported under `zeroDirection`
// and left out.
std::vector<QanLight> qanUnitLights(const std::vector<QanLight>& lights, const InternalErrorId& zeroDirection);

// A sphere-map channel as a byte, truncated: sums above 255 saturate, and negative sums (a
// negative ambient or light level typed on a page) or not-a-number give 0 instead of wrapping.
unsigned char qanChannelByte(float channel);

// A 128 x 128 map indexed by the eye-space normal (nx, ny): the ambient level plus each light's
// diffuse term; texels outside the unit disk take the normal on its rim.
QimRgbaImage qanBuildLightingImage(const std::vector<QanLight>& lights, float ambient);
