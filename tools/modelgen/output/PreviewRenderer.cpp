/*
 * Renders mesh parts into a colour picture with a small software rasterizer. renderPreview makes
 * one Rasterizer per picture and hands it each part. drawPart projects every vertex once and then
 * fills the part's triangles. All parts share one depth buffer, so they hide each other whatever
 * order they are drawn in. Each covered pixel takes the part's texture at the blended coordinates,
 * lit either by the key and fill lights or by the program's light, and may be darkened near
 * triangle edges.
 */
#include "PreviewRenderer.h"

#include "modelgen/common/Angles.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace modelgen {

namespace {

// The camera sits this far from lookAt on the +z side, looking toward -z.
constexpr double kCameraDistance = 90.0;
constexpr double kEdgePixels = 0.6; // half the width of a drawn edge
// The background, and how dark a drawn edge leaves the skin under it.
constexpr Rgb kBackground{38.0f, 42.0f, 52.0f};
constexpr float kEdgeShade = 0.45f;
// The key light from the viewer's upper left, the fill light from the right, their strengths, the ambient share
// and the highlight's strength and sharpness.
const Vec3 kKeyLight = normalized({-0.45, 0.55, 1.0});
const Vec3 kFillLight = normalized({0.7, 0.1, 0.6});
constexpr double kKeyStrength = 0.7, kFillStrength = 0.2, kAmbient = 0.22;
constexpr double kSpecular = 18.0, kShininess = 24.0;
// The program's own light: ambient and one light from the viewer; and its texture gamma of 2.2, which raises each
// texture value to the power 2.6 / 2.2 on the 0..1 scale.
constexpr double kProgramAmbient = 0.4, kProgramLight = 0.6;
constexpr double kTextureExponent = 2.6 / 2.2;

struct ScreenVertex {
    double x, y, depth;
    Vec3 normal;
};

class Rasterizer {
public:
    // Every pixel starts as background at infinite depth, so the first finite depth drawn on it
    // passes the test.
    explicit Rasterizer(const PreviewView& view)
        : view_(view), image_(view.width, view.height, kBackground),
          depth_(size_t(view.width) * view.height, std::numeric_limits<double>::infinity())
    {
        const double yaw = degreesToRadians(view.yawDegrees), pitch = degreesToRadians(view.pitchDegrees);
        cy_ = std::cos(yaw), sy_ = std::sin(yaw), cp_ = std::cos(pitch), sp_ = std::sin(pitch);
    }

    void drawPart(const PreviewPart& part)
    {
        const std::vector<Vec3>& p = *part.positions;
        // Normals are turned along with the positions but the lights are not, so the lights stay
        // fixed to the viewer as the head turns.
        const std::vector<Vec3> normals = vertexNormals(p, part.mesh->triangles);
        std::vector<ScreenVertex> screen(p.size());
        for (size_t i = 0; i < p.size(); ++i)
            screen[i] = project(p[i], normals[i]);
        for (size_t f = 0; f < part.mesh->triangles.size(); ++f)
            drawTriangle(part, screen, f);
    }

    // Moves the picture out, so call it once, after all parts are drawn.
    ColourImage take() { return std::move(image_); }

private:
    Vec3 turn(const Vec3& v) const
    {
        // Yaw turns about y first, then pitch about x. At yaw 90, a point 10 in front of lookAt
        // moves 10 toward the picture's right; at pitch 90, it moves 10 down.
        const Vec3 a{cy_ * v.x + sy_ * v.z, v.y, -sy_ * v.x + cy_ * v.z};
        return {a.x, cp_ * a.y - sp_ * a.z, sp_ * a.y + cp_ * a.z};
    }

    ScreenVertex project(const Vec3& p, const Vec3& n) const
    {
        const Vec3 v = turn(p - view_.lookAt);
        const double depth = kCameraDistance - v.z;
        // At lookAt the depth is 90, so the default 440-pixel picture with halfHeight 15 gets 220
        // / 15 ≈ 14.7 pixels per centimetre there, and nearer points get more.
        const double scale = kCameraDistance / depth * (view_.height / 2.0) / view_.halfHeight;
        return {view_.width / 2.0 + v.x * scale, view_.height / 2.0 - v.y * scale, depth, turn(n)};
    }

