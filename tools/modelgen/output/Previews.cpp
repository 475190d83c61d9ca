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
    return withCoefficients(model, c, drawAsymmetric(model, random, 0.5), skin, eye);
}

// A random face as the Generate page makes it for "All Races": a man or a woman at even odds, drawn from that
// gender's distribution, with the asymmetric coefficients drawn as they come (the program's own clamping of the
// face's age to 15..65 left out).
Face generatedFace(const FaceModel& model, Random& random, const ColourImage& skin, const ColourImage& eye)
{
    const modelfiles::CtlGenderDistribution& d = model.controls.genders[random.uniform() < 0.5 ? 0 : 1];
    const Coefficients c = drawColoured(d.meanShape, d.meanTexture, d.joint, random);
    return withCoefficients(model, c, drawAsymmetric(model, random, 1.0), skin, eye);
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
        PreviewView view{320, 320, turn.yaw, turn.pitch};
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
    PreviewView view{200, 240, 20.0, 11.5};
    view.lookAt = {0.0, -2.0, 0.0};
    view.halfHeight = 14.0;
    view.programLight = true;
    return render(model, face, view);
}

// Twenty faces as Generate makes them, seen as the program shows them.
ColourImage generatedFacesSheet(const FaceModel& model, const ColourImage& skin, const ColourImage& eye)
{
    Random random(kPreviewSeed);
    std::vector<ColourImage> faces;
    for (int i = 0; i < 20; ++i)
        faces.push_back(programView(model, generatedFace(model, random, skin, eye)));
    return sheet(faces, 5);
}

// The face the program starts with, a woman of 30, with one page's controls at their ends, in pairs: each slider of
// the Shape page (channel 0) or the Colour page (channel 1) at -10 and 10; then the Generate page's controls of that
// channel at theirs: gender -4 and 4, age 15 and 65; and each race morph, which moves shape and colour together, at
// -2 and 2.
std::vector<Coefficients> controlEnds(const FaceModel& model, int channel)
{
    const Coefficients start{attributeBlock(model, 0, 30.0, 1.0), attributeBlock(model, 1, 30.0, 1.0)};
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
        for (double end : {-10.0, 10.0}) {
            Coefficients c = start;
            ofChannel(c)[k] = end;
            ends.push_back(c);
        }
    }
    for (const auto& [age, gender] :
         {std::pair{30.0, -4.0}, std::pair{30.0, 4.0}, std::pair{15.0, 1.0}, std::pair{65.0, 1.0}}) {
        Coefficients c = start;
        ofChannel(c) = attributeBlock(model, channel, age, gender);
        ends.push_back(c);
    }
    for (int target = 1; target < modelfiles::kCtlGroupCount; ++target)
        for (double end : {-2.0, 2.0}) {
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
    return sheet(ends, 8);
}

} // namespace

