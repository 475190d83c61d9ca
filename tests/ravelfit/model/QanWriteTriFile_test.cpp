/*
 * Tests qanWriteTriFile against qanReadTriFile and against the raw bytes. A full mesh round trips
 * with either narrow or wide names, delta morphs are stored as 16-bit values with one float scale
 * per morph, and per-vertex texture coordinates survive. A mesh refused for inconsistent data
 * leaves a file holding only the eight-byte signature and sets LE_ERROR with a message, and an
 * unwritable path sets LE_FILE_NOT_WRITEABLE with the path as detail.
 */
#include "ravelfit/model/QanWriteTriFile.h"

#include "common/LastError.h"
#include "common/TriFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Reads the whole file as raw bytes; the result is empty when the file cannot be opened.
std::vector<unsigned char> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A mesh with every kind of record: 4 model vertices and 2 extra ones of a target morph,
// triangles and a quad with per-facet texture coordinates, labels, a surface point, a delta morph.
QanTriMesh fullMesh(bool wide)
{
    QanTriMesh mesh;
    // Vertices 4 and 5 are the extra ones of the target morph whose baseIndex is 4.
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}};
    mesh.triangles = {{0, 1, 2}, {0, 2, 3}};
    mesh.quads = {{0, 1, 2, 3}};
    mesh.textureCoordinates = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh.triangleTextureIndices = {{0, 1, 2}, {0, 2, 3}};
    // The quad's texture indices run opposite to its vertex order, so a reader that mixed the two
    // lists up would fail the comparison.
    mesh.quadTextureIndices = {{3, 2, 1, 0}};
    // Sets either the narrow or the wide name according to the flag, so every record in one mesh
    // has the same width; the refusal test below breaks exactly this.
    const auto named = [wide](auto& record, const char* name, const wchar_t* wideName) {
        record.wide = wide;
        if (wide)
            record.wideName = wideName;
        else
            record.name = name;
    };
    mesh.labelledVertices.resize(1);
    mesh.labelledVertices[0].vertexIndex = 2;
    named(mesh.labelledVertices[0], "corner", L"corner");
    mesh.surfacePoints.resize(1);
    mesh.surfacePoints[0].facetIndex = 1;
    mesh.surfacePoints[0].position = {0.25f, 0.5f, 0.25f};
    named(mesh.surfacePoints[0], "NOSE_TIP", L"NOSE_TIP");
    mesh.deltaMorphs.resize(1);
    // One delta per model vertex: four, not six.
    mesh.deltaMorphs[0].deltas = {{0.5f, 0, 0}, {0, -0.25f, 0}, {0, 0, 0.125f}, {0, 0, 0}};
    named(mesh.deltaMorphs[0], "raise", L"raise");
    mesh.targetMorphs.resize(1);
    mesh.targetMorphs[0].baseIndex = 4;
    // One index for each extra vertex; removing one triggers the morph-data refusal tested below.
    mesh.targetMorphs[0].vertexIndices = {1, 2};
    named(mesh.targetMorphs[0], "stretch", L"stretch");
    return mesh;
}

TEST(QanWriteTriFile, RoundTripsThroughTheReader)
{
    for (bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "wide names" : "narrow names");
        const QanTriMesh mesh = fullMesh(wide);
        ASSERT_TRUE(qanWriteTriFile("full.tri", mesh));
        QanTriMesh read;
        ASSERT_TRUE(qanReadTriFile("full.tri", read));
        EXPECT_EQ(read.vertices, mesh.vertices);
        EXPECT_EQ(read.triangles, mesh.triangles);
        EXPECT_EQ(read.quads, mesh.quads);
        EXPECT_EQ(read.textureCoordinates, mesh.textureCoordinates);
        EXPECT_EQ(read.triangleTextureIndices, mesh.triangleTextureIndices);
        EXPECT_EQ(read.quadTextureIndices, mesh.quadTextureIndices);
        ASSERT_EQ(read.labelledVertices.size(), 1u);
        EXPECT_EQ(read.labelledVertices[0].vertexIndex, 2);
        EXPECT_EQ(read.labelledVertices[0].name, mesh.labelledVertices[0].name);
        EXPECT_EQ(read.labelledVertices[0].wideName, mesh.labelledVertices[0].wideName);
        ASSERT_EQ(read.surfacePoints.size(), 1u);
        EXPECT_EQ(read.surfacePoints[0].position, mesh.surfacePoints[0].position);
        EXPECT_EQ(read.surfacePoints[0].wide, wide);
        ASSERT_EQ(read.deltaMorphs.size(), 1u);
        // The largest magnitude 0.5 is stored as 32767; the others are multiples of it.
        EXPECT_FLOAT_EQ(read.deltaMorphs[0].deltas[0][0], 0.5f);
        // The tolerance is one quantisation step, 0.5 / 32767.
        EXPECT_NEAR(read.deltaMorphs[0].deltas[1][1], -0.25f, 0.5f / 32767);
        EXPECT_NEAR(read.deltaMorphs[0].deltas[2][2], 0.125f, 0.5f / 32767);
        ASSERT_EQ(read.targetMorphs.size(), 1u);
        EXPECT_EQ(read.targetMorphs[0].baseIndex, 4);
        EXPECT_EQ(read.targetMorphs[0].vertexIndices, mesh.targetMorphs[0].vertexIndices);
    }
}