    Rgb shade(const Rgb& albedo, const Vec3& normal) const
    {
        if (view_.programLight)
            return shadeAsTheProgram(albedo, normal);
        const Vec3& key = kKeyLight;
        const Vec3 n = normalized(normal);
        // For a normal facing the viewer, the key gives 0.7 × 0.815 and the fill 0.2 × 0.647, so
        // with the ambient share the albedo is scaled by about 0.92.
        const double diffuse =
            kKeyStrength * std::max(0.0, dot(n, key)) + kFillStrength * std::max(0.0, dot(n, kFillLight));
        const Vec3 half = normalized(key + Vec3{0.0, 0.0, 1.0});
        // The highlight uses the half-vector between the key light and the view direction. For
        // that same normal it adds about 5.7 to every channel, whatever the albedo.
        const double specular = kSpecular * std::pow(std::max(0.0, dot(n, half)), kShininess);
        Rgb out{};
        for (int c = 0; c < kRgbChannels; ++c)
            out[c] = static_cast<float>(std::min(kChannelMax, albedo[c] * (kAmbient + diffuse) + specular));
        return out;
    }

    static Rgb shadeAsTheProgram(const Rgb& albedo, const Vec3& normal)
    {
        // Only the normal's z counts: a surface facing the viewer gets 1.0, and one seen edge-on
        // gets 0.4.
        const double light = kProgramAmbient + kProgramLight * std::max(0.0, normalized(normal).z);
        Rgb out{};
        for (int c = 0; c < kRgbChannels; ++c) {
            // A channel at half its maximum becomes 0.5 to the power 2.6 / 2.2, about 0.44 of the
            // maximum.
            const double texture =
                kChannelMax * std::pow(std::clamp(albedo[c] / kChannelMax, 0.0, 1.0), kTextureExponent);
            out[c] = static_cast<float>(std::min(kChannelMax, texture * light));
        }
        return out;
    }

    void drawTriangle(const PreviewPart& part, const std::vector<ScreenVertex>& s, size_t f)
    {
        const Triangle& t = part.mesh->triangles[f];
        const Triangle& tt = part.mesh->texTriangles[f];
        const ScreenVertex &a = s[t[0]], &b = s[t[1]], &c = s[t[2]];
        // This is twice the signed screen area. Zero-area triangles are skipped together with back
        // faces, so the divisions below never divide by zero.
        const double area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (area >= 0.0)
            return; // facing away (screen y runs down)
        // Distance in pixels from a point to an edge, per unit of the opposite barycentric weight.
        const double toBc = -area / std::hypot(c.x - b.x, c.y - b.y);
        const double toCa = -area / std::hypot(a.x - c.x, a.y - c.y);
        const double toAb = -area / std::hypot(b.x - a.x, b.y - a.y);
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(view_.width - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(view_.height - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                // Pixel centres are tested, and a pixel belongs to the triangle only when all
                // three weights are non-negative.
                const double px = x + 0.5, py = y + 0.5;
                const double w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
                const double w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
                const double w2 = 1.0 - w0 - w1;
                if (w0 < 0.0 || w1 < 0.0 || w2 < 0.0)
                    continue;
                // Depth, texture coordinates and normal are all blended with the same screen
                // weights. The strict test keeps whichever part was drawn first when depths are
                // equal.
                const double depth = w0 * a.depth + w1 * b.depth + w2 * c.depth;
                double& stored = depth_[size_t(y) * view_.width + x];
                if (depth >= stored)
                    continue;
                stored = depth;
                const auto& uv = part.mesh->texCoords;
                // Texture corners come from texTriangles, which is indexed separately from the
                // positions, so both lists must match triangle for triangle.
                const double u = w0 * uv[tt[0]].u + w1 * uv[tt[1]].u + w2 * uv[tt[2]].u;
                const double v = w0 * uv[tt[0]].v + w1 * uv[tt[1]].v + w2 * uv[tt[2]].v;
                const Vec3 n = a.normal * w0 + b.normal * w1 + c.normal * w2;
                Rgb& out = image_.at(x, y);
                out = shade(part.texture->sample(u, v), n);
                if (view_.edges && std::min({w0 * toBc, w1 * toCa, w2 * toAb}) < kEdgePixels)
                    for (float& channel : out)
                        channel *= kEdgeShade;
            }
    }

    PreviewView view_;
    ColourImage image_;
    std::vector<double> depth_;
    double cy_, sy_, cp_, sp_;
};

} // namespace

ColourImage renderPreview(const std::vector<PreviewPart>& parts, const PreviewView& view)
{
    Rasterizer r(view);
    for (const PreviewPart& part : parts)
        r.drawPart(part);
    return r.take();
}

} // namespace modelgen
