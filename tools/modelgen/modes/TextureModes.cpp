#include "TextureModes.h"
#include "modelgen/shape/SolidPrimitives.h"

#include "modelgen/paint/AgeMarks.h"
#include "modelgen/paint/EyeDiscs.h"
#include "modelgen/shape/Anatomy.h"
#include "modelgen/paint/FacePaint.h"
#include "modelgen/paint/FaceRegions.h"
#include "modelgen/paint/OwnHue.h"
#include "PlaceOnFace.h"
#include "modelgen/common/Random.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <stdexcept>

namespace modelgen {

namespace {

using SkinDelta = std::function<Rgb(const Vec3&)>;
using EyeDelta = std::function<Rgb(double du, double dv)>;

// Caricature scales every mode of a random face four times as far as it reaches, up to ten deviations of one
// mode: only changes of brightness, with a quarter of their chroma along the texel's own, keep a summed face's
// hue in its band that far out, where paler and deeper chroma would pass grey and turn the hue over.
constexpr double kLightnessMostly = 0.25;

// A mode's colour change and its designed deviation: the root mean square of its change over the surface
// that the skin layout shows at one standard deviation (0..255 scale), each texel weighted by the area it
// shows. The deltas give the change's pattern and roughly its size; the deviation sets the size exactly,
// so that the modes' order follows the design and not the mean head that the texels are painted on.
// Counted per texel, a mode would shrink wherever the layout gains texels, as round the lids.
struct DesignedDelta {
    std::string name;
    double deviation;
    SkinDelta skin;
    EyeDelta eye;
    double unitsPerDeviation = 1.0;
    // How the change acts on each texel's colour: along the texel's own hue, with this share of its chroma
    // change, or as painted, across the hue.
    double chromaShare = kLightnessMostly;
    bool turnsHue = false;
};

const EyeDelta kNoEyeChange = [](double, double) { return Rgb{}; };

// The first blotch's deviation, measured over the skin's surface: small enough that the blotches keep their
// seeded order after the named modes (TextureModes.FiftySymmetricModesInDecreasingVariance).
constexpr double kFirstBlotchDeviation = 0.6 * 0.85;
// How much of a mode the mean skin carries, in the mode's deviations: half a typical man's beard shadow, which a
// typical woman's gender takes away to leave her lower face as clean as the rest of her skin, and the lines, spots and
// folds by the mouth of forty years, which the age direction takes away by about twenty; without a share of the folds,
// young faces would show pale ones. The folds' share is what the age direction's takes away by fifteen.
struct MeanShare {
    const char* mode;
    double deviations;
};
constexpr MeanShare kMeanShares[] = {
    {"Beard shadow", 0.4}, {"Fine lines", 1.4}, {"Age spots", 1.4}, {"Fold shade", 1.3}};

// How the paint of a brow changes the skin's colour, and how far its thickness mode reaches into its edges, in
// half-widths of the brow: a fixed reach would span the whole of the brow's thin outer end and darken a man's
// brows there far past black, out of reach of age's greying.
const Rgb kBrowChange{-137.0f, -106.0f, -88.0f};
constexpr double kBrowReach = 0.55;
// The brows' two modes change the brows' little chroma with their lightness, so that a fairer brow turns towards the
// skin's warm colour under its hairs rather than a grey line; with all of it, summed far out in caricatures, deeper
// and paler chroma would pass grey.
constexpr double kBrowChroma = 0.4;

// The brow's paint reaching further towards its soft edges, inside the painted brow.
double browSpread(const Vec3& p)
{
    const Vec3 step{0.0, kBrowReach * paint::browHalfWidth(p.x), 0.0};
    return 0.5 * (paint::brows(p) - std::min(paint::brows(p - step), paint::brows(p + step)));
}

// A colour or change at every texel of the skin layout that shows skin, before the head's shade, row-major; the
// eye discs' texels hold none. Kept apart from the image so that each is evaluated once however often it is used.
template <typename SkinF>
std::vector<Rgb> atSkinTexels(const TexelSurface& surface, SkinF skinAt)
{
    std::vector<Rgb> values(surface.points.size(), Rgb{});
    for (int y = 0; y < surface.side; ++y)
        for (int x = 0; x < surface.side; ++x) {
            double du = 0.0, dv = 0.0;
            const size_t i = size_t(y) * surface.side + x;
            if (!inEyeDisc(x, y, surface.side, du, dv))
                values[i] = skinAt(surface.points[i]);
        }
    return values;
}

template <typename EyeF>
ColourImage layoutImage(const TexelSurface& surface, const std::vector<Rgb>& skin, EyeF eyeAt)
{
    ColourImage image(surface.side, surface.side);
    for (int y = 0; y < surface.side; ++y)
        for (int x = 0; x < surface.side; ++x) {
            double du = 0.0, dv = 0.0;
            if (inEyeDisc(x, y, surface.side, du, dv))
                image.at(x, y) = eyeAt(du, dv);
            else {
                // Colours and their changes alike are darkened where the head shades itself, as the
                // light reaching the skin there scales whatever colour it has.
                const size_t i = size_t(y) * surface.side + x;
                image.at(x, y) = skin[i];
                for (float& channel : image.at(x, y))
                    channel *= surface.shade[i];
            }
        }
    return image;
}

template <typename EyeF>
ColourImage paintEye(int side, EyeF eyeAt)
{
    ColourImage image(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double du = 2.0 * ((x + 0.5) / side - 0.5);
            const double dv = -2.0 * ((y + 0.5) / side - 0.5);
            image.at(x, y) = eyeAt(du, dv);
        }
    return image;
}

// Average with the mirrored texel: the skin layout is symmetric about its middle column, and the
// eye texture about its middle (both eyes share one texture).
void symmetrize(ColourImage& image)
{
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width / 2; ++x) {
            Rgb& a = image.at(x, y);
            Rgb& b = image.at(mirroredColumn(x, image.width), y);
            for (int c = 0; c < kRgbChannels; ++c)
                a[c] = b[c] = 0.5f * (a[c] + b[c]);
        }
}

// A mode from its change at every skin texel (atSkinTexels) and its eye change.
TextureMode makeMode(const std::string& name, const TexelSurface& surface, const std::vector<Rgb>& skin,
                     const EyeDelta& eye, double unitsPerDeviation = 1.0)
{
    TextureMode mode{name, layoutImage(surface, skin, eye), paintEye(kEyeModeSide, eye), unitsPerDeviation};
    symmetrize(mode.skin);
    symmetrize(mode.eye);
    return mode;
}

// The named modes are the Colour page's sliders, which run from -10 to 10 coefficient units: a mode's unit is
// the share of a deviation that keeps both ends a person's colouring: two and a half deviations either way for
// skin, hair and lips, less for the changes of hue and for the marks that the mean does not carry, whose reverse
// pales the skin where they would darken it. The model is linear, so a mode's change is chosen for its reverse as much
// as for itself: skin darkens and pales along its own colour; redness turns it rosier (green falling, blue nearly
// still, as blue rising would turn the palest faces lilac) or, reversed, more golden, where red falling would turn it
// olive and green; hair lightens and darkens mostly in brightness, so that summed with grey it never passes black into
// a navy blue.
constexpr double kSliderUnits = 4.0;

// The named modes' colour changes at full strength (0..255 scale).
constexpr Rgb kSkinToneChange{-36.0f, -38.0f, -35.0f};
// Darker skins have deeper brown eyes: a share of the iris's own pigment change, so that the palest skins' eyes stay
// blue or grey and never turn a painted pale blue.
constexpr double kSkinToneIrisPigment = 0.12;
// The pigment of a darker skin deepens the brows' hairs too, half as much: with the skin alone darkening round them,
// a dark-skinned face's fairer or greying brows were paler than its skin.
constexpr double kSkinToneOnBrows = 0.5;
constexpr Rgb kRednessChange{2.0f, -5.0f, -0.5f};
// Redness reaches the ears further than the rest of the skin; the cheeks only as far: taking half as much again, the
// young's rosy end left the palest faces' cheeks pink beside their beige jaw.
constexpr double kRednessOnEars = 0.6;
constexpr Rgb kYellownessChange{3.0f, 2.0f, -6.0f};
constexpr Rgb kLipColourChange{-17.0f, -12.0f, -11.0f};
constexpr Rgb kBrowDarknessChange{-42.0f, -34.0f, -28.0f};
constexpr Rgb kGreyHairChange{32.0f, 31.0f, 30.0f};
constexpr double kBrowsGreying = 0.4;
// Brows lighten and darken seven tenths as far as the hair: fair hair's brows stay a little darker than it, as people's
// do; as fair as the hair, a fair-haired woman's brows were paler than her skin.
constexpr double kBrowsFollowHair = 0.7;
constexpr Rgb kUnderEyeChange{-18.0f, -17.0f, -13.0f};
constexpr Rgb kFoldShadeChange{-13.0f, -14.0f, -10.0f};
constexpr double kLowerFoldShare = 0.55;
constexpr Rgb kBlushChange{2.0f, -6.0f, 3.0f};

std::vector<DesignedDelta> namedTextureDeltas()
{
    using namespace paint;
    return {
        {"Skin tone", 38.0,
         [](const Vec3& p) {
             return skinChange(scaled(kSkinToneChange, bareSkin(p) + kSkinToneOnBrows * browHairs(p)), p);
         },
         [](double du, double dv) { return scaled(kIrisPigmentChange, kSkinToneIrisPigment * iris(du, dv)); }, 4.6},
        // Rosier or more golden, the only change across the hue, and a deeper or paler yellow vary little between
        // people: a fifth and a third of what the Colour page's ends reach, which their units keep. Redness's ends
        // reach three deviations and a third: at seven, the golden end read as khaki or olive.
        {"Redness", 3.6 / 5.0,
         [](const Vec3& p) { return scaled(kRednessChange, bareSkin(p) * (1.0 + kRednessOnEars * ears(p))); },
         kNoEyeChange, 3.0, 1.0, true},
        {"Yellowness", 3.5 / 3.0, [](const Vec3& p) { return scaled(kYellownessChange, bareSkin(p)); }, kNoEyeChange,
         7.0 / 3.0, 1.0},
        // Deeper or paler in proportion to the lips' colour, as real lips vary, never towards a painted red.
        {"Lip colour", 1.724, [](const Vec3& p) { return scaled(kLipColourChange, lips(p)); }, kNoEyeChange,
         kSliderUnits},
        // The brows' own two modes vary less than the hair's colour, which the brows follow: reaching as far as it,
        // they left young faces with brows paler than their skin under black hair. Their deviations keep them next
        // to each other in the modes' order.
        {"Brow darkness", 1.85, [](const Vec3& p) { return scaled(kBrowDarknessChange, brows(p)); }, kNoEyeChange, 6.0,
         kBrowChroma},
        // Denser brows reach further towards their soft edges; thinner ones fade there. The change stays
        // inside the painted brow, so that a thin brow never leaves skin paler than the skin round it.
        {"Brow thickness", 3.4, [](const Vec3& p) { return scaled(kBrowChange, browSpread(p)); }, kNoEyeChange, 8.0,
         kBrowChroma},
        // The lowest end takes away the mean's share and little more: paler than the skin by eight deviations, the
        // jaw would read as a white beard. Its deviation is low enough that on the darkest random faces a strong
        // shadow stays short of the darkest skin.
        {"Beard shadow", 7.6, beardShadow, kNoEyeChange, 10.0},
        // The brows' hairs lighten and darken with the hair's, so that a face's brows keep its hair's colour.
        {"Hair colour", 28.81,
         [](const Vec3& p) { return scaled(kMeanHairColour, hair(p) + kBrowsFollowHair * browHairs(p)); }, kNoEyeChange,
         kSliderUnits},
        // Brows grey less than the hair, and least towards their soft edges: their hairs are sparse over the
        // skin, and greyed as far as the hair, or as far at their edges as in their middle, they would glow paler
        // than the skin round them. At 0.45 of the hair's greying a woman's thin brows at 65, beside old skin that
        // yellows with less of redness's golden end, were 4 paler than that skin.
        {"Grey hair", 34.79,
         [](const Vec3& p) { return scaled(kGreyHairChange, hair(p) + kBrowsGreying * brows(p) * brows(p)); },
         kNoEyeChange, kSliderUnits},
        // A brownish shade, as thinning skin shows: green falling most would turn it a mauve bruise.
        {"Under-eye shade", 0.8685, [](const Vec3& p) { return scaled(kUnderEyeChange, underEyes(p)); }, kNoEyeChange,
         7.0},
        // Deviations as painted, so that one deviation marks the skin as deeply as their colours say. The mean
        // carries 1.4 deviations of each, which the lowest end takes away.
        {"Fine lines", 0.4144, fineLineShade, kNoEyeChange, 7.0},
        // Spots are brown, deeper in their own colour as well as darker.
        {"Age spots", 0.4737, ageSpotColour, kNoEyeChange, 7.0, 1.0},
        // The folds from the nose to the mouth and, fainter, on down from its corners, which deepen with age:
        // the lower ones, where the cheek sags over the jaw, show the jowls that the shape cannot add without
        // bumps. The deviation covers the lower folds as well, so that the upper ones are as dark as they would be
        // alone.
        {"Fold shade", 1.102,
         [](const Vec3& p) {
             return scaled(kFoldShadeChange, std::max(noseToMouthFolds(p), kLowerFoldShare * mouthToJawFolds(p)));
         },
         kNoEyeChange, 10.0},
        {"Blush", 0.9, [](const Vec3& p) { return scaled(kBlushChange, cheeks(p)); }, kNoEyeChange, 7.0, 1.0},
        // More or less pigment in the iris: from a pale blue through grey, green and hazel to a deep brown, never
        // towards an orange or a painted blue.
        {"Eye colour", 1.803, [](const Vec3&) { return Rgb{}; },
         [](double du, double dv) { return scaled(kIrisPigmentChange, iris(du, dv)); }, kSliderUnits},
    };
}

// A blotch of colour at a random place of the face: finer variation of skin colour.
DesignedDelta randomBlotch(Random& random, const TexelSurface& surface, int k)
{
    const Vec3 centre = frontmostAt(surface.points, surface.covered, randomFrontPlace(random));
    const double radius = random.uniform(1.0, 3.5);
    const double sign = random.uniform() < 0.5 ? -1.0 : 1.0;
    // Darker or paler along the skin's own colour, a little rosier or more sallow: reversed, a change of hue away
    // from the skin's (green and blue falling less than red) would show as a bruise.
    const double rosier = random.uniform(-0.5, 0.5);
    const Rgb hue{static_cast<float>(1.0 + rosier), static_cast<float>(0.76 - 0.4 * rosier),
                  static_cast<float>(0.63 + 0.1 * rosier)};
    // A broader blotch covers more texels.
    const double deviation = kFirstBlotchDeviation * std::pow(0.94, k) * radius / 2.25;
    return {"", deviation, [=](const Vec3& p) { return scaled(hue, sign * gaussian(length(p - centre), radius)); },
            kNoEyeChange};
}

TextureMode scaledBy(TextureMode mode, double scale)
{
    for (ColourImage* image : {&mode.skin, &mode.eye})
        for (Rgb& t : image->texels)
            t = scaled(t, scale);
    return mode;
}

const TextureMode& modeNamed(const std::vector<TextureMode>& modes, const std::string& name)
{
    const auto found =
        std::find_if(modes.begin(), modes.end(), [&name](const TextureMode& mode) { return mode.name == name; });
    if (found == modes.end())
        throw std::invalid_argument("no texture mode named " + name);
    return *found;
}

std::vector<TextureMode> sortedByVariance(std::vector<TextureMode> modes, const std::vector<double>& share)
{
    // Each variance summed once: the sort compares every mode many times.
    std::vector<std::pair<double, size_t>> order;
    for (size_t m = 0; m < modes.size(); ++m)
        order.emplace_back(textureModeVariance(modes[m], share), m);
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<TextureMode> sorted;
    sorted.reserve(modes.size());
    for (const auto& [variance, m] : order)
        sorted.push_back(std::move(modes[m]));
    return sorted;
}

} // namespace