bool writePreviews(const std::string& folder, const FaceModel& model)
{
    const ColourImage skin = paintSkinTexture(model.surface256, model.texture);
    const ColourImage eye = paintEyeTexture(64);
    const Face mean{model.positions, skin, eye, mirroredLeftRight(eye)};
    std::vector<ColourImage> views;
    for (double yaw : {0.0, 35.0, 90.0})
        views.push_back(render(model, mean, {360, 440, yaw, 0.0}));
    Random random(kPreviewSeed);
    std::vector<ColourImage> faces;
    for (int group = 0; group < modelfiles::kCtlGroupCount; ++group)
        for (int i = 0; i < 2; ++i) {
            const Face f = randomFace(model, group, random, skin, eye);
            faces.push_back(render(model, f, {240, 300, i == 0 ? 0.0 : 30.0, 0.0}));
        }
    // A man and a woman from young to old; 80 lies past the program's own limit and shows the jowls most.
    std::vector<ColourImage> attributes;
    for (double gender : {-2.5, 2.5})
        for (double age : {20.0, 40.0, 60.0, 80.0}) {
            const std::vector<double> texture = attributeBlock(model, 1, age, gender);
            const Face f{synthesizeShape(model, attributeBlock(model, 0, age, gender), {}),
                         withModes(skin, model.texture, texture, false), eye, mirroredLeftRight(eye)};
            attributes.push_back(render(model, f, {240, 300, 20.0, 0.0}));
        }
    // The mean man and woman at 40 from the front, three-quarter and in profile, where brows, forehead, cheeks,
    // beard shadow and throat tell them apart without hair.
    std::vector<ColourImage> genders;
    for (double gender : {-kTypicalGender, kTypicalGender})
        for (double yaw : {0.0, 35.0, 90.0}) {
            const Face f{synthesizeShape(model, attributeBlock(model, 0, kMeanAge, gender), {}),
                         withModes(skin, model.texture, attributeBlock(model, 1, kMeanAge, gender), false), eye,
                         mirroredLeftRight(eye)};
            PreviewView view{240, 300, yaw, 0.0};
            if (yaw == 90.0) { // the profile from the forehead down to the neck's cut
                view.lookAt = {0.0, -2.5, 6.5};
                view.halfHeight = 15.0;
            }
            genders.push_back(render(model, f, view));
        }
    // The left ear close up, seen from the side, from the front and three-quarter, and from behind; from
    // straight behind and from behind and above, where the gap between the rim and the head shows; and the
    // side with the triangles' edges, to see how the mesh lies over its ridges.
    const std::vector<ColourImage> ears = closeUps(model, mean, kLeftEar, 4.0,
                                                   {{-90.0},
                                                    {-35.0},
                                                    {-130.0},
                                                    {-90.0, 0.0, true},
                                                    {-180.0, 10.0},
                                                    {-150.0, 20.0},
                                                    {-110.0, 70.0},
                                                    {-150.0, 20.0, true}});
    // The mouth close up: from the front, three-quarter, in profile and from a little above the side, where the lips'
    // reach over the chin and the hollows at their corners show.
    const std::vector<ColourImage> mouth = closeUps(model, mean, kMouth, 6.0, {{0.0}, {35.0}, {90.0}, {60.0, 15.0}});
    // The left eye close up: from the front, three-quarter and in profile, where the fold over the upper lid
    // and the groove under the lower one show; and from the front with the triangles' edges.
    const std::vector<ColourImage> eyes =
        closeUps(model, mean, kLeftEye, 2.6, {{0.0}, {-35.0}, {-90.0}, {0.0, 0.0, true}});
    // The nose close up: from the front, from below, where the nostrils open beside the columella, from below
    // and the side, where the wing's rim curves round its nostril, and in profile.
    const std::vector<ColourImage> nose =
        closeUps(model, mean, kNose, 3.0, {{0.0}, {0.0, -60.0}, {45.0, -35.0}, {90.0}});
    // The mean head as the program's view first lights it (from the viewer, so only the baked shading shows
    // sockets and creases): at the view's starting angle and from the front, whole and the eyes and nose
    // close up.
    const std::vector<Turn> programTurns{{20.0, 11.5}, {0.0}};
    std::vector<ColourImage> shading = closeUps(model, mean, kWholeHead, 14.0, programTurns, true);
    for (ColourImage& picture : closeUps(model, mean, kEyesAndNose, 5.0, programTurns, true))
        shading.push_back(std::move(picture));
    // The jaw and the neck close up: three-quarter, in profile, from behind the ear, where the jaw's angle
    // stands over the neck, and from below the front, where the lips' curve round the arch shows.
    const std::vector<ColourImage> jaw = closeUps(model, mean, kJaw, 8.0, {{35.0}, {90.0}, {130.0}, {0.0, -50.0}});
    // The neck from the front, where it is narrower than the head and the hollow over the breastbone shows,
    // from the side and behind, where the muscles from behind the ears run down to it, and with its edges.
    const std::vector<ColourImage> neck =
        closeUps(model, mean, kNeck, 6.5, {{0.0}, {40.0}, {90.0}, {150.0}, {0.0, 0.0, true}, {90.0, 0.0, true}});
    return writeSheet(folder + "/mean.png", sheet(views, 3)) && writeSheet(folder + "/ears.png", sheet(ears, 4)) &&
           writeSheet(folder + "/shading.png", sheet(shading, 4)) &&
           writeSheet(folder + "/mouth.png", sheet(mouth, 4)) && writeSheet(folder + "/eyes.png", sheet(eyes, 4)) &&
           writeSheet(folder + "/nose.png", sheet(nose, 4)) && writeSheet(folder + "/jaw.png", sheet(jaw, 4)) &&
           writeSheet(folder + "/neck.png", sheet(neck, 3)) && writeSheet(folder + "/faces.png", sheet(faces, 5)) &&
           writeSheet(folder + "/age-gender.png", sheet(attributes, 4)) &&
           writeSheet(folder + "/gender.png", sheet(genders, 3)) &&
           writeSheet(folder + "/generated.png", generatedFacesSheet(model, skin, eye)) &&
           writeSheet(folder + "/colour-ends.png", controlEndsSheet(model, 1, skin, eye)) &&
           writeSheet(folder + "/shape-ends.png", controlEndsSheet(model, 0, skin, eye));
}

} // namespace modelgen
