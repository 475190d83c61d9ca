// Figures for the face model at the size of a real model set: loading one part, shape and texture
// synthesis with every coefficient set, a random face, and saving and loading the face.
#include "TestModelSet.h"
#include "modelfiles/EgmWriter.h"
#include "modelfiles/EgtWriter.h"
#include "modelfiles/TriWriter.h"
#include "plastiq/face/CompSam.h"
#include "plastiq/face/FaceLog.h"
#include "plastiq/image/QimBmpFile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace modelfiles;

namespace {

// The grid is 100 x 90 = 9000 vertices; the sizes give 50 + 30 shape morphs and 50 texture morphs.
constexpr int kColumns = 100;
constexpr int kRows = 90;
constexpr testmodel::Sizes kSizes = {50, 30, 50, 0};

void writePart(const std::string& base)
{
    TriContent tri;
    tri.hasTextureCoordinates = true;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            // Positions are divided by the count, but texture coordinates by count − 1, so the
            // last column (c = 99) maps to exactly 1.
            tri.vertices.push_back({float(c) / kColumns, float(r) / kRows, 0.0f});
            tri.textureCoordinates.push_back({float(c) / (kColumns - 1), float(r) / (kRows - 1)});
        }
    // Each grid cell is split into two triangles: 99 × 89 × 2 = 17622 triangles.
    for (int r = 0; r + 1 < kRows; ++r)
        for (int c = 0; c + 1 < kColumns; ++c) {
            // Row-major index; v + kColumns is the vertex one row down.
            const int32_t v = r * kColumns + c;
            tri.triangles.push_back({v, v + 1, v + kColumns + 1});
            tri.triangles.push_back({v + kColumns + 1, v + kColumns, v});
        }
    writeTriFile(base + ".tri", tri);

    EgmContent egm;
    egm.basisId = testmodel::kGeometryBasisId;
    egm.vertexCount = uint32_t(tri.vertices.size());
    for (int j = 0; j < kSizes.gs + kSizes.ga; ++j) {
        // Every vertex of morph j gets the offset {j, 7, -3} at scale 0.0001, so the morphs differ
        // from one another.
        EgmMorphRecord morph{0.0001f, std::vector<std::array<int16_t, 3>>(tri.vertices.size(), {int16_t(j), 7, -3})};
        (j < kSizes.gs ? egm.symmetric : egm.asymmetric).push_back(morph);
    }
    writeEgmFile(base + ".egm", egm);

    EgtContent egt;
    egt.basisId = testmodel::kTextureBasisId;
    egt.rows = egt.cols = 128;
    // Each texture morph has three constant 128 × 128 planes.
    for (int j = 0; j < kSizes.ts; ++j)
        egt.symmetric.push_back({0.1f,
                                 {std::vector<int8_t>(128 * 128, int8_t(j)), std::vector<int8_t>(128 * 128, 3),
                                  std::vector<int8_t>(128 * 128, -2)}});
    writeEgtFile(base + ".egt", egt);
    qimSaveBmp(base + ".bmp", QimRgbaImage(512, 512, 120.0));
}

// steady_clock is monotonic, so wall-clock changes cannot make a figure negative.
double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main()
{
    // An empty sink keeps the output to the printed figures.
    qanSetFaceLogSink([](const std::string&) {});
    writePart("bench");
    const std::string controls = testmodel::writeControlFile("bench.ctl", kSizes);

    auto start = std::chrono::steady_clock::now();
    QanCompSamC model;
    model.loadControls(controls);
    model.addPartFromBase("bench");
    std::printf("load controls and a part of %d vertices, 80 + 50 morphs, 512 x 512 texture: %.1f ms\n",
                model.vertexCount(), millisecondsSince(start));

    QanCoeffSet coeffs = model.coeffs();
    // Every row of all four blocks gets a nonzero value: row 0 gets 0.01 and row 49 gets 0.5.
    for (int b = 0; b < 4; ++b)
        for (uint32_t r = 0; r < coeffs.block(b).rows(); ++r)
            coeffs.block(b)(r, 0) = 0.01f * float(r + 1);
    start = std::chrono::steady_clock::now();
    model.applyChannel(QAN_SHAPE, coeffs);
    std::printf("shape synthesis, every coefficient set: %.1f ms\n", millisecondsSince(start));
    start = std::chrono::steady_clock::now();
    model.applyChannel(QAN_TEXTURE, coeffs);
    std::printf("texture synthesis, every coefficient set: %.1f ms\n", millisecondsSince(start));
    start = std::chrono::steady_clock::now();
    // Repeats the same coefficients, timing a call with nothing changed since the last one;
    // printed to three decimals.
    model.applyChannel(QAN_TEXTURE, coeffs);
    std::printf("texture synthesis, coefficients unchanged: %.3f ms\n", millisecondsSince(start));

    // Two faces in turn, every coefficient set in both, so that each synthesis runs in full; the
    // quickest of the runs is the figure that the machine's other load disturbs least.
    QanCoeffSet other = coeffs;
    // other differs from coeffs only in texture block 0, with negative values, so each alternating
    // run changes the texture.
    for (uint32_t r = 0; r < other.block(QAN_TEXTURE, 0).rows(); ++r)
        other.block(QAN_TEXTURE, 0)(r, 0) = -0.02f * float(r + 1);
    std::vector<double> runs;
    for (int run = 0; run < 40; ++run) {
        start = std::chrono::steady_clock::now();
        model.applyChannel(QAN_TEXTURE, run % 2 == 0 ? other : coeffs);
        runs.push_back(millisecondsSince(start));
    }
    // Sorted, front is the quickest run and index 20 of 40 is the upper median.
    std::sort(runs.begin(), runs.end());
    std::printf("texture synthesis, every coefficient set, two faces in turn: quickest %.2f ms, median %.2f ms of %d\n",
                runs.front(), runs[runs.size() / 2], int(runs.size()));

    // The Generate page's locked age pair: both channels set one after the other (two passes) and
    // at once (one pass, the shape beside the texture), in turn so that both meet the same load.
    std::vector<double> inTurn, atOnce;
    for (int run = 0; run < 40; ++run) {
        // Age alternates between 25 and 55, and the pair call uses age + 5, so no call repeats the
        // value set just before it.
        const float age = run % 2 == 0 ? 25.0f : 55.0f;
        start = std::chrono::steady_clock::now();
        model.setLinearControl(0, QAN_AGE, QAN_TEXTURE, age);
        model.setLinearControl(0, QAN_AGE, QAN_SHAPE, age);
        inTurn.push_back(millisecondsSince(start));
        start = std::chrono::steady_clock::now();
        model.setLinearControlPair(0, QAN_AGE, {age + 5.0f, age + 5.0f});
        atOnce.push_back(millisecondsSince(start));
    }
    std::sort(inTurn.begin(), inTurn.end());
    std::sort(atOnce.begin(), atOnce.end());
    std::printf("age on both channels, one after the other / at once: quickest %.2f / %.2f ms, median %.2f / %.2f "
                "ms of %d\n",
                inTurn.front(), atOnce.front(), inTurn[inTurn.size() / 2], atOnce[atOnce.size() / 2],
                int(inTurn.size()));

    start = std::chrono::steady_clock::now();
    model.randomizeFace(0, false, false, false, false);
    std::printf("random face, both channels applied: %.1f ms\n", millisecondsSince(start));

    start = std::chrono::steady_clock::now();
    // Saving and loading are timed together, through the same file.
    model.saveFace("bench.mv");
    model.loadFace("bench.mv");
    std::printf("save and load the face: %.1f ms\n", millisecondsSince(start));
    return 0;
}