std::vector<double> texelShares(const TexelSurface& surface)
{
    // A texel of an eye's disc shows the eyeball's front as seen from ahead.
    const double discTexel = anatomy::eyeballRadius / anatomy::eyeDiscRadius * anatomy::textureSide / surface.side;
    std::vector<double> share(surface.area.size(), 0.0);
    double total = 0.0;
    for (int y = 0; y < surface.side; ++y)
        for (int x = 0; x < surface.side; ++x) {
            const size_t i = size_t(y) * surface.side + x;
            double du = 0.0, dv = 0.0;
            share[i] = inEyeStrip(y, surface.side)
                           ? (inEyeDisc(x, y, surface.side, du, dv) ? discTexel * discTexel : 0.0)
                           : surface.area[i];
            total += share[i];
        }
    for (double& s : share)
        s /= total;
    return share;
}

ColourImage paintSkinTexture(const TexelSurface& surface, const std::vector<TextureMode>& modes)
{
    ColourImage image = layoutImage(surface, atSkinTexels(surface, paint::skinColour), paint::eyeColour);
    // The share is the mode itself, enlarged to the image's size as the program enlarges the modes' sum: painted
    // finer than the mode, a share that age or gender takes away would leave its sharp core as dark lines with pale
    // edges.
    for (const MeanShare& share : kMeanShares) {
        const TextureMode& mode = modeNamed(modes, share.mode);
        addScaled(image, mode.skin, share.deviations * mode.unitsPerDeviation);
    }
    return image;
}

