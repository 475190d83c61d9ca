#include "FaceControls.h"

#include "SymmetricMatrix.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

namespace modelgen {

namespace {

constexpr int kGroups = modelfiles::kCtlGroupCount;
// Share of each coefficient's variance that is individual (neither age, gender nor group).
constexpr double kIndividualVariance = 0.75;
// Modes that vary less between people of one age and group. The marks of age, fine lines and brown spots: with
// the individual share of the other modes, some random faces set to 20 would show the lines of a face of 40,
// others pale ones. The skin's tone varies mostly between groups: with the common share on top of a group's own,
// the palest and darkest random faces would pass the palest and darkest skins. Its hue varies little: the faces
// that drew the most of it would turn olive, mauve or blotched with red. The folds by the mouth deepen with age: with
// the common share, young faces would take away more of the mean's shade there than it carries, a pale band from the
// nose to the mouth's corners.
struct IndividualVariance {
    const char* mode;
    double variance;
};
constexpr IndividualVariance kLesserIndividualVariances[] = {
    {"Fine lines", 0.05}, {"Age spots", 0.05}, {"Skin tone", 0.12}, {"Redness", 0.4},
    {"Yellowness", 0.4},  {"Blush", 0.25},     {"Fold shade", 0.1}};
// The brows' density and darkness vary mostly between men and women: with the common share, the women who drew the
// thinnest and fairest brows had brows paler than the skin round them.
constexpr IndividualVariance kBrowsVariances[] = {{"Brow thickness", 0.05}, {"Brow darkness", 0.05}};
// A woman's lower face carries no beard's shadow to vary: drawn with men's spread, the women below the mean's share of
// it had a pale band round the mouth. Men's spread keeps to their close shave's shadow: with the common share, the
// men who drew the least of it had lower faces paler than their foreheads.
constexpr IndividualVariance kWomensBeardShadow{"Beard shadow", 0.02};
constexpr IndividualVariance kMensBeardShadow{"Beard shadow", 0.15};

using Weights = std::map<std::string, double>;

struct JointSpace {
    const ShapeBasis& shape;
    const std::vector<TextureMode>& texture;
    int shapeSize() const { return static_cast<int>(shape.symmetric.size()); }
    int size() const { return shapeSize() + static_cast<int>(texture.size()); }

    // A joint vector from weights of named shape and texture modes in deviations of the population (unknown names
    // are an error), in coefficient units.
    std::vector<double> vector(const Weights& shapeWeights, const Weights& textureWeights) const
    {
        std::vector<double> v(size(), 0.0);
        for (const auto& [name, w] : shapeWeights)
            v.at(static_cast<size_t>(modeIndex(shape.symmetric, name))) = w;
        for (const auto& [name, w] : textureWeights) {
            const int k = textureIndex(name);
            v.at(static_cast<size_t>(shapeSize() + k)) = w * texture[static_cast<size_t>(k)].unitsPerDeviation;
        }
        return v;
    }

    // Coefficient units per deviation of the population, by joint index: 1 for every shape mode.
    std::vector<double> units() const
    {
        std::vector<double> u(size(), 1.0);
        for (size_t k = 0; k < texture.size(); ++k)
            u[static_cast<size_t>(shapeSize()) + k] = texture[k].unitsPerDeviation;
        return u;
    }

