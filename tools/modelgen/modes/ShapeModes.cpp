#include "ShapeModes.h"

#include "modelgen/shape/Anatomy.h"
#include "modelgen/shape/HeadShape.h"
#include "modelgen/shape/NeckShape.h"
#include "PlaceOnFace.h"
#include "modelgen/common/Random.h"

#include <algorithm>
#include <functional>

namespace modelgen {

namespace {

using Field = std::function<Vec3(const Vec3&)>;

// A mode's change over the head and its designed deviation: the root mean square of its displacements over
// the skin's surface at one standard deviation (cm), each vertex weighted by its share of the skin's area.
// Weighted so, a mode keeps its size where the mesh gains vertices (rings round the eyes, the nose's
// underside); counted per vertex, such regions would weigh more and shrink the modes that move them. The
// field gives the change's shape and roughly its size; the deviation sets the size exactly.
struct DesignedField {
    std::string name;
    double deviation;
    Field field;
};

// The bumps' sizes were first set per vertex; over the surface they measured three quarters of that (the
// median) on the mesh they were tuned on. Bumps where the mesh is dense had been made lower by the per
// vertex measure and now reach their designed height, so the factor is lower still: at three quarters
// the lower cheek of a random face gained more curvature than its limit.
constexpr double kFirstBumpDeviation = 0.017 * 0.66;

double sign(double v)
{
    return v < 0.0 ? -1.0 : 1.0;
}

// Smooth bump around `centre` with radii per axis.
double bump(const Vec3& p, const Vec3& centre, const Vec3& radii)
{
    const Vec3 d = p - centre;
    return std::exp(
        -(d.x * d.x / (radii.x * radii.x) + d.y * d.y / (radii.y * radii.y) + d.z * d.z / (radii.z * radii.z)));
}

// A point of the subject's left side, or its mirror when p lies on the right (features that come in pairs).
Vec3 onSideOf(const Vec3& p, const Vec3& left)
{
    return p.x < 0.0 ? mirrored(left) : left;
}

// The same bump on the subject's side of p (features that come in pairs).
double sideBump(const Vec3& p, const Vec3& leftCentre, const Vec3& radii)
{
    return bump({std::abs(p.x), p.y, p.z}, leftCentre, radii);
}

double front(const Vec3& p)
{
    return smoothstep(-2.0, 4.0, p.z);
}
double eyeBump(const Vec3& p)
{
    return sideBump(p, anatomy::leftEyeCentre, {2.1, 2.0, 2.4});
}
double noseBump(const Vec3& p)
{
    return bump(p, {0.0, -2.4, 10.0}, {1.9, 3.0, 1.8}) * smoothstep(7.8, 9.2, p.z);
}
double mouthBump(const Vec3& p)
{
    return bump(p, anatomy::mouthModeCentre, {3.0, 1.5, 1.6});
}
// Centred inside the chin and broad, so that the whole front of the jaw moves and no ball forms on it.
double chinBump(const Vec3& p)
{
    return bump(p, anatomy::chinModeCentre, {4.0, 3.0, 3.8});
}
// The front of the lower face over the lower jaw and its teeth: the lower lip and the skin beside and under
// it ride on the jaw, so that a receding jaw carries them back with the chin. A long ramp from the upper lip,
// which the upper jaw holds: a short one bends the cheek beside the mouth. It fades back round the jaw over
// most of its depth: fading over the side of the jaw alone, it bent the side of the jaw in random faces.
double lowerJawFront(const Vec3& p)
{
    const double belowUpperLip = smoothstep(-5.2, -7.8, p.y) * (1.0 - smoothstep(-10.5, -13.0, p.y));
    return belowUpperLip * gaussian(p.x, 5.0) * smoothstep(-1.0, 7.0, p.z);
}
// The soft fullness between the cheekbone, the mouth and the jaw. Broad, as fat under the skin lies: a
// narrower one added most of the lower cheek's curvature in random faces and left no room for a woman's
// fuller cheeks.
double cheekBump(const Vec3& p)
{
    return sideBump(p, {3.8, -4.8, 5.6}, {3.9, 3.6, 3.8});
}
double earBump(const Vec3& p)
{
    return sideBump(p, anatomy::leftEarModeCentre, {1.9, 3.4, 2.2});
}
double browBump(const Vec3& p)
{
    return sideBump(p, anatomy::leftBrowCentre, {2.8, 1.2, 1.8});
}
// Fades out down the neck, so that its cut stays where it is.
double aboveNeckCut(const Vec3& p)
{
    return 1.0 - smoothstep(-12.0, -16.0, p.y);
}
double lowerFace(const Vec3& p)
{
    return smoothstep(-2.0, -7.0, p.y) * aboveNeckCut(p);
}
// The jaw below the mouth, in a long ramp from under the nose: a ramp that began at the upper lip moved the
// chin twice as far as the cheek beside the lower lip and turned that chin's side back under the lips; a
// short one puts a bend into the lower cheek.
double lowerJaw(const Vec3& p)
{
    return smoothstep(-4.2, -9.0, p.y) * aboveNeckCut(p);
}
// How far the forehead leans back at a height: a ramp that steepens from the brow up past the hairline and
// eases off only over the crown. An S-shaped ramp that eased off below the hairline bent a man's forehead
// forwards there, over a dip across its middle.
double foreheadLean(double y)
{
    // t runs from 0 at the brow to 1 at the hairline; the lean steepens to just above the hairline's top
    // (t = 1.1) and levels off over the crown within half that span again.
    constexpr double kBrow = 2.6, kSpan = 5.9, kSteepest = 1.1, kEase = 0.5;
    const double t = std::max(y - kBrow, 0.0) / kSpan;
    if (t <= kSteepest)
        return t * t;
    const double d = std::min(t - kSteepest, kEase);
    return kSteepest * kSteepest + 2.0 * kSteepest * d * (1.0 - 0.5 * d / kEase);
}
// Out of the head, away from the ray centre: a direction that depends on position alone, so that
// coincident vertices of two parts always move together.
Vec3 outwards(const Vec3& p)
{
    return normalized(p - anatomy::rayCentre);
}

std::vector<DesignedField> symmetricFields()
{
    return {
        {"Face width", 0.19774,
         [](const Vec3& p) {
             return Vec3{0.042 * p.x, 0.0, 0.0};
         }},
        {"Face length", 0.32424,
         [](const Vec3& p) {
             return Vec3{0.0, 0.05 * std::clamp(p.y, -13.0, 0.0), 0.0};
         }},
        {"Jaw width", 0.13617,
         [](const Vec3& p) {
             return Vec3{0.075 * p.x * lowerFace(p), 0.0, 0.0};
         }},
        {"Cranium size", 0.18235,
         [](const Vec3& p) { return (p - anatomy::craniumCentre) * (0.035 * smoothstep(0.0, 5.0, p.y)); }},
        // A longer nose's tip drops and comes forwards along the bridge while its foot stays nearly put:
        // sliding down as a whole, a long nose hung over the upper lip.
        {"Nose length", 0.02521,
         [](const Vec3& p) {
             const double foot = 1.0 - 0.8 * smoothstep(-4.2, -5.4, p.y);
             return Vec3{0.0, -0.071 * (1.0 - p.y), 0.0425 * (1.0 - p.y)} * (noseBump(p) * foot);
         }},
        {"Nose width", 0.00877,
         [](const Vec3& p) {
             return Vec3{0.16 * p.x * bump(p, {0.0, -4.2, 9.4}, {2.0, 1.4, 1.6}), 0.0, 0.0};
         }},
        // The ridge runs on over the glabella between the brows, so that in profile it stands out over a
        // deeper notch at the nose's root; the brows alone left the midline as it was. Under the brows it
        // fades out above the lid's crease: the brow comes forward over the lid, which stays, as a man's
        // hooded lid; pushed forward with it, his lid grew too short. The deviation keeps the brows' move.
        {"Brow ridge", 0.0187,
         [](const Vec3& p) {
             return Vec3{0.0, 0.05, 0.3} * (browBump(p) * smoothstep(1.2, 1.9, p.y)) +
                    Vec3{0.0, 0.0, 0.14} * bump(p, {0.0, 1.9, 9.2}, {1.3, 0.8, 1.4});
         }},
        {"Eye spacing", 0.01362,
         [](const Vec3& p) {
             return Vec3{0.22 * sign(p.x) * eyeBump(p), 0.0, 0.0};
         }},
        // The lips alone: the skin round them stays, or the whole mouth would push forwards like a muzzle.
        // Fuller lips grow mostly in height, a little forwards: pushed forwards alone they pout.
        {"Lip fullness", 0.00459,
         [](const Vec3& p) {
             const double onLips = 1.0 - smoothstep(-0.1, 0.9, lipsField(p));
             return Vec3{0.0, 0.12 * (p.y - anatomy::mouthModeCentre.y), 0.05} *
                    (mouthBump(p) * onLips * smoothstep(7.0, 8.5, p.z));
         }},
        // The lower lip follows the chin nearly two thirds of the way: left behind, it stood out over a
        // receding chin.
        {"Chin prominence", 0.04031,
         [](const Vec3& p) {
             return Vec3{0.0, -0.05, 0.32} * (0.55 * chinBump(p) + 0.35 * lowerJawFront(p));
         }},
        {"Nose bridge", 0.01464,
         [](const Vec3& p) {
             return Vec3{0.0, 0.0, 0.26} * bump(p, {0.0, -0.6, 9.2}, {1.3, 2.0, 1.6});
         }},
        {"Cheekbones", 0.01825,
         [](const Vec3& p) {
             return Vec3{0.2 * sign(p.x), 0.0, 0.16} * sideBump(p, {4.8, -1.5, 5.0}, {2.2, 1.8, 2.4});
         }},
        {"Mouth width", 0.00637,
         [](const Vec3& p) {
             return Vec3{0.09 * p.x * mouthBump(p), 0.0, 0.0};
         }},
        {"Eye size", 0.00972,
         [](const Vec3& p) { return (p - onSideOf(p, anatomy::leftEyeCentre)) * (0.075 * eyeBump(p)); }},
        // The forehead leans back from the brow ridge: most of the lean lies under the hairline, where it
        // shows; leaning from higher up, it moved mostly the hair.
        {"Forehead slope", 0.06480,
         [](const Vec3& p) {
             return Vec3{0.0, 0.0, -0.3 * foreheadLean(p.y) * front(p)};
         }},
        {"Ear size", 0.03327,
         [](const Vec3& p) { return (p - onSideOf(p, anatomy::leftEarRoot)) * (0.12 * earBump(p)); }},
        {"Ear protrusion", 0.04052,
         [](const Vec3& p) {
             return Vec3{0.3 * sign(p.x), 0.0, 0.0} * earBump(p);
         }},
        // Out from the neck's own axis, fading out towards the jaw: a thick neck does not push the chin
        // and the underside of the jaw out. Near the cut, parallel to it, so that the cut stays flat: moved
        // level, its back, which lies higher, sank below its front's plane and the rim grew lumpy there.
        // Only near it: higher up, the throat's front moved down as the neck thickened, hiding the cartilage.
        {"Neck thickness", 0.11457,
         [](const Vec3& p) {
             const Vec3 level{p.x, 0.0, p.z + 2.4};
             const Vec3 radial =
                 level - neckCutNormal() * (dot(level, neckCutNormal()) * smoothstep(2.5, 0.5, heightAboveNeckCut(p)));
             const double onNeck = smoothstep(-9.0, -15.0, p.y) * (1.0 - smoothstep(5.0, 9.0, length(radial)));
             return normalized(radial) * (0.32 * onNeck);
         }},
        {"Head depth", 0.16534,
         [](const Vec3& p) {
             return Vec3{0.0, 0.0, 0.045 * std::min(p.z - anatomy::craniumCentre.z, 0.0)};
         }},
        {"Eye depth", 0.01237,
         [](const Vec3& p) {
             return Vec3{0.0, 0.0, -0.2 * eyeBump(p)};
         }},
        {"Chin height", 0.03492,
         [](const Vec3& p) {
             return Vec3{0.0, -0.28 * chinBump(p), 0.0};
         }},
        // The lips move down as one, away from the nose: the skin between lengthens and the lips keep their
        // height. Stretched over the mouth, a longer upper lip with fuller lips and a taller chin made lips
        // half as tall again as the mean's. The cheek beside the corners goes with them: left in place, a
        // shorter upper lip lifted the mouth into the broader cheek above and stood it out over the chin.
        {"Upper lip length", 0.01082,
         [](const Vec3& p) {
             const double lips = smoothstep(-4.9, -5.9, p.y) * (1.0 - smoothstep(-7.9, -9.0, p.y));
             return Vec3{0.0, -0.12 * lips * gaussian(p.x, 4.5) * smoothstep(3.5, 6.5, p.z), 0.0};
         }},
        // A full face pads the chin too: cheeks filled over a lean chin stood the lips out over it.
        {"Cheek fullness", 0.02906,
         [](const Vec3& p) { return outwards(p) * (0.2 * cheekBump(p) + 0.25 * chinBump(p)); }},
        // Stretches the front of the jaw sideways: a stretch keeps the chin's own shape.
        {"Chin width", 0.01298,
         [](const Vec3& p) {
             return Vec3{0.06 * p.x * bump(p, anatomy::chinWidthCentre, {3.4, 3.4, 4.6}), 0.0, 0.0};
         }},
        // The soft tissue of the lower cheek sags over the jaw line in front of its angle and hangs below it
        // beside the chin, which its ligament holds. It slides straight down: down the side of the face that
        // runs along the skin and shows only where the jaw's edge turns under, so the jowl lowers the outline
        // there at little cost in curvature; pushed out as well, it filled the side of the jaw and reached
        // the limit on bumps there at half this sag.
        {"Jowls", 0.01579,
         [](const Vec3& p) {
             const double jawLine =
                 sideBump(p, {4.4, -9.2, 3.4}, {3.2, 2.8, 3.4}) * smoothstep(0.0, 3.0, std::abs(p.x));
             return Vec3{0.0, -jawLine, 0.0};
         }},
        // Full or hollow beside the eyes, behind the rim of the eye socket.
        {"Temples", 0.01860,
         [](const Vec3& p) {
             return outwards(p) * (0.22 * sideBump(p, {6.4, 1.8, 3.2}, {1.6, 2.0, 2.2}));
         }},
        // The brows ride higher on the skin, whose paint moves with it: a woman's stand higher. The lid
        // stays: the skin between its crease and the brow stretches or gathers, as a lower brow hoods the
        // lid; moving the crease with the brow made a man's lid too short.
        {"Brow lift", 0.01051,
         [](const Vec3& p) {
             const double aboveLid = smoothstep(1.35, 2.0, p.y);
             return Vec3{0.0, 0.12, 0.0} * (sideBump(p, anatomy::leftBrowCentre, {3.2, 1.6, 2.2}) * aboveLid);
         }},
        // The thyroid cartilage's angle on the front of the throat, below the chin's join to the neck: a man's
        // stands out. The neck's front has rows of skin every 5 mm to show it. Part of the change is the larynx's
        // smooth front, so that the angle takes less: with all of it in the angle, women, who take the mode
        // away, had the angle's opposite, a groove down the throat.
        {"Throat", 0.00944,
         [](const Vec3& p) {
             return Vec3{0.0, 0.0, 0.2 * thyroidProminence(p) + 0.05 * larynxFront(p)};
         }},
        // A rounder forehead above the brow, as a woman's and a child's.
        {"Forehead fullness", 0.01857,
         [](const Vec3& p) {
             return outwards(p) * (0.21 * bump(p, {0.0, 5.5, 7.5}, {3.5, 2.2, 2.5}));
         }},
        // The back of the jaw widens in proportion to x and drops a little, most at the angles: its
        // outline stays one curve instead of gaining a knob at each angle.
        {"Jaw angle", 0.03227,
         [](const Vec3& p) {
             const double atAngles = bump({0.0, p.y, p.z}, {0.0, -9.2, -0.5}, {1.0, 3.6, 3.6});
             return Vec3{0.035 * p.x, -0.0037 * p.x * p.x, 0.0} * atAngles;
         }},
    };
}

std::vector<DesignedField> asymmetricFields()
{
    return {
        {"Nose deviation", 0.01638,
         [](const Vec3& p) {
             return Vec3{0.2 * noseBump(p), 0.0, 0.0};
         }},
        {"Jaw shift", 0.03640,
         [](const Vec3& p) {
             return Vec3{0.15 * lowerJaw(p) * front(p), 0.0, 0.0};
         }},
        {"Eye height", 0.00803,
         [](const Vec3& p) {
             return Vec3{0.0, 0.13 * sign(p.x) * eyeBump(p), 0.0};
         }},
        {"Mouth tilt", 0.00425,
         [](const Vec3& p) {
             return Vec3{0.0, 0.06 * p.x * mouthBump(p), 0.0};
         }},
        {"Face twist", 0.04652,
         [](const Vec3& p) {
             return Vec3{p.z, 0.0, -p.x} * (0.015 * lowerFace(p));
         }},
        {"Face tilt", 0.05829,
         [](const Vec3& p) {
             return Vec3{-p.y, p.x, 0.0} * (0.012 * front(p));
         }},
        {"Brow height", 0.00839,
         [](const Vec3& p) {
             return Vec3{0.0, 0.13 * sign(p.x) * browBump(p), 0.0};
         }},
        {"Ear height", 0.02973,
         [](const Vec3& p) {
             return Vec3{0.0, 0.22 * sign(p.x) * earBump(p), 0.0};
         }},
        // The fuller cheek pads its side of the chin too, as the symmetric mode does; through the midline
        // the chin's share turns over smoothly.
        {"Cheek fullness difference", 0.02621,
         [](const Vec3& p) {
             const double chinSide = std::tanh(p.x / 1.5);
             return outwards(p) * (0.18 * sign(p.x) * cheekBump(p) + 0.225 * chinSide * chinBump(p));
         }},
        {"Chin shift", 0.01499,
         [](const Vec3& p) {
             return Vec3{0.12 * chinBump(p), 0.0, 0.0};
         }},
    };
}

// Local variation: an outward bump at a random place of the front of the face, smaller for later modes.
// Its place, size and deviation come from the seed alone, so that a change of the mean head moves the
// bump with the skin and leaves the modes' order as it was.
DesignedField randomBump(Random& random, const std::vector<Vec3>& positions, double symmetry, int k)
{
    // Broad enough to read as a change of the face's shape, not as a lump on it.
    const double radius = random.uniform(2.2, 3.6);
    FrontPlace place;
    do
        place = randomFrontPlace(random);
    // An antisymmetric bump on the midline would cancel itself out.
    while (symmetry < 0.0 && std::abs(place.x) < 0.5 * radius);
    const double amplitude = random.uniform() < 0.5 ? -1.0 : 1.0;
    const Vec3 centre = frontmostAt(positions, {}, place);
    // A bump's curvature grows with its height over its radius squared: narrow bumps are made lower. A bump
    // and its mirror image 2x apart overlap by exp(-2 x^2 / r^2), which decides the share of the bump's
    // variance that its (anti)symmetric part keeps.
    const double overlap = std::exp(-2.0 * place.x * place.x / (radius * radius));
    const double deviation = kFirstBumpDeviation * std::pow(0.92, k) * (radius * radius / (2.9 * 2.9)) *
                             std::sqrt(0.5 * (1.0 + symmetry * overlap));
    return {"", deviation,
            [=](const Vec3& p) { return outwards(p) * (amplitude * gaussian(length(p - centre), radius)); }};
}

// Mirror-symmetric (sign +1) or antisymmetric (-1) part of a field sampled at the vertices, scaled to
// its designed deviation: the root mean square of the displacements over the skin's surface.
ShapeMode sampled(const DesignedField& f, const std::vector<Vec3>& positions, const std::vector<int>& mirror,
                  const std::vector<double>& share, double symmetry)
{
    std::vector<Vec3> raw(positions.size());
    for (size_t i = 0; i < positions.size(); ++i)
        raw[i] = f.field(positions[i]);
    ShapeMode mode{f.name, std::vector<Vec3>(positions.size())};
    for (size_t i = 0; i < positions.size(); ++i)
        mode.displacement[i] = (raw[i] + mirrored(raw[mirror[i]]) * symmetry) * 0.5;
    const double scale = f.deviation / std::sqrt(modeVariance(mode, share));
    for (Vec3& d : mode.displacement)
        d = d * scale;
    return mode;
}

// Ordered by the designed deviations, which the scaling makes the modes' variances: the order follows the
// design, not the mean head.
std::vector<ShapeMode> buildList(std::vector<DesignedField> fields, int count, double symmetry,
                                 const std::vector<Vec3>& positions, const std::vector<int>& mirror,
                                 const std::vector<double>& share, Random& random)
{
    for (int k = 0; static_cast<int>(fields.size()) < count; ++k)
        fields.push_back(randomBump(random, positions, symmetry, k));
    std::stable_sort(fields.begin(), fields.end(),
                     [](const DesignedField& a, const DesignedField& b) { return a.deviation > b.deviation; });
    std::vector<ShapeMode> modes;
    for (const DesignedField& f : fields)
        modes.push_back(sampled(f, positions, mirror, share, symmetry));
    return modes;
}

} // namespace

std::vector<double> surfaceShares(const HeadMesh& mesh, const std::vector<Vec3>& positions)
{
    std::vector<double> share(positions.size(), 0.0);
    double total = 0.0;
    for (const Triangle& t : mesh.skin.triangles) {
        const Vec3& a = positions[t[0]];
        const double area = 0.5 * length(cross(positions[t[1]] - a, positions[t[2]] - a));
        for (int c : t)
            share[c] += area / 3.0;
        total += area;
    }
    for (double& s : share)
        s /= total;
    return share;
}

double modeVariance(const ShapeMode& mode, const std::vector<double>& share)
{
    double sum = 0.0;
    for (size_t i = 0; i < mode.displacement.size(); ++i)
        sum += share[i] * dot(mode.displacement[i], mode.displacement[i]);
    return sum;
}

int modeIndex(const std::vector<ShapeMode>& modes, const std::string& name)
{
    for (size_t k = 0; k < modes.size(); ++k)
        if (modes[k].name == name)
            return static_cast<int>(k);
    return -1;
}

ShapeBasis buildShapeBasis(const std::vector<Vec3>& positions, const std::vector<int>& mirror,
                           const std::vector<double>& share, uint32_t seed)
{
    Random random(seed);
    ShapeBasis basis;
    basis.symmetric = buildList(symmetricFields(), kSymmetricShapeModes, 1.0, positions, mirror, share, random);
    basis.asymmetric = buildList(asymmetricFields(), kAsymmetricShapeModes, -1.0, positions, mirror, share, random);
    return basis;
}

} // namespace modelgen
