#include "Previews.h"

#include "PngWriter.h"
#include "PreviewRenderer.h"
#include "modelgen/common/Random.h"

namespace modelgen {

namespace {

constexpr uint32_t kPreviewSeed = 77;
const Vec3 kLeftEar{7.6, -1.2, -1.0};
const Vec3 kMouth{0.0, -6.8, 6.0};
const Vec3 kLeftEye{3.2, 0.3, 6.0};
const Vec3 kNose{0.0, -3.9, 9.6};
const Vec3 kEyesAndNose{0.0, -1.8, 6.0};
const Vec3 kJaw{0.0, -9.5, 2.0};
const Vec3 kNeck{0.0, -12.5, -1.0};
const Vec3 kWholeHead{0.0, -2.0, 0.0};

// The face as the program's view first shows it: its picture's size, its starting turn and what it frames.
constexpr int kProgramViewWidth = 200, kProgramViewHeight = 240;
constexpr double kProgramViewYaw = 20.0, kProgramViewPitch = 11.5, kProgramViewHalfHeight = 14.0;
// Close-ups are square pictures of this side.
constexpr int kCloseUpSide = 320;
// The sheet of faces as Generate makes them.
constexpr int kGeneratedFaces = 20, kGeneratedColumns = 5;
// The controls' ends: the sliders', the gender and age controls' on the Generate page, the race morphs', and the
// face the program starts with (a woman of 30).
constexpr double kSliderEnd = 10.0, kGenderEnd = 4.0, kYoungest = 15.0, kOldest = 65.0, kRaceMorphEnd = 2.0;
constexpr double kStartAge = 30.0, kStartGender = 1.0;
constexpr int kControlEndsColumns = 8;
// How far the random faces' asymmetric coefficients spread, drawn per group and as Generate draws them.
constexpr double kGroupAsymmetry = 0.5, kGeneratedAsymmetry = 1.0;

struct Face {
    std::vector<Vec3> positions; // master order
    ColourImage skin;
    ColourImage eyeRight;
    ColourImage eyeLeft;
};

ColourImage withModes(ColourImage image, const std::vector<TextureMode>& modes, const std::vector<double>& c, bool eye)
{
    for (size_t k = 0; k < modes.size(); ++k) {
        if (c[k] == 0.0)
            continue;
        addScaled(image, eye ? modes[k].eye : modes[k].skin, c[k]);
    }
    return image;
}

struct Coefficients {
    std::vector<double> shape, texture;
};

// Symmetric coefficients drawn about a mean through a joint colouring matrix: mean + joint x z.
Coefficients drawColoured(const std::vector<float>& meanShape, const std::vector<float>& meanTexture,
                          const std::vector<float>& joint, Random& random)
{
    const size_t gs = meanShape.size(), n = gs + meanTexture.size();
    std::vector<double> z(n);
    Coefficients out{std::vector<double>(gs), std::vector<double>(n - gs)};
    for (double& v : z)
        v = random.normal();
    for (size_t r = 0; r < n; ++r) {
        double v = r < gs ? meanShape[r] : meanTexture[r - gs];
        for (size_t c = 0; c < n; ++c)
            v += joint[r * n + c] * z[c];
        (r < gs ? out.shape[r] : out.texture[r - gs]) = v;
    }
    return out;
}

std::vector<double> drawAsymmetric(const FaceModel& model, Random& random, double spread)
{
    std::vector<double> asymmetric(model.shape.asymmetric.size());
    for (double& v : asymmetric)
        v = spread * random.normal();
    return asymmetric;
}

Face withCoefficients(const FaceModel& model, const Coefficients& c, const std::vector<double>& asymmetric,
                      const ColourImage& skin, const ColourImage& eye)
{
    const ColourImage eyes = withModes(eye, model.texture, c.texture, true);
    return {synthesizeShape(model, c.shape, asymmetric), withModes(skin, model.texture, c.texture, false), eyes,
            mirroredLeftRight(eyes)};
}

// A random face of a group: mean + joint colouring x z over the symmetric blocks, small asymmetry.
Face randomFace(const FaceModel& model, int group, Random& random, const ColourImage& skin, const ColourImage& eye)
{
    const modelfiles::CtlGroupStats& s = model.controls.groups[group];
    const Coefficients c = drawColoured(s.meanShape, s.meanTexture, s.joint, random);
    return withCoefficients(model, c, drawAsymmetric(model, random, kGroupAsymmetry), skin, eye);
}

// A random face as the Generate page makes it for "All Races": a man or a woman at even odds, drawn from that
// gender's distribution, with the asymmetric coefficients drawn as they come (the program's own clamping of the
// face's age to 15..65 left out).
Face generatedFace(const FaceModel& model, Random& random, const ColourImage& skin, const ColourImage& eye)
{
    const modelfiles::CtlGenderDistribution& d = model.controls.genders[random.uniform() < 0.5 ? 0 : 1];
    const Coefficients c = drawColoured(d.meanShape, d.meanTexture, d.joint, random);
    return withCoefficients(model, c, drawAsymmetric(model, random, kGeneratedAsymmetry), skin, eye);
}

// The face of "All Races" with the given age and gender and nothing else changed: the channel's
// symmetric block moves along the two control directions until both read their values.
std::vector<double> attributeBlock(const FaceModel& model, int channel, double age, double gender)
{
    const auto& a = model.controls.linear[0][0][channel];
    const auto& g = model.controls.linear[0][1][channel];
    double aa = 0.0, ag = 0.0, gg = 0.0;
    for (size_t k = 0; k < a.direction.size(); ++k) {
        aa += a.direction[k] * a.direction[k];
        ag += a.direction[k] * g.direction[k];
        gg += g.direction[k] * g.direction[k];
    }
    const double da = age - a.offset, dg = gender - g.offset;
    const double det = aa * gg - ag * ag;
    const double xa = (gg * da - ag * dg) / det, xg = (aa * dg - ag * da) / det;
    std::vector<double> block(a.direction.size());
    for (size_t k = 0; k < block.size(); ++k)
        block[k] = xa * a.direction[k] + xg * g.direction[k];
    return block;
}

ColourImage render(const FaceModel& model, const Face& face, const PreviewView& view)
{
    const HeadMesh& mesh = model.mesh;
    const size_t skinCount = mesh.skin.positions.size(), eyeCount = mesh.eyeRight.positions.size();
    const std::vector<Vec3> skin(face.positions.begin(), face.positions.begin() + skinCount);
    const std::vector<Vec3> right(face.positions.begin() + skinCount, face.positions.begin() + skinCount + eyeCount);
    const std::vector<Vec3> left(face.positions.begin() + skinCount + eyeCount, face.positions.end());
    return renderPreview({{&skin, &mesh.skin, &face.skin},
                          {&right, &mesh.eyeRight, &face.eyeRight},
                          {&left, &mesh.eyeLeft, &face.eyeLeft}},
                         view);
}

// How a close-up is turned: yaw and pitch in degrees, and whether the triangles' edges are drawn.
struct Turn {
    double yaw = 0.0;
    double pitch = 0.0;
    bool edges = false;
};

// Close-ups of a face round one point, one for each turn; `programLight` lights them as the program's view does.
std::vector<ColourImage> closeUps(const FaceModel& model, const Face& face, const Vec3& lookAt, double halfHeight,
                                  const std::vector<Turn>& turns, bool programLight = false)
{
    std::vector<ColourImage> pictures;
    for (const Turn& turn : turns) {
        PreviewView view{kCloseUpSide, kCloseUpSide, turn.yaw, turn.pitch};
        view.lookAt = lookAt;
        view.halfHeight = halfHeight;
        view.edges = turn.edges;
        view.programLight = programLight;
        pictures.push_back(render(model, face, view));
    }
    return pictures;
}

ColourImage sheet(const std::vector<ColourImage>& pictures, int columns)
{
    const int w = pictures[0].width, h = pictures[0].height;
    const int rows = (static_cast<int>(pictures.size()) + columns - 1) / columns;
    ColourImage out(w * columns, h * rows);
    for (size_t i = 0; i < pictures.size(); ++i)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                out.at(static_cast<int>(i % columns) * w + x, static_cast<int>(i / columns) * h + y) =
                    pictures[i].at(x, y);
    return out;
}

bool writeSheet(const std::string& path, const ColourImage& image)
{
    return writePng(path, image.width, image.height, toBytes(image));
}

// The face as the program's view first shows it: turned as its view starts, lit from the viewer.
ColourImage programView(const FaceModel& model, const Face& face)
{
    PreviewView view{kProgramViewWidth, kProgramViewHeight, kProgramViewYaw, kProgramViewPitch};
    view.lookAt = kWholeHead;
    view.halfHeight = kProgramViewHalfHeight;
    view.programLight = true;
    return render(model, face, view);
}

// Twenty faces as Generate makes them, seen as the program shows them.
ColourImage generatedFacesSheet(const FaceModel& model, const ColourImage& skin, const ColourImage& eye)
{
    Random random(kPreviewSeed);
    std::vector<ColourImage> faces;
    for (int i = 0; i < kGeneratedFaces; ++i)
        faces.push_back(programView(model, generatedFace(model, random, skin, eye)));
    return sheet(faces, kGeneratedColumns);
}

// The face the program starts with, a woman of 30, with one page's controls at their ends, in pairs: each slider of
// the Shape page (channel 0) or the Colour page (channel 1) at -10 and 10; then the Generate page's controls of that
// channel at theirs: gender -4 and 4, age 15 and 65; and each race morph, which moves shape and colour together, at
// -2 and 2.
std::vector<Coefficients> controlEnds(const FaceModel& model, int channel)
{
    const Coefficients start{attributeBlock(model, 0, kStartAge, kStartGender),
                             attributeBlock(model, 1, kStartAge, kStartGender)};
    const auto ofChannel = [channel](Coefficients& c) -> std::vector<double>& {
        return channel == 0 ? c.shape : c.texture;
    };
    std::vector<std::string> names;
    if (channel == 0)
        for (const ShapeMode& mode : model.shape.symmetric)
            names.push_back(mode.name);
    else
        for (const TextureMode& mode : model.texture)
            names.push_back(mode.name);
    std::vector<Coefficients> ends;
    for (size_t k = 0; k < names.size(); ++k) {
        if (names[k].empty())
            continue;
        for (double end : {-kSliderEnd, kSliderEnd}) {
            Coefficients c = start;
            ofChannel(c)[k] = end;
            ends.push_back(c);
        }
    }
    for (const auto& [age, gender] : {std::pair{kStartAge, -kGenderEnd}, std::pair{kStartAge, kGenderEnd},
                                      std::pair{kYoungest, kStartGender}, std::pair{kOldest, kStartGender}}) {
        Coefficients c = start;
        ofChannel(c) = attributeBlock(model, channel, age, gender);
        ends.push_back(c);
    }
    for (int target = 1; target < modelfiles::kCtlGroupCount; ++target)
        for (double end : {-kRaceMorphEnd, kRaceMorphEnd}) {
            // The race morph moves shape and colour along its direction until it reads the value.
            const modelfiles::CtlRaceMorph& morph = model.controls.race[0][target];
            double now = morph.offset, norm2 = 0.0;
            for (size_t k = 0; k < start.texture.size(); ++k) {
                now += morph.texture[k] * start.texture[k];
                norm2 += morph.texture[k] * morph.texture[k];
            }
            for (size_t k = 0; k < start.shape.size(); ++k) {
                now += morph.shape[k] * start.shape[k];
                norm2 += morph.shape[k] * morph.shape[k];
            }
            Coefficients c = start;
            for (size_t k = 0; k < c.texture.size(); ++k)
                c.texture[k] += (end - now) / norm2 * morph.texture[k];
            for (size_t k = 0; k < c.shape.size(); ++k)
                c.shape[k] += (end - now) / norm2 * morph.shape[k];
            ends.push_back(c);
        }
    return ends;
}

// One page's controls at their ends (`controlEnds`), seen as the program shows them.
ColourImage controlEndsSheet(const FaceModel& model, int channel, const ColourImage& skin, const ColourImage& eye)
{
    std::vector<ColourImage> ends;
    for (const Coefficients& c : controlEnds(model, channel))
        ends.push_back(programView(model, withCoefficients(model, c, {}, skin, eye)));
    return sheet(ends, kControlEndsColumns);
}

// A sheet of close-ups of the mean head round one point, one picture for each turn.
struct CloseUpSheet {
    const char* file;
    Vec3 lookAt;
    double halfHeight;
    std::vector<Turn> turns;
    int columns;
};

const std::vector<CloseUpSheet> kCloseUpSheets{
    // The left ear from the side, from the front and three-quarter, and from behind; from straight behind and from
    // behind and above, where the gap between the rim and the head shows; and the side with the triangles' edges,
    // to see how the mesh lies over its ridges.
    {"ears.png",
     kLeftEar,
     4.0,
     {{-90.0},
      {-35.0},
      {-130.0},
      {-90.0, 0.0, true},
      {-180.0, 10.0},
      {-150.0, 20.0},
      {-110.0, 70.0},
      {-150.0, 20.0, true}},
     4},
    // The mouth from the front, three-quarter, in profile and from a little above the side, where the lips' reach
    // over the chin and the hollows at their corners show.
    {"mouth.png", kMouth, 6.0, {{0.0}, {35.0}, {90.0}, {60.0, 15.0}}, 4},
    // The left eye from the front, three-quarter and in profile, where the fold over the upper lid and the groove
    // under the lower one show; and from the front with the triangles' edges.
    {"eyes.png", kLeftEye, 2.6, {{0.0}, {-35.0}, {-90.0}, {0.0, 0.0, true}}, 4},
    // The nose from the front, from below, where the nostrils open beside the columella, from below and the side,
    // where the wing's rim curves round its nostril, and in profile.
    {"nose.png", kNose, 3.0, {{0.0}, {0.0, -60.0}, {45.0, -35.0}, {90.0}}, 4},
    // The jaw three-quarter, in profile, from behind the ear, where the jaw's angle stands over the neck, and from
    // below the front, where the lips' curve round the arch shows.
    {"jaw.png", kJaw, 8.0, {{35.0}, {90.0}, {130.0}, {0.0, -50.0}}, 4},
    // The neck from the front, where it is narrower than the head and the hollow over the breastbone shows, from
    // the side and behind, where the muscles from behind the ears run down to it, and with its edges.
    {"neck.png", kNeck, 6.5, {{0.0}, {40.0}, {90.0}, {150.0}, {0.0, 0.0, true}, {90.0, 0.0, true}}, 3},
};

// The mean head as the program's view first lights it (from the viewer, so only the baked shading shows sockets
// and creases): at the view's starting angle and from the front, whole and the eyes and nose close up.
const std::vector<Turn> kProgramTurns{{kProgramViewYaw, kProgramViewPitch}, {0.0}};
constexpr double kEyesAndNoseHalfHeight = 5.0;
constexpr int kShadingColumns = 4;

// The mean head from the front, three-quarter and in profile.
const std::vector<double> kMeanYaws{0.0, 35.0, 90.0};
constexpr int kMeanWidth = 360, kMeanHeight = 440;
// Two random faces of each group, from the front and turned.
constexpr int kFacesPerGroup = 2, kFacesColumns = 5;
constexpr double kTurnedFaceYaw = 30.0;
// Faces of the attributes and genders: their picture's size, and the attributes' turn.
constexpr int kFaceWidth = 240, kFaceHeight = 300;
constexpr double kAttributesYaw = 20.0;
// A man and a woman from young to old; 80 lies past the program's own limit and shows the jowls most.
const std::vector<double> kAttributeGenders{-2.5, 2.5};
const std::vector<double> kAttributeAges{20.0, 40.0, 60.0, 80.0};
constexpr int kAttributesColumns = 4;
// The genders' profile frames the head from the forehead down to the neck's cut.
constexpr double kProfileYaw = 90.0, kProfileHalfHeight = 15.0;
const Vec3 kProfileLookAt{0.0, -2.5, 6.5};
// The eyes' texture is painted at this side.
constexpr int kEyeTextureSide = 64;

ColourImage meanViewsSheet(const FaceModel& model, const Face& mean)
{
    std::vector<ColourImage> views;
    for (double yaw : kMeanYaws)
        views.push_back(render(model, mean, {kMeanWidth, kMeanHeight, yaw, 0.0}));
    return sheet(views, static_cast<int>(kMeanYaws.size()));
}

ColourImage groupFacesSheet(const FaceModel& model, const ColourImage& skin, const ColourImage& eye)
{
    Random random(kPreviewSeed);
    std::vector<ColourImage> faces;
    for (int group = 0; group < modelfiles::kCtlGroupCount; ++group)
        for (int i = 0; i < kFacesPerGroup; ++i) {
            const Face f = randomFace(model, group, random, skin, eye);
            faces.push_back(render(model, f, {kFaceWidth, kFaceHeight, i == 0 ? 0.0 : kTurnedFaceYaw, 0.0}));
        }
    return sheet(faces, kFacesColumns);
}

ColourImage attributesSheet(const FaceModel& model, const ColourImage& skin, const ColourImage& eye)
{
    std::vector<ColourImage> attributes;
    for (double gender : kAttributeGenders)
        for (double age : kAttributeAges) {
            const std::vector<double> texture = attributeBlock(model, 1, age, gender);
            const Face f{synthesizeShape(model, attributeBlock(model, 0, age, gender), {}),
                         withModes(skin, model.texture, texture, false), eye, mirroredLeftRight(eye)};
            attributes.push_back(render(model, f, {kFaceWidth, kFaceHeight, kAttributesYaw, 0.0}));
        }
    return sheet(attributes, kAttributesColumns);
}

// The mean man and woman at 40 from the front, three-quarter and in profile, where brows, forehead, cheeks, beard
// shadow and throat tell them apart without hair.
ColourImage gendersSheet(const FaceModel& model, const ColourImage& skin, const ColourImage& eye)
{
    std::vector<ColourImage> genders;
    for (double gender : {-kTypicalGender, kTypicalGender})
        for (double yaw : kMeanYaws) {
            const Face f{synthesizeShape(model, attributeBlock(model, 0, kMeanAge, gender), {}),
                         withModes(skin, model.texture, attributeBlock(model, 1, kMeanAge, gender), false), eye,
                         mirroredLeftRight(eye)};
            PreviewView view{kFaceWidth, kFaceHeight, yaw, 0.0};
            if (yaw == kProfileYaw) {
                view.lookAt = kProfileLookAt;
                view.halfHeight = kProfileHalfHeight;
            }
            genders.push_back(render(model, f, view));
        }
    return sheet(genders, static_cast<int>(kMeanYaws.size()));
}

ColourImage shadingSheet(const FaceModel& model, const Face& mean)
{
    std::vector<ColourImage> shading = closeUps(model, mean, kWholeHead, kProgramViewHalfHeight, kProgramTurns, true);
    for (ColourImage& picture : closeUps(model, mean, kEyesAndNose, kEyesAndNoseHalfHeight, kProgramTurns, true))
        shading.push_back(std::move(picture));
    return sheet(shading, kShadingColumns);
}

} // namespace

bool writePreviews(const std::string& folder, const FaceModel& model)
{
    const ColourImage skin = paintSkinTexture(model.surface256, model.texture);
    const ColourImage eye = paintEyeTexture(kEyeTextureSide);
    const Face mean{model.positions, skin, eye, mirroredLeftRight(eye)};
    for (const CloseUpSheet& s : kCloseUpSheets)
        if (!writeSheet(folder + "/" + s.file,
                        sheet(closeUps(model, mean, s.lookAt, s.halfHeight, s.turns), s.columns)))
            return false;
    return writeSheet(folder + "/mean.png", meanViewsSheet(model, mean)) &&
           writeSheet(folder + "/shading.png", shadingSheet(model, mean)) &&
           writeSheet(folder + "/faces.png", groupFacesSheet(model, skin, eye)) &&
           writeSheet(folder + "/age-gender.png", attributesSheet(model, skin, eye)) &&
           writeSheet(folder + "/gender.png", gendersSheet(model, skin, eye)) &&
           writeSheet(folder + "/generated.png", generatedFacesSheet(model, skin, eye)) &&
           writeSheet(folder + "/colour-ends.png", controlEndsSheet(model, 1, skin, eye)) &&
           writeSheet(folder + "/shape-ends.png", controlEndsSheet(model, 0, skin, eye));
}

} // namespace modelgen