ColourImage paintEyeTexture(int side)
{
    return paintEye(side, paint::eyeColour);
}

std::vector<TextureMode> buildTextureModes(const TexelSurface& surface256, uint32_t seed)
{
    Random random(seed);
    std::vector<DesignedDelta> deltas = namedTextureDeltas();
    for (int k = 0; static_cast<int>(deltas.size()) < kSymmetricTextureModes; ++k)
        deltas.push_back(randomBlotch(random, surface256, k));
    std::stable_sort(deltas.begin(), deltas.end(),
                     [](const DesignedDelta& a, const DesignedDelta& b) { return a.deviation > b.deviation; });
    const std::vector<double> share = texelShares(surface256);
    const std::vector<Rgb> meanColour = atSkinTexels(surface256, paint::skinColour);
    std::vector<TextureMode> modes;
    for (const DesignedDelta& d : deltas) {
        // The deviation is that of the change as painted, so that each mode brightens or darkens as designed
        // whatever share of its chroma it keeps.
        const std::vector<Rgb> change = atSkinTexels(surface256, d.skin);
        const TextureMode painted = makeMode(d.name, surface256, change, d.eye, d.unitsPerDeviation);
        const double scale = d.deviation / std::sqrt(textureModeVariance(painted, share));
        if (d.turnsHue) {
            modes.push_back(scaledBy(painted, scale));
            continue;
        }
        // Each texel keeps its hue whatever the coefficients: a mode only brightens or darkens it and deepens or
        // pales its own colour, so that a face scaled far from the mean is a stronger version of the same person.
        std::vector<Rgb> ownHue(change.size());
        for (size_t i = 0; i < change.size(); ++i)
            ownHue[i] = paint::alongOwnHue(change[i], meanColour[i], d.chromaShare);
        TextureMode mode = painted;
        mode.skin = layoutImage(surface256, ownHue, d.eye);
        symmetrize(mode.skin);
        modes.push_back(scaledBy(std::move(mode), scale));
    }
    // The chroma a mode leaves out can put it after one of less designed deviation.
    return sortedByVariance(std::move(modes), share);
}

