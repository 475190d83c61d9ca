/*
 * Rasterizes the skin mesh into a square grid of texels through its texture coordinates. Each
 * covered texel stores the interpolated skin point, the interpolated vertex shade and the skin
 * area the texel stands for. Triangles are drawn in order, so where two touch a texel the later
 * one's values stay. A final dilation copies points and shade three texels out from the covered
 * area, without marking those texels covered or giving them an area.
 */
#include "TexelSurface.h"

#include <algorithm>
#include <cmath>

namespace modelgen {

namespace {

void rasterizeTriangle(const MeshPart& skin, const std::vector<double>& vertexShade, size_t f, TexelSurface& out)
{
    const Triangle& t = skin.triangles[f];
    const Triangle& tt = skin.texTriangles[f];
    double x[3], y[3];
    for (int k = 0; k < 3; ++k) {
        // Subtracting half a texel puts texel centres at whole numbers. v is flipped because row 0
        // is the top.
        x[k] = skin.texCoords[tt[k]].u * out.side - 0.5;
        y[k] = (1.0 - skin.texCoords[tt[k]].v) * out.side - 0.5;
    }
    // This is twice the signed area in texels. Near-zero triangles are skipped, which keeps the
    // divisions below finite.
    const double area = (x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]);
    if (std::abs(area) < 1e-12)
        return;
    // The layout stretches the skin unevenly: a texel shows the triangle's area over its area in texels.
    const Vec3& a = skin.positions[t[0]];
    const double skinArea = length(cross(skin.positions[t[1]] - a, skin.positions[t[2]] - a));
    // Cross length and area are both doubled, so the ratio is skin area per texel. For example, a
    // skin area of 0.02 over 8 texels (area 16) gives 0.04 / 16 = 0.0025.
    const double texelArea = skinArea / std::abs(area);
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({x[0], x[1], x[2]}))));
    const int x1 = std::min(out.side - 1, static_cast<int>(std::ceil(std::max({x[0], x[1], x[2]}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({y[0], y[1], y[2]}))));
    const int y1 = std::min(out.side - 1, static_cast<int>(std::ceil(std::max({y[0], y[1], y[2]}))));
    // The slight negative tolerance keeps a texel lying on a shared edge from being dropped by
    // both triangles.
    constexpr double kEdge = -1e-9;
    for (int py = y0; py <= y1; ++py)
        for (int px = x0; px <= x1; ++px) {
            // Barycentric weights. Dividing by the signed area makes them non-negative inside the
            // triangle for either winding.
            const double w1 = ((px - x[0]) * (y[2] - y[0]) - (py - y[0]) * (x[2] - x[0])) / area;
            const double w2 = ((x[1] - x[0]) * (py - y[0]) - (y[1] - y[0]) * (px - x[0])) / area;
            const double w0 = 1.0 - w1 - w2;
            if (w0 < kEdge || w1 < kEdge || w2 < kEdge)
                continue;
            const size_t i = size_t(py) * out.side + px;
            out.points[i] = skin.positions[t[0]] * w0 + skin.positions[t[1]] * w1 + skin.positions[t[2]] * w2;
            out.shade[i] = static_cast<float>(vertexShade[t[0]] * w0 + vertexShade[t[1]] * w1 + vertexShade[t[2]] * w2);
            out.covered[i] = 1;
            out.area[i] = texelArea;
        }
}

// Grows the covered area one texel per pass into uncovered neighbours.
void dilate(TexelSurface& s, int passes)
{
    // Growth reads only texels filled before this pass, so each pass moves the edge one texel. The
    // first filled neighbour, in the order left, right, up, down, gives its values.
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
    for (size_t f = 0; f < skin.triangles.size(); ++f)
        rasterizeTriangle(skin, vertexShade, f, out);
    dilate(out, 3);
    return out;
}

} // namespace modelgen
