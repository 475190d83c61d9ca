#pragma once

#include "ravelfit/core/maths/MvMatrixC.h"
#include "ravelfit/core/image/QimImg.h"
#include "ravelfit/core/image/QimRgba.h"

// The bilinear texture lookup of the renderer, in doubles: texel (i, j) sits at its centre
// ((i + 0.5) / W, (j + 0.5) / H). Neighbours outside the texture count with weight 0 and the
// rest keep their weights, so the lookup fades to (0, 0, 0, 0) across the half texel beyond the
// border, reaching it at u = 1 + 0.5 / W or u = -0.5 / W (and alike in v).
MvVec4d mvSampleTexture(const QimImgT<QimRgbaT<float>>& texture, float u, float v);

// Texture times the light of one point light and an ambient term, in camera coordinates; the
// light is not attenuated with distance.
struct Shader {
    const QimImgT<QimRgbaT<float>>* texture;
    MvVec3f ambient;
    MvVec3f lightColour;
    MvVec3f lightPosition;

    // Q the point, N its unit normal, uv its texture coordinate. A zero normal, or a point at
    // the light itself, has no light direction and is shaded as unlit: texture x ambient.
    QimRgbaT<float> shade(const MvVec3f& Q, const MvVec3f& N, const MvVec2f& uv) const;
};