// A detail mode that shades or lights a round spot of each side of the face.
struct ShadeSpot {
    const char* name;
    Vec3 leftCentre;
    double radius;
    Rgb colour;
};
// The detail modes' changes of whole regions, and their spots, set by set.
constexpr Rgb kHairDarkening{-30.0f, -24.0f, -20.0f}, kBrowThickening{-30.0f, -26.0f, -22.0f};
constexpr Rgb kStubbleDarkening{-14.0f, -10.0f, -4.0f}, kLipContrast{-14.0f, -10.0f, -9.0f};
constexpr ShadeSpot kFirstSetSpots[] = {{"Nostril shade", {0.62, -4.75, 9.55}, 0.45, {-30.0f, -24.0f, -20.0f}},
                                        {"Eyelid shade", {3.1, 0.9, 7.0}, 0.8, {-16.0f, -16.0f, -10.0f}}};
constexpr ShadeSpot kSecondSetSpots[] = {{"Forehead highlight", {0.0, 5.5, 8.0}, 2.5, {12.0f, 12.0f, 12.0f}},
                                         {"Nose highlight", {0.0, -2.5, 10.1}, 1.0, {14.0f, 14.0f, 14.0f}},
                                         {"Cheek highlight", {3.9, -2.6, 6.8}, 1.4, {10.0f, 10.0f, 10.0f}},
                                         {"Chin highlight", {0.0, -9.8, 7.9}, 1.3, {10.0f, 10.0f, 10.0f}},
                                         {"Under-nose shade", {0.0, -5.4, 9.4}, 0.9, {-14.0f, -14.0f, -12.0f}},
                                         {"Socket shade", {3.2, 1.1, 6.9}, 1.1, {-12.0f, -12.0f, -10.0f}}};
