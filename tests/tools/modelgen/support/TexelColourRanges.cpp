#include "TexelColourRanges.h"

#include "modelgen/shape/Anatomy.h"
#include "modelgen/shape/EarShape.h"
#include "modelgen/paint/EyeDiscs.h"
#include "modelgen/paint/FaceRegions.h"
#include "modelgen/shape/HeadShape.h"
#include "modelgen/shape/SolidPrimitives.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace modelgen;

namespace {

// The program's texture gamma of 2.2 raises each value to the power 2.6 / 2.2 on the 0..1 scale.
constexpr double kShownPower = 2.6 / 2.2;
constexpr double kBlack = 20.0;
// Paler than any skin: what tint is left reads as white.
constexpr double kWhite = 240.0;
constexpr double kDim = 40.0;

const ColourRange kRanges[] = {
    {"skin", 12.0, 240.0, 77.0, 127.0, 133.0, 173.0},  {"hair", 0.0, 255.0, 70.0, 131.0, 126.0, 175.0},
    {"lips", 15.0, 225.0, 80.0, 130.0, 136.0, 190.0},  {"brows", 0.0, 255.0, 70.0, 131.0, 126.0, 175.0},
    {"irises", 0.0, 190.0, 98.0, 160.0, 100.0, 150.0},
};
// The iris's texels lie clear of the pupil's soft edge and of the dark ring round the iris (cm from the pupil's
// centre).
constexpr double kIrisFrom = 0.28, kIrisTo = 0.5;

} // namespace

Chroma shownChroma(const Rgb& texture)
{
    double shown[3];
    for (int c = 0; c < 3; ++c)
        shown[c] = 255.0 * std::pow(std::clamp(double(texture[c]), 0.0, 254.99) / 255.0, kShownPower);
    const double r = shown[0], g = shown[1], b = shown[2];
    return {0.299 * r + 0.587 * g + 0.114 * b, 128.0 - 0.168736 * r - 0.331264 * g + 0.5 * b,
            128.0 + 0.5 * r - 0.418688 * g - 0.081312 * b};
}

namespace {

// sRGB's transfer curve undone, on the 0..1 scale.
double linearLight(double v)
{
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// CIELAB's companding of a share of the white's tristimulus value.
double labCurve(double t)
{
    return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
}

} // namespace

double Lab::hueDegrees() const
{
    return std::atan2(b, a) * 180.0 / std::acos(-1.0);
}

double Lab::chroma() const
{
    return std::hypot(a, b);
}

Lab shownLab(const Chroma& shown)
{
    // Back from full-range luma and chroma to the screen's red, green and blue.
    const double y = shown.luma, cb = shown.cb - 128.0, cr = shown.cr - 128.0;
    const double rgb[3] = {y + 1.402 * cr, y - 0.344136 * cb - 0.714136 * cr, y + 1.772 * cb};
    double l[3];
    for (int c = 0; c < 3; ++c)
        l[c] = linearLight(std::clamp(rgb[c] / 255.0, 0.0, 1.0));
    // sRGB's primaries to XYZ, each over D65's white.
    const double x = (0.4124 * l[0] + 0.3576 * l[1] + 0.1805 * l[2]) / 0.95047;
    const double yy = 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
    const double z = (0.0193 * l[0] + 0.1192 * l[1] + 0.9505 * l[2]) / 1.08883;
    return {116.0 * labCurve(yy) - 16.0, 500.0 * (labCurve(x) - labCurve(yy)), 200.0 * (labCurve(yy) - labCurve(z))};
}

namespace {

// Whether a colour's chroma lies in a range's box, whose limits next to grey are moved `towardsGrey` (0 leaves
// them, 1 moves them onto grey) and widened by `slack`.
bool inChromaBox(const ColourRange& r, const Chroma& c, double towardsGrey, double slack = 0.0)
{
    const auto limit = [towardsGrey](double l) { return l + (128.0 - l) * towardsGrey; };
    return c.cb >= r.cbLow && c.cb <= limit(r.cbHigh) + slack && c.cr >= limit(r.crLow) - slack && c.cr <= r.crHigh;
}

} // namespace

bool ColourRange::holds(const Chroma& c) const
{
    // Hair and brows this dark are black, whatever hue is left in them.
    if (lumaLow == 0.0 && c.luma < kBlack)
        return true;
    // Chroma shrinks towards grey with the light a colour gives back, whatever its hue: below a luma of 40 the
    // limits next to grey close in on it in proportion.
    return c.luma >= lumaLow && c.luma <= lumaHigh && inChromaBox(*this, c, 1.0 - std::min(1.0, c.luma / kDim));
}

bool ColourRange::holdsHue(const Chroma& c) const
{
    if ((lumaLow == 0.0 && c.luma < kBlack) || c.luma > kWhite)
        return true;
    // A step of the display's 8 bits past the limits next to grey, which close in on grey near white.
    const double nearBlackOrWhite = std::min({1.0, c.luma / kDim, (255.0 - c.luma) / kDim});
    return inChromaBox(*this, c, 1.0 - nearBlackOrWhite, 1.0);
}

std::string ColourRange::describe(const Chroma& c) const
{
    char text[160];
    std::snprintf(text, sizeof text,
                  "%s at luma %.0f, Cb %.0f, Cr %.0f (range: luma %.0f..%.0f, Cb %.0f..%.0f, Cr %.0f..%.0f)", region,
                  c.luma, c.cb, c.cr, lumaLow, lumaHigh, cbLow, cbHigh, crLow, crHigh);
    return text;
}

const ColourRange& rangeOf(Feature feature)
{
    return kRanges[static_cast<int>(feature)];
}

std::vector<size_t> texelsShowing(const TexelSurface& surface, Feature feature)
{
    std::vector<size_t> texels;
    for (int y = 0; y < surface.side; ++y) {
        // The strip at the top holds the eyes' discs.
        if (inEyeStrip(y, surface.side))
            continue;
        for (int x = 0; x < surface.side; ++x) {
            const size_t i = size_t(y) * surface.side + x;
            if (!surface.covered[i])
                continue;
            const Vec3& p = surface.points[i];
            bool shows = false;
            switch (feature) {
            case Feature::skin:
                shows = paint::hair(p) < 0.02 && paint::brows(p) < 0.02 && paint::lips(p) < 0.02 &&
                        nostrilDepth(p) <= 0.0 && earCanalDepth(p) <= 0.0 &&
                        length(leftSide(p) - anatomy::leftEyeCentre) > anatomy::eyeballRadius + 0.25;
                break;
            case Feature::hair:
                shows = paint::hair(p) > 0.9;
                break;
            case Feature::lips:
                shows = paint::lips(p) > 0.9 && std::abs(p.y - anatomy::stomionHeight) > 0.2;
                break;
            case Feature::brows:
                shows = paint::brows(p) > 0.9;
                break;
            case Feature::irises:
                break;
            }
            if (shows)
                texels.push_back(i);
        }
    }
    return texels;
}

std::vector<size_t> irisTexels(int side)
{
    std::vector<size_t> texels;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // The eye texture spans the eyeball's front, one radius either way of the pupil.
            const double du = 2.0 * ((x + 0.5) / side - 0.5), dv = 2.0 * ((y + 0.5) / side - 0.5);
            const double r = std::hypot(du, dv) * anatomy::eyeballRadius;
            if (r >= kIrisFrom && r <= kIrisTo)
                texels.push_back(size_t(y) * side + x);
        }
    return texels;
}
