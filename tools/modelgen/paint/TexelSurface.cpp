#include "TexelSurface.h"

#include <algorithm>
#include <cmath>

namespace modelgen {

namespace {

// Sums of the shade over each texel's footprint and the number of samples summed: where the skin's rings lie
// closer than a texel, as round the lids, one sample at the texel's centre picked one ring or the next from texel
// to texel, in blocks that a view shows as streaks along the rings' spokes.
struct ShadeSamples {
    std::vector<double> sum;
    std::vector<int> count;
};

constexpr int kShadeSamples = 4; // per side of a texel

void rasterizeTriangle(const MeshPart& skin, const std::vector<double>& vertexShade, size_t f, TexelSurface& out,
                       ShadeSamples& samples)
{
    const Triangle& t = skin.triangles[f];
    const Triangle& tt = skin.texTriangles[f];
    double x[3], y[3];
    for (int k = 0; k < 3; ++k) {
        x[k] = skin.texCoords[tt[k]].u * out.side - 0.5;
        y[k] = (1.0 - skin.texCoords[tt[k]].v) * out.side - 0.5;
    }
    const double area = (x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]);
    if (std::abs(area) < 1e-12)
        return;
    // The layout stretches the skin unevenly: a texel shows the triangle's area over its area in texels.
    const Vec3& a = skin.positions[t[0]];
    const double skinArea = length(cross(skin.positions[t[1]] - a, skin.positions[t[2]] - a));
    const double texelArea = skinArea / std::abs(area);
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({x[0], x[1], x[2]}))));
    const int x1 = std::min(out.side - 1, static_cast<int>(std::ceil(std::max({x[0], x[1], x[2]}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({y[0], y[1], y[2]}))));
    const int y1 = std::min(out.side - 1, static_cast<int>(std::ceil(std::max({y[0], y[1], y[2]}))));
    constexpr double kEdge = -1e-9;
    // The triangle's weights of its corners 1 and 2 at (px, py) in texels, and whether it covers the point.
    const auto weightsAt = [&](double px, double py, double& w1, double& w2) {
        w1 = ((px - x[0]) * (y[2] - y[0]) - (py - y[0]) * (x[2] - x[0])) / area;
        w2 = ((x[1] - x[0]) * (py - y[0]) - (y[1] - y[0]) * (px - x[0])) / area;
        return w1 >= kEdge && w2 >= kEdge && 1.0 - w1 - w2 >= kEdge;
    };
    const auto shadeAt = [&](double w1, double w2) {
        return vertexShade[t[0]] * (1.0 - w1 - w2) + vertexShade[t[1]] * w1 + vertexShade[t[2]] * w2;
    };
    for (int py = y0; py <= y1; ++py)
        for (int px = x0; px <= x1; ++px) {
            const size_t i = size_t(py) * out.side + px;
            double w1 = 0.0, w2 = 0.0;
            for (int sy = 0; sy < kShadeSamples; ++sy)
                for (int sx = 0; sx < kShadeSamples; ++sx)
                    if (weightsAt(px + (sx + 0.5) / kShadeSamples - 0.5, py + (sy + 0.5) / kShadeSamples - 0.5, w1,
                                  w2)) {
                        samples.sum[i] += shadeAt(w1, w2);
                        ++samples.count[i];
                    }
            if (!weightsAt(px, py, w1, w2))
                continue;
            out.points[i] =
                skin.positions[t[0]] * (1.0 - w1 - w2) + skin.positions[t[1]] * w1 + skin.positions[t[2]] * w2;
            out.covered[i] = 1;
            out.area[i] = texelArea;
        }
}

// Grows the covered area one texel per pass into uncovered neighbours.
void dilate(TexelSurface& s, int passes)
{
    std::vector<char> filled = s.covered;
    for (int pass = 0; pass < passes; ++pass) {
        std::vector<char> next = filled;
        for (int y = 0; y < s.side; ++y)
            for (int x = 0; x < s.side; ++x) {
                const size_t i = size_t(y) * s.side + x;
                if (filled[i])
                    continue;
                const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
                for (int k = 0; k < 4; ++k) {
                    if (nx[k] < 0 || ny[k] < 0 || nx[k] >= s.side || ny[k] >= s.side)
                        continue;
                    const size_t j = size_t(ny[k]) * s.side + nx[k];
                    if (!filled[j])
                        continue;
                    s.points[i] = s.points[j];
                    s.shade[i] = s.shade[j];
                    next[i] = 1;
                    break;
                }
            }
        filled.swap(next);
    }
}

} // namespace

TexelSurface mapSkinTexels(const MeshPart& skin, int side, const std::vector<double>& vertexShade)
{
    TexelSurface out;
    out.side = side;
    out.points.assign(size_t(side) * side, Vec3{});
    out.covered.assign(size_t(side) * side, 0);
    out.shade.assign(size_t(side) * side, 1.0f);
    out.area.assign(size_t(side) * side, 0.0);
    ShadeSamples samples{std::vector<double>(out.shade.size(), 0.0), std::vector<int>(out.shade.size(), 0)};
    for (size_t f = 0; f < skin.triangles.size(); ++f)
        rasterizeTriangle(skin, vertexShade, f, out, samples);
    for (size_t i = 0; i < out.shade.size(); ++i)
        if (out.covered[i] && samples.count[i] > 0)
            out.shade[i] = static_cast<float>(samples.sum[i] / samples.count[i]);
    dilate(out, 3);
    return out;
}

} // namespace modelgen