constexpr Rgb kEarReddening{14.0f, -4.0f, -4.0f}, kEarShading{-18.0f, -18.0f, -14.0f};
constexpr ShadeSpot kThirdSetSpots[] = {{"Side cheek", {5.8, -3.0, 3.5}, 2.0, {-10.0f, -10.0f, -8.0f}},
                                        {"Jaw line shade", {5.0, -9.0, 1.5}, 2.2, {-14.0f, -14.0f, -10.0f}},
                                        {"Temple", {6.6, 3.5, 2.5}, 1.8, {-10.0f, -10.0f, -8.0f}},
                                        {"Neck side", {5.2, -14.0, -1.0}, 2.5, {-10.0f, -10.0f, -8.0f}}};

std::vector<TextureMode> buildDetailModes(const TexelSurface& surface256, int set)
{
    using namespace paint;
    const auto at = [](Vec3 c, double r, Rgb colour) {
        return [=](const Vec3& p) { return scaled(colour, gaussian(length(leftSide(p) - c), r)); };
    };
    std::vector<std::pair<const char*, SkinDelta>> deltas;
    if (set == 0) {
        deltas = {{"Hair darkness", [](const Vec3& p) { return scaled(kHairDarkening, hair(p)); }},
                  {"Brow thickness", [](const Vec3& p) { return scaled(kBrowThickening, brows(p)); }},
                  {"Stubble", [](const Vec3& p) { return scaled(kStubbleDarkening, beard(p)); }},
                  {"Lip contrast", [](const Vec3& p) { return scaled(kLipContrast, lips(p)); }}};
        for (const ShadeSpot& s : kFirstSetSpots)
            deltas.emplace_back(s.name, at(s.leftCentre, s.radius, s.colour));
    } else if (set == 1) {
        for (const ShadeSpot& s : kSecondSetSpots)
            deltas.emplace_back(s.name, at(s.leftCentre, s.radius, s.colour));
    } else {
        deltas = {{"Ear colour", [](const Vec3& p) { return scaled(kEarReddening, ears(p)); }},
                  {"Ear shade", [](const Vec3& p) { return scaled(kEarShading, ears(p)); }}};
        for (const ShadeSpot& s : kThirdSetSpots)
            deltas.emplace_back(s.name, at(s.leftCentre, s.radius, s.colour));
    }
    std::vector<TextureMode> modes;
    for (const auto& [name, delta] : deltas)
        modes.push_back(makeMode(name, surface256, atSkinTexels(surface256, delta), kNoEyeChange));
    return sortedByVariance(std::move(modes), texelShares(surface256));
}

double textureModeVariance(const TextureMode& mode, const std::vector<double>& share)
{
    double sum = 0.0;
    for (size_t i = 0; i < mode.skin.texels.size(); ++i) {
        const Rgb& t = mode.skin.texels[i];
        sum += share[i] * (t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
    }
    return sum * mode.unitsPerDeviation * mode.unitsPerDeviation;
}

} // namespace modelgen
