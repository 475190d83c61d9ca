/*
 * Writes a small, fully predictable model set for the face tests: a control file with named
 * controls, per-group linear and statistics blocks and optional gender distributions; a head mesh
 * with per-vertex texture coordinates, a delta and a target morph, plus its geometry and texture
 * morph files, a BMP texture, a texel grid and a keyword file; and an ear mesh with its own morph
 * and keyword files. Every number comes from ramps, alternations or scaled identities of fixed
 * parameters, so a test can recompute any expected value. writeModelSet writes it all into one
 * folder and returns the control file's path.
 */
#include "TestModelSet.h"

#include "modelfiles/EgmWriter.h"
#include "modelfiles/EgtWriter.h"
#include "modelfiles/Qx3dWriter.h"
#include "modelfiles/TriWriter.h"
#include "plastiq/image/QimBmpFile.h"

#include <gtest/gtest.h>

using namespace modelfiles;

namespace testmodel {
namespace {

// Arithmetic sequence start + step * i; ramp(3, 0.5f, 0.25f) is {0.5, 0.75, 1.0}, and a step of 0
// gives a constant vector.
std::vector<float> ramp(int n, float start, float step)
{
    std::vector<float> values(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        values[size_t(i)] = start + step * float(i);
    return values;
}

// Even entries sit at -amplitude, odd at +amplitude, both plus step * i; alternating(3, 0.3f,
// 0.02f) is {-0.3, 0.32, -0.26}.
std::vector<float> alternating(int n, float amplitude, float step)
{
    std::vector<float> values(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        values[size_t(i)] = (i % 2 ? amplitude : -amplitude) + step * float(i);
    return values;
}

// Row-major n x n matrix with s on the diagonal; s = 0 gives all zeros.
std::vector<float> scaledIdentity(int n, float s)
{
    std::vector<float> values(size_t(n) * size_t(n), 0.0f);
    for (int i = 0; i < n; ++i)
        values[size_t(i) * size_t(n) + size_t(i)] = s;
    return values;
}

void fillNamedControls(CtlContent& ctl, const Sizes& sizes)
{
    const int blockSizes[4] = {sizes.gs, sizes.ga, sizes.ts, sizes.ta};
    const char* names[4] = {"Jaw", "Tilt", "Tan", "Blush"};
    for (int list = 0; list < 4; ++list) {
        // An empty list would leave direction empty, and direction[0] below would be out of range.
        if (blockSizes[list] == 0)
            continue;
        CtlNamedControl unit;
        unit.direction.assign(size_t(blockSizes[list]), 0.0f);
        unit.direction[0] = 1.0f;
        unit.name = names[list];
        // Widens byte by byte, which holds for these ASCII names, then appends U+00E9 so the wide
        // name differs from the narrow one.
        unit.wideName = std::u16string(unit.name.begin(), unit.name.end()) + u"\u00e9";
        ctl.named[list].push_back(unit);
        CtlNamedControl spread = unit;
        // The second control has a spread direction and names ending in "2", such as "Jaw2".
        spread.direction = ramp(blockSizes[list], 0.5f, 0.25f);
        spread.name += "2";
        spread.wideName += u"2";
        ctl.named[list].push_back(spread);
    }
}

} // namespace

CtlContent controlContent(const Sizes& sizes, bool wideNames, bool genders)
{
    CtlContent ctl;
    ctl.wideNames = wideNames;
    ctl.geometryBasisId = kGeometryBasisId;
    ctl.textureBasisId = kTextureBasisId;
    ctl.sizes = {sizes.gs, sizes.ga, sizes.ts, sizes.ta};
    fillNamedControls(ctl, sizes);
    // Linear blocks come as a shape channel of gs values and a texture channel of ts values.
    const int channelSizes[2] = {sizes.gs, sizes.ts};
    for (int g = 0; g < kCtlGroupCount; ++g) {
        for (int c = 0; c < 2; ++c) {
            // In group g the first block ramps from 0.5 + 0.05g by 0.1; the second alternates
            // around zero.
            ctl.linear[g][0][c] = {ramp(channelSizes[c], 0.5f + 0.05f * float(g), 0.1f), 30.0f};
            ctl.linear[g][1][c] = {alternating(channelSizes[c], 0.3f, 0.02f), 0.0f};
        }
        for (int t = 0; t < kCtlGroupCount; ++t)
            ctl.race[g][t] = {ramp(sizes.gs, 0.1f * float(g + 1), 0.01f * float(t)),
                              ramp(sizes.ts, 0.2f, -0.01f * float(t)), 0.5f};
        CtlGroupStats& stats = ctl.groups[g];
        // Means off the span of the age and gender directions, so that a face built from zeros
        // has a well-defined caricature level.
        stats.meanShape = ramp(sizes.gs, 0.2f + 0.05f * float(g), -0.07f);
        stats.meanTexture = ramp(sizes.ts, 0.1f + 0.01f * float(g), 0.03f);
        // The joint matrix covers shape and texture together, so it is (gs + ts) square.
        stats.joint = scaledIdentity(sizes.gs + sizes.ts, 1.0f);
        stats.whitenShape = scaledIdentity(sizes.gs, 1.0f);
        stats.whitenTexture = scaledIdentity(sizes.ts, 1.0f);
    }
    if (genders)
        for (int d = 0; d < 2; ++d)
            // Joint 0: a gendered random face is exactly the distribution's mean.
            ctl.genders.push_back({ramp(sizes.gs, d ? 1.0f : -1.0f, 0.0f), ramp(sizes.ts, d ? 2.0f : -2.0f, 0.0f),
                                   scaledIdentity(sizes.gs + sizes.ts, 0.0f)});
    return ctl;
}

std::string writeControlFile(const std::string& path, const Sizes& sizes, bool wideNames, bool genders)
{
    // EXPECT rather than ASSERT: the path is returned even when the write fails.
    EXPECT_TRUE(writeCtlFile(path, controlContent(sizes, wideNames, genders)));
    return path;
}

namespace {

// A grid of cols x rows vertices over [x0, x0 + (cols - 1) dx] x [0, 1]; the first row of cells
// as triangle pairs, the others as quads, all wound counter-clockwise seen from +z.
TriContent grid(int cols, int rows, float x0, float dx)
{
    TriContent tri;
    // rows must be at least 2, since y divides by rows - 1.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            tri.vertices.push_back({x0 + dx * float(c), float(r) / float(rows - 1), 0.0f});
    // Row-major vertex index: (c, r) is r * cols + c.
    const auto at = [cols](int c, int r) { return int32_t(r * cols + c); };
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c + 1 < cols; ++c) {
            if (r == 0) {
                // Both triangles split the cell along its diagonal from (c, r) to (c + 1, r + 1).
                tri.triangles.push_back({at(c, r), at(c + 1, r), at(c + 1, r + 1)});
                tri.triangles.push_back({at(c + 1, r + 1), at(c, r + 1), at(c, r)});
            } else {
                tri.quads.push_back({at(c, r), at(c + 1, r), at(c + 1, r + 1), at(c, r + 1)});
            }
        }
    return tri;
}

TriDeltaMorph smile(const std::u16string& name, size_t vertexCount)
{
    // Scale 0.001 turns the stored delta (0, 10v, 50) into (0, 0.01v, 0.05); vertex 3 moves by (0,
    // 0.03, 0.05).
    TriDeltaMorph morph{name, 0.001f, {}};
    for (size_t v = 0; v < vertexCount; ++v)
        morph.deltas.push_back({0, int16_t(10 * v), 50});
    return morph;
}

EgmContent geometryMorphs(const Sizes& sizes, uint32_t vertexCount)
{
    EgmContent egm;
    egm.basisId = kGeometryBasisId;
    egm.vertexCount = vertexCount;
    for (int s = 0; s < 2; ++s)
        for (int j = 0; j < (s == 0 ? sizes.gs : sizes.ga); ++j) {
            EgmMorphRecord morph{0.001f, {}};
            for (uint32_t v = 0; v < vertexCount; ++v) {
                const std::array<float, 3> d = geometryDisplacement(s, j, int(v));
                // Rounds to the nearest thousandth, halves away from zero, to match scale 0.001:
                // 0.0034 stores 3, -0.0036 stores -4.
                morph.deltas.push_back({int16_t(d[0] * 1000.0f + (d[0] < 0 ? -0.5f : 0.5f)),
                                        int16_t(d[1] * 1000.0f + (d[1] < 0 ? -0.5f : 0.5f)),
                                        int16_t(d[2] * 1000.0f + (d[2] < 0 ? -0.5f : 0.5f))});
            }
            (s == 0 ? egm.symmetric : egm.asymmetric).push_back(morph);
        }
    return egm;
}

EgtContent textureMorphs(const Sizes& sizes)
{
    EgtContent egt;
    egt.basisId = kTextureBasisId;
    egt.rows = 4;
    egt.cols = 4;
    for (int s = 0; s < 2; ++s)
        for (int j = 0; j < (s == 0 ? sizes.ts : sizes.ta); ++j) {
            EgtMorphRecord morph;
            morph.scale = 0.5f;
            for (int k = 0; k < 3; ++k)
                for (int i = 0; i < 16; ++i)
                    morph.planes[size_t(k)].push_back(int8_t((i + 3 * j + 5 * k + 7 * s) % 9 - 4));
            (s == 0 ? egt.symmetric : egt.asymmetric).push_back(morph);
        }
    return egt;
}

// A grid file ("QIMFF001") mapping each of the cols x rows cells to the centre of its own part
// of a detail image.
void writeTexelGrid(const std::string& path, int cols, int rows)
{
    LeBytes out;
    out.text("QIMFF001");
    out.i32(cols);
    out.i32(rows);
    // Twelve zero words follow the column and row counts.
    for (int unused = 0; unused < 12; ++unused)
        out.i32(0);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            out.f32((float(c) + 0.5f) / float(cols));
            // v counts from the top: with 8 rows, row 0 maps to 1 - 0.5 / 8 = 0.9375.
            out.f32(1.0f - (float(r) + 0.5f) / float(rows));
        }
    EXPECT_TRUE(writeFileBytes(path, out.take()));
}

void writeTexture(const std::string& path)
{
    QimRgbaImage image(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, {uint8_t(100 + 10 * x), uint8_t(60 + 5 * y), uint8_t(128), uint8_t(255)});
    EXPECT_TRUE(qimSaveBmp(path, image));
}

} // namespace

std::array<float, 3> geometryDisplacement(int s, int j, int v)
{
    // Symmetric morphs move along one axis by an amount growing with the vertex; asymmetric ones
    // move every vertex sideways.
    if (s == 0) {
        std::array<float, 3> d = {0.0f, 0.0f, 0.0f};
        // Axis j % 3, with an amount that cycles every 7 vertices: j = 1, v = 8 moves y by 0.001 *
        // 2 * 2 = 0.004.
        d[size_t(j % 3)] = 0.001f * float((v % 7) + 1) * float(j + 1);
        return d;
    }
    // Asymmetric morph j shifts every vertex in x by 0.002 (j + 1).
    return {0.002f * float(j + 1), 0.0f, 0.0f};
}

std::string writeModelSet(const std::string& folder, const Sizes& sizes)
{
    TriContent head = grid(5, 3, 0.0f, 0.25f);
    head.hasTextureCoordinates = true;
    for (const auto& v : head.vertices)
        head.textureCoordinates.push_back({v[0], v[1]});
    head.deltaMorphs.push_back(smile(u"Smile", head.vertices.size()));
    // JawOpen moves vertex 0 from (0, 0, 0) and vertex 1 from (0.25, 0, 0) straight down by 0.2.
    head.targetMorphs.push_back({u"JawOpen", {0, 1}, {{0.0f, -0.2f, 0.0f}, {0.25f, -0.2f, 0.0f}}});
    EXPECT_TRUE(writeTriFile(folder + "/head.tri", head));
    // Two more than the 15 grid vertices, matching the 17 the head's load reports once its target
    // vertices are counted.
    EXPECT_TRUE(writeEgmFile(folder + "/head.egm", geometryMorphs(sizes, uint32_t(head.vertices.size() + 2))));
    EXPECT_TRUE(writeEgtFile(folder + "/head.egt", textureMorphs(sizes)));
    writeTexture(folder + "/head.bmp");
    writeTexelGrid(folder + "/head.qim", 8, 8);
    EXPECT_TRUE(writeQx3dFile(
        folder + "/head.qx3d",
        {{"SEAMNECKIDX", u"0 1 2"}, {"SHININESS", u"0.3"}, {"FRESNELLOW", u"0.2"}, {"FRESNELHIGH", u"0.9"}}));

    // Two columns at x = 1 and 1.5 by three rows, with no texture coordinates, so no texture can
    // be loaded onto it.
    TriContent ear = grid(2, 3, 1.0f, 0.5f);
    // Lowercase "smile", unlike the head's "Smile".
    ear.deltaMorphs.push_back(smile(u"smile", ear.vertices.size()));
    EXPECT_TRUE(writeTriFile(folder + "/ear.tri", ear));
    EXPECT_TRUE(writeEgmFile(folder + "/ear.egm", geometryMorphs(sizes, uint32_t(ear.vertices.size()))));
    EXPECT_TRUE(writeQx3dFile(folder + "/ear.qx3d", {{"ALPHARENDER", u"1"}, {"RENDER2SIDED", u"1"}}));

    return writeControlFile(folder + "/qd.ctl", sizes);
}

} // namespace testmodel