TEST(QanWriteTriFile, WritesTheLargestDeltaAs32767)
{
    QanTriMesh mesh;
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh.triangles = {{0, 1, 2}};
    mesh.deltaMorphs.resize(2);
    mesh.deltaMorphs[0].name = "d";
    // The largest magnitude is the -0.5, so the scale is 0.5 / 32767 and that value is stored as
    // -32767.
    mesh.deltaMorphs[0].deltas = {{0, 0, 0}, {0, -0.5f, 0}, {0.125f, 0, 0}};
    // A morph that moves nothing: scale 0 and zeros, not the NaNs of dividing by its scale.
    mesh.deltaMorphs[1].name = "z";
    mesh.deltaMorphs[1].deltas.assign(3, {0, 0, 0});
    ASSERT_TRUE(qanWriteTriFile("delta.tri", mesh));

    // Signature 8 + header 56 + vertices 36 + triangle 12, then per morph: name 4 + 2, scale, values.
    const std::vector<unsigned char> bytes = fileBytes("delta.tri");
    // The first morph's scale follows its 6-byte name; the three vertices take 3 x 12 = 36 bytes
    // and the triangle 12.
    std::size_t at = 8 + 56 + 36 + 12 + 6;
    float scale = 0;
    std::memcpy(&scale, &bytes[at], 4);
    EXPECT_EQ(scale, 0.5f * (1.0f / 32767.0f));
    int16_t values[9] = {};
    std::memcpy(values, &bytes[at + 4], sizeof values);
    // Value 4 is vertex 1's y (-0.5); value 6 is vertex 2's x (0.125).
    EXPECT_EQ(values[4], -32767);
    EXPECT_EQ(values[6], 8192); // floor(0.125 x 65534 + 0.5)
    // Skips the first morph's scale and nine values, then the second morph's 6-byte name.
    at += 4 + sizeof values + 6;
    std::memcpy(&scale, &bytes[at], 4);
    EXPECT_EQ(scale, 0.0f);
    std::memcpy(values, &bytes[at + 4], sizeof values);
    for (int16_t v : values)
        EXPECT_EQ(v, 0);
    // The file ends right after the second morph's values.
    EXPECT_EQ(bytes.size(), at + 4 + sizeof values);
}

TEST(QanWriteTriFile, PerVertexCoordinatesCoverTheModelVertices)
{
    QanTriMesh mesh = fullMesh(false);
    // Four coordinates, one per model vertex, and no index lists make the coordinates per vertex,
    // even though the mesh has six vertices.
    mesh.textureCoordinates = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh.triangleTextureIndices.clear();
    mesh.quadTextureIndices.clear();
    ASSERT_TRUE(qanWriteTriFile("pervertex.tri", mesh));
    QanTriMesh read;
    ASSERT_TRUE(qanReadTriFile("pervertex.tri", read));
    EXPECT_EQ(read.textureCoordinates, mesh.textureCoordinates);
    EXPECT_TRUE(read.triangleTextureIndices.empty());
}

struct RefusalCase {
    const char* name;
    void (*spoil)(QanTriMesh&);
    const char* detail;
};

TEST(QanWriteTriFile, RefusedMeshLeavesOnlyTheSignature)
{
    const RefusalCase cases[] = {
        {"mixed name widths",
         [](QanTriMesh& m) {
             // Only this record becomes wide while the others stay narrow.
             m.targetMorphs[0].wide = true;
             m.targetMorphs[0].wideName = L"stretch";
         },
         "TRI data's text strings contains both UNICODE and Non-UNICODE."},
        {"target morphs short of the extra vertices", [](QanTriMesh& m) { m.targetMorphs[0].vertexIndices.pop_back(); },
         "Invalid morph data during TRI file save."},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        QanTriMesh mesh = fullMesh(false);
        c.spoil(mesh);
        lastErrorClear();
        EXPECT_FALSE(qanWriteTriFile("refused.tri", mesh));
        std::string detail;
        EXPECT_EQ(lastErrorGet(detail), LE_ERROR);
        EXPECT_EQ(detail, c.detail);
        const std::vector<unsigned char> bytes = fileBytes("refused.tri");
        // The eight signature bytes are already written when the mesh is refused, and nothing
        // follows them.
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "QXTRI003");
    }
    lastErrorClear();
}

TEST(QanWriteTriFile, UnwritablePathSetsTheLastError)
{
    lastErrorClear();
    // The folder does not exist, so the file cannot be opened for writing.
    EXPECT_FALSE(qanWriteTriFile("no-such-folder/mesh.tri", fullMesh(false)));
    std::string detail;
    EXPECT_EQ(lastErrorGet(detail), LE_FILE_NOT_WRITEABLE);
    EXPECT_EQ(detail, "no-such-folder/mesh.tri");
    lastErrorClear();
}

} // namespace
