#include "ravelfit/render/Shader.h"

#include <cmath>
#include <emmintrin.h>

namespace {

// The weighted sum of the 2 x 2 block at (column, row) that lies wholly inside the texture, in
// the order of the general loop below and from the same 0, two channels to a lane pair: each
// lane does that loop's operations, so the sum is the same bit for bit without its border tests.
MvVec4d interiorBlockSum(const QimImgT<QimRgbaT<float>>& texture, int column, int row, const double (&columnWeight)[2],
                         const double (&rowWeight)[2])
{
    __m128d rg = _mm_setzero_pd(), ba = _mm_setzero_pd();
    for (int j = 0; j < 2; ++j) {
        const QimRgbaT<float>* texels = &texture.at(unsigned(column), unsigned(row + j));
        for (int i = 0; i < 2; ++i) {
            const __m128d w = _mm_set1_pd(columnWeight[i] * rowWeight[j]);
            const __m128 texel = _mm_loadu_ps(&texels[i].r);
            rg = _mm_add_pd(rg, _mm_mul_pd(w, _mm_cvtps_pd(texel)));
            ba = _mm_add_pd(ba, _mm_mul_pd(w, _mm_cvtps_pd(_mm_movehl_ps(texel, texel))));
        }
    }
    MvVec4d sum;
    _mm_storeu_pd(sum.m, rg);
    _mm_storeu_pd(sum.m + 2, ba);
    return sum;
}

} // namespace

MvVec4d mvSampleTexture(const QimImgT<QimRgbaT<float>>& texture, float u, float v)
{
    const int W = int(texture.width()), H = int(texture.height());
    // Texel centres at (i + 0.5) / W, as the texture reconstruction writes them and the display
    // draws them: a lookup at i / W would put every rendered photograph half a texel off the
    // texture reconstructed from it.
    const float x = float(W) * u - 0.5f, y = float(H) * v - 0.5f;
    MvVec4d sum;
    // The 2 x 2 block from floor(x), floor(y) misses the texture (a NaN coordinate too).
    if (!(x >= -1.0f && x < float(W) && y >= -1.0f && y < float(H)))
        return sum;

    // The fractions are taken from the block's own first texel, also where that texel lies
    // outside the texture: measured from the first texel inside, a coordinate just left of
    // the texture would weigh its neighbour by more than 1.
    const float x0 = std::floor(x), y0 = std::floor(y);
    const double fx = double(x - x0), fy = double(y - y0);
    const double columnWeight[2] = {1.0 - fx, fx};
    const double rowWeight[2] = {1.0 - fy, fy};
    if (x0 >= 0.0f && x0 + 1.0f < float(W) && y0 >= 0.0f && y0 + 1.0f < float(H))
        return interiorBlockSum(texture, int(x0), int(y0), columnWeight, rowWeight);
    for (int j = 0; j < 2; ++j) {
        const int row = int(y0) + j;
        if (row < 0 || row >= H)
            continue;
        for (int i = 0; i < 2; ++i) {
            const int column = int(x0) + i;
            if (column < 0 || column >= W)
                continue;
            const QimRgbaT<float>& texel = texture.at(unsigned(column), unsigned(row));
            const double w = columnWeight[i] * rowWeight[j];
            sum += MvVec4d(w * texel.r, w * texel.g, w * texel.b, w * texel.a);
        }
    }
    return sum;
}

QimRgbaT<float> Shader::shade(const MvVec3f& Q, const MvVec3f& N, const MvVec2f& uv) const
{
    const MvVec3f L = lightPosition - Q;
    const float distance = std::sqrt(L.mag2());
    float d = 0.0f;
    if (distance > 0.0f) {
        const MvVec3f toLight = L / distance;
        d = (toLight.m[0] * N.m[0] + toLight.m[1] * N.m[1]) + toLight.m[2] * N.m[2];
        // Facing away from the light, and a NaN from a non-finite point, both leave it unlit.
        if (!(d >= 0.0f))
            d = 0.0f;
    }
    const MvVec3f s = ambient + lightColour * d;
    const MvVec4d c = mvSampleTexture(*texture, uv.m[0], uv.m[1]);
    return {float(c.m[0] * s.m[0]), float(c.m[1] * s.m[1]), float(c.m[2] * s.m[2]), float(c.m[3])};
}