    int textureIndex(const std::string& name) const
    {
        for (size_t k = 0; k < texture.size(); ++k)
            if (texture[k].name == name)
                return static_cast<int>(k);
        throw std::invalid_argument("no texture mode named " + name);
    }
};

// One unit of the age latent (kAgeSpread years). Older: the nose and ears longer, the upper lip longer and
// the lips thinner, the lower cheek hanging over the jaw line beside the chin with a deeper fold by the
// mouth, the temples and the cheeks hollower, the eyes smaller and deeper, the brows lower. The skin yellows
// and gains fine lines and brown spots, the hair and the brows grey; it does not redden, which would show as pink
// patches on the cheeks. The jowls take the largest weight: sliding the skin along itself adds little curvature,
// even on random faces whose age spreads them that far.
// Younger is the reverse: a rounder face and forehead with a shorter lower face, larger eyes and a
// smaller nose.
std::vector<double> ageDirection(const JointSpace& j)
{
    return j.vector({{"Nose length", 0.6},
                     {"Nose width", 0.3},
                     {"Ear size", 0.6},
                     {"Upper lip length", 0.5},
                     {"Lip fullness", -0.6},
                     {"Jowls", 2.5},
                     {"Temples", -0.6},
                     {"Cheek fullness", -0.3},
                     {"Cheekbones", -0.2},
                     {"Eye depth", 0.4},
                     {"Eye size", -0.5},
                     {"Face length", 0.3},
                     {"Chin height", 0.3},
                     {"Neck thickness", 0.3},
                     {"Forehead fullness", -0.3},
                     {"Brow lift", -0.3}},
                    {{"Under-eye shade", 0.9},
                     // The folds deepen less than the other marks, so that they shade the cheeks beside the mouth
                     // rather than outline a drooping moustache from the nose round the mouth's corners to the jaw.
                     {"Fold shade", 0.7},
                     {"Fine lines", 0.9},
                     {"Age spots", 0.9},
                     {"Grey hair", 0.9},
                     {"Lip colour", -0.4},
                     // Old skin turns deeper yellow and less rosy; between people these vary little, so age takes
                     // many of their deviations. Redness's golden end is the one change across the skin's hue, and
                     // the young take its rosy end: enough of it that old skin does not redden as its yellow deepens,
                     // little enough that old skin stays off a tan and the palest young faces off pink. Less rosy
                     // cheeks take the blush.
                     {"Yellowness", 2.85},
                     {"Redness", -1.35},
                     {"Blush", -0.25}});
}

// From a typical man (-1) to a typical woman (+1). A man's brow stands out over the eyes and his
// forehead slopes back; his nose is larger, his jaw, chin and neck wider, his throat shows its
// cartilage and his lower face is longer; his brows are thicker and lower, and darker by half as much (brows
// painted past black would stay dark as age greyed them; a woman's brows fairer only by being thinner were paler than
// her skin at 65), and a beard's shadow darkens his jaw and upper lip.
// A woman's forehead is rounder, her cheeks fuller, her lips a little fuller in
// height and her mouth narrower; her chin is smaller but not set back, or her lips pout. Without hair
// these are what tells them apart. His skin is a little darker and redder: only a little, because the
// head's baked shade darkens a change less in the sockets, where a stronger tone reads as a light band.
// The mean skin carries half a typical man's beard shadow, so gender moves it less: at the extremes his
// shadow stays a shadow, and her side takes the mean's away instead of paling her lower face. It is the shadow of a
// close shave: the model is linear, so the very female end takes away 2.7 times what the mean carries, and with a
// shadow of more than about 0.4 deviations per unit that left her lower face paler than her forehead.
// The jaw's width takes more deviations than the rest, its mode carrying only what people's spread leaves over
// gender and age. The throat's cartilage takes 1.4: its mode is spread over the throat broadly enough that its flat
// end turns no skin over, which leaves less of it where the cartilage stands out, and at 1.2 the mean man's throat
// stood only 1.9 mm further out of its profile than the mean woman's (HeadMesh.TheMeanMansThroatShowsItsCartilage:
// 2 mm), at 1.4 2.2 mm. From 1.5 up the random faces drawn with the wider spread came nearer the line from the nose
// tip to the chin (ShapeModes.RandomFacesKeepLipsOfAnAdultHeightBehindTheLineFromTheNoseTipToTheChin: the upper
// lip 1.96 mm behind it, 2 mm needed).
std::vector<double> genderDirection(const JointSpace& j)
{
    return j.vector({{"Brow ridge", -1.1},       {"Forehead slope", -1.5},   {"Nose length", -0.4},
                     {"Nose width", -0.6},       {"Nose bridge", -0.3},      {"Jaw width", -0.31},
                     {"Jaw angle", -0.7},        {"Chin width", -0.6},       {"Chin height", -0.3},
                     {"Lip fullness", 0.3},      {"Upper lip length", -0.2}, {"Mouth width", -0.3},
                     {"Face width", -0.3},       {"Face length", -0.5},      {"Cranium size", -0.5},
                     {"Neck thickness", -1.2},   {"Throat", -1.4},           {"Brow lift", 1.0},
                     {"Forehead fullness", 0.9}, {"Eye size", 0.5},          {"Cheek fullness", 0.8}},
                    {{"Beard shadow", -0.4},
                     {"Brow thickness", -0.4},
                     {"Brow darkness", -0.2},
                     {"Lip colour", 0.5},
                     {"Redness", -0.3},
                     {"Skin tone", -0.15},
                     {"Blush", 0.4}});
}

// Group means before centring: 1 "African", 2 "European", 3 "East Asian", 4 "South Asian".
std::vector<std::vector<double>> groupMeans(const JointSpace& j)
{
    std::vector<std::vector<double>> means{
        std::vector<double>(j.size(), 0.0),
        j.vector({{"Nose width", 1.0}, {"Lip fullness", 1.0}, {"Nose bridge", -0.6}},
                 {{"Skin tone", 1.25}, {"Eye colour", 1.2}, {"Hair colour", -0.8}, {"Redness", -0.3}}),
        // Rosier than the others, only a little: the palest random faces' cheeks would read pink.
        j.vector({{"Nose bridge", 0.7}, {"Nose width", -0.4}, {"Lip fullness", -0.4}, {"Head depth", 0.3}},
                 {{"Skin tone", -0.6}, {"Eye colour", -0.9}, {"Hair colour", 0.5}, {"Redness", 0.3}}),
        j.vector({{"Nose bridge", -0.9},
                  {"Cheekbones", 0.8},
                  {"Face width", 0.6},
                  {"Head depth", -0.5},
                  {"Brow ridge", -0.5}},
                 {{"Skin tone", -0.1}, {"Yellowness", 0.9}, {"Eye colour", 1.0}, {"Hair colour", -1.0}}),
        j.vector({{"Nose length", 0.3}, {"Lip fullness", 0.3}},
                 {{"Skin tone", 0.8}, {"Yellowness", 0.4}, {"Eye colour", 1.2}, {"Hair colour", -0.9}}),
    };
    // "All Races" sits at the origin, the centre of the four groups.
    for (int k = 0; k < j.size(); ++k) {
        double sum = 0.0;
        for (int g = 1; g < kGroups; ++g)
            sum += means[g][k];
        for (int g = 1; g < kGroups; ++g)
            means[g][k] -= sum / (kGroups - 1);
    }
    return means;
}

std::vector<float> slice(const std::vector<double>& v, int first, int size)
{
    return std::vector<float>(v.begin() + first, v.begin() + first + size);
}

double dot(const std::vector<double>& a, const std::vector<double>& b, int first, int size)
{
    double s = 0.0;
    for (int k = first; k < first + size; ++k)
        s += a[k] * b[k];
    return s;
}

// A linear attribute read from one channel: value = d . c + offset, with d chosen so that moving the
// face by one unit of `latent` changes the value by `unit`, and the group mean reads `meanValue`.
modelfiles::CtlLinearControl linearControl(const std::vector<double>& latent, double unit, double meanValue,
                                           const std::vector<double>& groupMean, int first, int size)
{
    const double norm2 = dot(latent, latent, first, size);
    std::vector<double> d(latent.size(), 0.0);
    for (int k = first; k < first + size; ++k)
        d[k] = latent[k] * unit / norm2;
    return {slice(d, first, size), static_cast<float>(meanValue - dot(d, groupMean, first, size))};
}

// The individual variation of every coefficient, independent between coefficients; `own` overrides the common ones.
SymmetricMatrix individualCovariance(const JointSpace& j, std::initializer_list<IndividualVariance> own = {})
{
    SymmetricMatrix sigma(j.size(), kIndividualVariance);
    const auto set = [&](const IndividualVariance& lesser) {
        const int row = j.shapeSize() + j.textureIndex(lesser.mode);
        sigma.at(row, row) = lesser.variance;
    };
    std::for_each(std::begin(kLesserIndividualVariances), std::end(kLesserIndividualVariances), set);
    std::for_each(std::begin(kBrowsVariances), std::end(kBrowsVariances), set);
    std::for_each(own.begin(), own.end(), set);
    const std::vector<double> u = j.units();
    for (int k = 0; k < j.size(); ++k)
        sigma.at(k, k) *= u[static_cast<size_t>(k)] * u[static_cast<size_t>(k)];
    return sigma;
}

SymmetricMatrix groupCovariance(const JointSpace& j, const std::vector<double>& age, const std::vector<double>& gender)
{
    SymmetricMatrix sigma = individualCovariance(j);
    sigma.addOuter(age, 1.0);
    sigma.addOuter(gender, 1.0);
    return sigma;
}

SymmetricMatrix sum(const SymmetricMatrix& a, const SymmetricMatrix& b)
{
    SymmetricMatrix out = a;
    for (size_t k = 0; k < out.values.size(); ++k)
        out.values[k] += b.values[k];
    return out;
}

// The colouring and whitening of a covariance in coefficient units. Both are taken in deviations and scaled back to
// units, so a mode's units change neither the random faces drawn from a seed nor the caricature they read.
struct Colouring {
    std::vector<float> joint, shapeWhitening, textureWhitening;
};

Colouring colouring(const SymmetricMatrix& sigma, const std::vector<double>& units, int gs)
{
    const int n = sigma.n, ts = n - gs;
    SymmetricMatrix deviations = sigma;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            deviations.at(r, c) /= units[static_cast<size_t>(r)] * units[static_cast<size_t>(c)];
    SymmetricMatrix joint = symmetricPower(deviations, 0.5);
    SymmetricMatrix textureWhitening = symmetricPower(block(deviations, gs, ts), -0.5);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            joint.at(r, c) *= units[static_cast<size_t>(r)];
    for (int r = 0; r < ts; ++r)
        for (int c = 0; c < ts; ++c)
            textureWhitening.at(r, c) /= units[static_cast<size_t>(gs + c)];
    return {toFloats(joint), toFloats(symmetricPower(block(deviations, 0, gs), -0.5)), toFloats(textureWhitening)};
}

modelfiles::CtlGroupStats groupStats(const SymmetricMatrix& sigma, const std::vector<double>& mean,
                                     const std::vector<double>& units, int gs)
{
    const int ts = sigma.n - gs;
    Colouring c = colouring(sigma, units, gs);
    return {slice(mean, 0, gs), slice(mean, gs, ts), std::move(c.joint), std::move(c.shapeWhitening),
            std::move(c.textureWhitening)};
}

void addNamedControls(modelfiles::CtlContent& ctl, const ShapeBasis& shape, const std::vector<TextureMode>& texture)
{
    const auto unit = [](size_t size, size_t k) {
        std::vector<float> d(size, 0.0f);
        d[k] = 1.0f;
        return d;
    };
    for (size_t k = 0; k < shape.symmetric.size(); ++k)
        if (!shape.symmetric[k].name.empty())
            ctl.named[0].push_back({unit(shape.symmetric.size(), k), shape.symmetric[k].name, {}});
    for (size_t k = 0; k < shape.asymmetric.size(); ++k)
        if (!shape.asymmetric[k].name.empty())
            ctl.named[1].push_back({unit(shape.asymmetric.size(), k), shape.asymmetric[k].name, {}});
    for (size_t k = 0; k < texture.size(); ++k)
        if (!texture[k].name.empty())
            ctl.named[2].push_back({unit(texture.size(), k), texture[k].name, {}});
}

} // namespace

modelfiles::CtlContent buildControls(const ShapeBasis& shape, const std::vector<TextureMode>& texture, BasisIds ids)
{
    const JointSpace j{shape, texture};
    const int gs = j.shapeSize(), ts = static_cast<int>(texture.size()), n = j.size();
    const std::vector<double> age = ageDirection(j), gender = genderDirection(j);
    const std::vector<std::vector<double>> means = groupMeans(j);

    modelfiles::CtlContent ctl;
    ctl.geometryBasisId = ids.geometry;
    ctl.textureBasisId = ids.texture;
    ctl.sizes = {gs, static_cast<int32_t>(shape.asymmetric.size()), ts, 0};
    addNamedControls(ctl, shape, texture);

    const SymmetricMatrix within = groupCovariance(j, age, gender);
    SymmetricMatrix between(n);
    for (int k = 1; k < kGroups; ++k)
        between.addOuter(means[k], 1.0 / (kGroups - 1));
    for (int g = 0; g < kGroups; ++g) {
        for (int channel = 0; channel < 2; ++channel) {
            const int first = channel == 0 ? 0 : gs, size = channel == 0 ? gs : ts;
            ctl.linear[g][0][channel] = linearControl(age, kAgeSpread, kMeanAge, means[g], first, size);
            ctl.linear[g][1][channel] = linearControl(gender, kTypicalGender, 0.0, means[g], first, size);
        }
        // "All Races" also spreads over the differences between the groups.
        const SymmetricMatrix sigma = g == 0 ? sum(within, between) : within;
        ctl.groups[g] = groupStats(sigma, means[g], j.units(), gs);
    }
    // Race morphs read -1 at the source group's mean and +1 at the target group's mean.
    for (int f = 0; f < kGroups; ++f)
        for (int t = 0; t < kGroups; ++t) {
            if (f == t)
                continue;
            std::vector<double> d(n);
            for (int k = 0; k < n; ++k)
                d[k] = means[t][k] - means[f][k];
            const double norm2 = dot(d, d, 0, n);
            for (double& v : d)
                v *= 2.0 / norm2;
            ctl.race[f][t] = {slice(d, 0, gs), slice(d, gs, ts), static_cast<float>(-1.0 - dot(d, means[f], 0, n))};
        }
    // Men (distribution 0, the negative gender side) and women (1) of all groups: the spread of
    // "All Races" without that of gender.
    for (double sideOfGender : {-1.0, 1.0}) {
        SymmetricMatrix withinGender =
            individualCovariance(j, {sideOfGender < 0.0 ? kMensBeardShadow : kWomensBeardShadow});
        withinGender.addOuter(age, 1.0);
        const std::vector<float> joint = colouring(sum(withinGender, between), j.units(), gs).joint;
        std::vector<double> mean(n);
        for (int k = 0; k < n; ++k)
            mean[k] = sideOfGender * gender[k];
        ctl.genders.push_back({slice(mean, 0, gs), slice(mean, gs, ts), joint});
    }
    return ctl;
}

} // namespace modelgen
