/*
 * Tests the TRI mesh reader on files built from the model-file writer's units: full round trips of
 * plain and scrambled files with narrow and wide names, a cleared texture flag, a name length
 * whose last stored character is skipped, a table of malformed files with the error each must set,
 * and the type test. Because the file is kept as a list of units until it is written, a case can
 * change the content, a single unit or a header word before joining. expectMeshEquals states how
 * the mesh relates to the content, with target positions appended after the base vertices.
 */
#include "common/TriFile.h"

#include "common/LastError.h"
#include "plastiq/util/ScrambleKeys.h"
#include "modelfiles/TriWriter.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using modelfiles::Bytes;
using modelfiles::TriContent;

// Copies each UTF-16 unit into one wchar_t.
std::wstring wideOf(const std::u16string& text)
{
    return std::wstring(text.begin(), text.end());
}

// Narrows each UTF-16 unit to a char; fullContent gives narrow files plain ASCII names, so this
// comparison matches them.
std::string narrowOf(const std::u16string& text)
{
    return std::string(text.begin(), text.end());
}

// Enciphers every body unit with the TRI key of `mode`, the chain running on from unit
// to unit, and marks the signature: what a scrambling writer stores.
std::vector<Bytes> scrambled(std::vector<Bytes> units, uint8_t mode)
{
    // Dereferenced without a check, so only modes that have a TRI key may be passed.
    const ScrambleKey key = *scrambleKey(ScrambledFileKind::Tri, mode);
    QutBlowfishC cipher;
    cipher.setKey(key.text.c_str());
    // One chain serves all the units, so each unit is enciphered on from the last block of the one
    // before.
    QutCbcChain chain{key.chainLeft, key.chainRight};
    // Unit 0, the header, stays in clear; only its sixth byte takes the mode digit.
    units[0][5] = static_cast<unsigned char>('0' + mode);
    for (std::size_t i = 1; i < units.size(); ++i)
        cipher.encryptCbc(units[i].data(), units[i].size(), chain);
    return units;
}

// Header words are 32-bit little-endian, starting at byte 8 of unit 0; for example, index 5 fills
// bytes 28 to 31.
void setHeaderWord(std::vector<Bytes>& units, int index, uint32_t value)
{
    for (int k = 0; k < 4; ++k)
        units[0][8 + 4 * index + k] = static_cast<unsigned char>(value >> (8 * k));
}

// Five vertices, two triangles, one quad, labels, indexed texture coordinates, two delta
// and two target morphs (three extra vertices).
TriContent fullContent(bool wideNames)
{
    TriContent c;
    c.wideNames = wideNames;
    // The last vertex, with a negative and a very small coordinate, checks that floats come back
    // exactly.
    c.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0.5f}, {-2.25f, 3, 1e-7f}};
    c.triangles = {{0, 1, 2}, {2, 3, 4}};
    c.quads = {{0, 1, 3, 4}};
    // The second label has an empty name, which the name-length test later rewrites.
    c.labelledVertices = {{4, u"Nose tip"}, {0, u""}};
    // Non-ASCII characters appear only in the wide case.
    c.surfacePoints = {{3, {0.25f, 0.5f, 0.25f}, wideNames ? u"Fiducial \u00e9\u4e2d" : u"Fiducial"}};
    c.hasTextureCoordinates = true;
    // Six coordinates for five vertices, used through the index lists below, where index 5 picks
    // the last coordinate.
    c.textureCoordinates = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5f, 0.5f}, {0.25f, 0.75f}};
    c.triangleTextureIndices = {{0, 1, 2}, {2, 3, 5}};
    c.quadTextureIndices = {{0, 1, 4, 5}};
    // One integer delta per base vertex, including the 16-bit limits, each scaled by its morph's
    // scale; the second morph has an empty name.
    c.deltaMorphs = {{u"Blink", 0.5f, {{1, -2, 3}, {0, 0, 0}, {-32768, 32767, 7}, {1, 1, 1}, {2, 2, 2}}},
                     {u"", 1.0f, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {9, 9, 9}}}};
    // Smile moves vertices 1 and 3 and Jaw moves vertex 4; their three targets become the extra
    // vertices.
    c.targetMorphs = {{u"Smile", {1, 3}, {{5, 5, 5}, {6, 6, 6}}}, {u"Jaw", {4}, {{7, 7, 7}}}};
    return c;
}

class TriFileTest : public testing::Test {
protected:
    void SetUp() override { lastErrorClear(); }
    void TearDown() override { lastErrorClear(); }

    // Joins the units into one byte stream and writes it to path.
    static void write(const std::string& path, const std::vector<Bytes>& units)
    {
        ASSERT_TRUE(modelfiles::writeFileBytes(path, modelfiles::joinUnits(units)));
    }

    static std::pair<LastErrorCode, std::string> takeError()
    {
        std::string detail;
        const LastErrorCode code = lastErrorGet(detail);
        lastErrorClear();
        return {code, detail};
    }
};

// A narrow file fills name and leaves wideName empty; a wide file does the reverse.
template <typename Name>
void expectName(const Name& record, const std::u16string& expected, bool wide)
{
    EXPECT_EQ(record.wide, wide);
    EXPECT_EQ(record.name, wide ? "" : narrowOf(expected));
    EXPECT_EQ(record.wideName, wide ? wideOf(expected) : L"");
}

void expectMeshEquals(const QanTriMesh& mesh, const TriContent& c)
{
    // The reader keeps each target morph's positions after the base vertices, in morph order: 5 +
    // 2 + 1 = 8 vertices for fullContent.
    auto vertices = c.vertices;
    for (const auto& morph : c.targetMorphs)
        vertices.insert(vertices.end(), morph.targets.begin(), morph.targets.end());
    EXPECT_EQ(mesh.vertices, vertices);
    EXPECT_EQ(mesh.triangles, c.triangles);
    EXPECT_EQ(mesh.quads, c.quads);
    EXPECT_EQ(mesh.textureCoordinates, c.textureCoordinates);
    EXPECT_EQ(mesh.triangleTextureIndices, c.triangleTextureIndices);
    EXPECT_EQ(mesh.quadTextureIndices, c.quadTextureIndices);
    ASSERT_EQ(mesh.labelledVertices.size(), c.labelledVertices.size());
    for (std::size_t i = 0; i < c.labelledVertices.size(); ++i) {
        EXPECT_EQ(mesh.labelledVertices[i].vertexIndex, c.labelledVertices[i].vertexIndex);
        expectName(mesh.labelledVertices[i], c.labelledVertices[i].name, c.wideNames);
    }
    ASSERT_EQ(mesh.surfacePoints.size(), c.surfacePoints.size());
    for (std::size_t i = 0; i < c.surfacePoints.size(); ++i) {
        EXPECT_EQ(mesh.surfacePoints[i].facetIndex, c.surfacePoints[i].facetIndex);
        EXPECT_EQ(mesh.surfacePoints[i].position, c.surfacePoints[i].position);
        expectName(mesh.surfacePoints[i], c.surfacePoints[i].name, c.wideNames);
    }
    ASSERT_EQ(mesh.deltaMorphs.size(), c.deltaMorphs.size());
    for (std::size_t i = 0; i < c.deltaMorphs.size(); ++i) {
        expectName(mesh.deltaMorphs[i], c.deltaMorphs[i].name, c.wideNames);
        const auto& deltas = c.deltaMorphs[i].deltas;
        ASSERT_EQ(mesh.deltaMorphs[i].deltas.size(), deltas.size());
        // Each delta is the stored integer times the morph's scale, compared exactly; for example,
        // -32768 * 0.5 gives -16384.
        for (std::size_t v = 0; v < deltas.size(); ++v)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(mesh.deltaMorphs[i].deltas[v][k], float(deltas[v][k]) * c.deltaMorphs[i].scale);
    }
    ASSERT_EQ(mesh.targetMorphs.size(), c.targetMorphs.size());
    // Each target morph's baseIndex is where its positions start: 5 for Smile and 7 for Jaw.
    int32_t base = int32_t(c.vertices.size());
    for (std::size_t i = 0; i < c.targetMorphs.size(); ++i) {
        expectName(mesh.targetMorphs[i], c.targetMorphs[i].name, c.wideNames);
        EXPECT_EQ(mesh.targetMorphs[i].baseIndex, base);
        EXPECT_EQ(mesh.targetMorphs[i].vertexIndices, c.targetMorphs[i].vertexIndices);
        base += int32_t(c.targetMorphs[i].vertexIndices.size());
    }
}

TEST_F(TriFileTest, ReadsPlainAndScrambledFilesBackExactly)
{
    TriContent perVertex = fullContent(true);
    // Per-vertex texture coordinates: one per vertex and no index lists.
    perVertex.textureCoordinates.resize(perVertex.vertices.size());
    perVertex.triangleTextureIndices.clear();
    perVertex.quadTextureIndices.clear();
    TriContent bare;
    // A single vertex and nothing else, so every other section is empty.
    bare.vertices = {{1, 2, 3}};
    const TriContent contents[] = {fullContent(false), fullContent(true), perVertex, bare};

    for (const TriContent& content : contents) {
        // Mode 0 writes the units unchanged; modes 1 and 2 scramble them.
        for (uint8_t mode : {0, 1, 2}) {
            const auto plainUnits = modelfiles::encodeTriUnits(content);
            write("mesh.tri", mode == 0 ? plainUnits : scrambled(plainUnits, mode));
            QanTriMesh mesh;
            // On failure the message shows the stored error's detail.
            ASSERT_TRUE(qanReadTriFile("mesh.tri", mesh)) << "mode " << int(mode) << ", " << takeError().second;
            expectMeshEquals(mesh, content);
            // The base vertex count leaves out the appended target positions.
            EXPECT_EQ(mesh.baseVertexCount(), content.vertices.size());
        }
    }
}

TEST_F(TriFileTest, ClearTextureFlagIgnoresTheCoordinateCount)
{
    TriContent content = fullContent(false);
    content.hasTextureCoordinates = false;
    auto units = modelfiles::encodeTriUnits(content);
    // Header word 5, the coordinate count, is set to 6 with the flag clear. The read still
    // succeeds with no coordinates and both delta morphs, so the count is not used.
    setHeaderWord(units, 5, 6);
    write("mesh.tri", units);
    QanTriMesh mesh;
    ASSERT_TRUE(qanReadTriFile("mesh.tri", mesh));
    EXPECT_TRUE(mesh.textureCoordinates.empty());
    EXPECT_TRUE(mesh.triangleTextureIndices.empty());
    EXPECT_EQ(mesh.deltaMorphs.size(), 2u);
}

TEST_F(TriFileTest, NameLengthCountsACharacterThatIsNeverExamined)
{
    // Units 5 and 6 are the first label's length and characters, unit 8 the second label's
    // length (0, nothing follows): stored as length 1 with one character it still reads empty.
    for (const bool wide : {false, true}) {
        for (uint8_t mode : {0, 1}) {
            auto units = modelfiles::encodeTriUnits(fullContent(wide));
            const std::size_t characterSize = wide ? 2 : 1;
            // The last character counted by the first label's length becomes 'Q', yet the name
            // still reads "Nose tip".
            units[6][units[6].size() - characterSize] = 'Q';
            // The second label's length becomes 1, little-endian.
            units[8] = {1, 0, 0, 0};
            // Its one character is inserted as a new unit right after the length.
            units.insert(units.begin() + 9, Bytes(characterSize, 'Z'));
            write("names.tri", mode == 0 ? units : scrambled(units, mode));
            QanTriMesh mesh;
            ASSERT_TRUE(qanReadTriFile("names.tri", mesh)) << takeError().second;
            expectName(mesh.labelledVertices[0], u"Nose tip", wide);
            expectName(mesh.labelledVertices[1], u"", wide);
            // Later fields still line up: the label's vertex and the surface point's facet read as
            // written.
            EXPECT_EQ(mesh.labelledVertices[1].vertexIndex, 0);
            EXPECT_EQ(mesh.surfacePoints.at(0).facetIndex, 3);
        }
    }
}

struct MalformedCase {
    const char* what;
    std::function<void(TriContent&)> changeContent;
    std::function<void(std::vector<Bytes>&)> changeUnits;
    LastErrorCode expected;
};

TEST_F(TriFileTest, MalformedFilesFailWithTheirErrorAndThePath)
{
    // No change, for cases that alter only the content or only the units.
    auto none = [](auto&) {};
    // Removes count bytes from the end, across unit boundaries, and drops each unit that becomes
    // empty.
    auto cutLastBytes = [](std::size_t count) {
        return [count](std::vector<Bytes>& units) {
            std::size_t left = count;
            while (left > 0) {
                Bytes& last = units.back();
                const std::size_t cut = std::min(left, last.size());
                last.resize(last.size() - cut);
                left -= cut;
                if (last.empty())
                    units.pop_back();
            }
        };
    };
    auto header = [](int index, uint32_t value) {
        return [index, value](std::vector<Bytes>& units) { setHeaderWord(units, index, value); };
    };
    // Every case gives corrupt: counts past what the file holds, negative counts and lengths, and
    // indices at or past their limit (V = 5 vertices, T + 2Q = 2 + 2 = 4 facets, X = 6
    // coordinates, K = 3 target vertices). The exceptions are another signature, which gives
    // file-type, and a bad or missing mode digit, which gives not-readable.
    const MalformedCase cases[] = {
        {"last byte missing", none, cutLastBytes(1), LE_FILE_CORRUPT},
        {"only the header", none, [](auto& u) { u.resize(1); }, LE_FILE_CORRUPT},
        {"half the body", none, cutLastBytes(200), LE_FILE_CORRUPT},
        {"vertex count too large", none, header(0, 0x7FFFFFFF), LE_FILE_CORRUPT},
        {"negative triangle count", none, header(1, 0xFFFFFFFF), LE_FILE_CORRUPT},
        {"label count too large", none, header(3, 1000), LE_FILE_CORRUPT},
        {"delta morph count too large", none, header(7, 100000), LE_FILE_CORRUPT},
        {"name longer than the file", none,
         [](auto& u) {
             // The first label's length becomes 0x0FFFFFFF, far past the end of the file.
             u[5] = {0xFF, 0xFF, 0xFF, 0x0F};
         },
         LE_FILE_CORRUPT}, // first label's length
        {"negative name length", none,
         [](auto& u) {
             // Bytes FE FF FF FF read as -2.
             u[5] = {0xFE, 0xFF, 0xFF, 0xFF};
         },
         LE_FILE_CORRUPT},
        {"triangle vertex index = V", [](TriContent& c) { c.triangles[1][2] = 5; }, none, LE_FILE_CORRUPT},
        {"negative quad index", [](TriContent& c) { c.quads[0][0] = -1; }, none, LE_FILE_CORRUPT},
        {"label vertex out of range", [](TriContent& c) { c.labelledVertices[0].vertexIndex = 7; }, none,
         LE_FILE_CORRUPT},
        {"facet index = T + 2Q", [](TriContent& c) { c.surfacePoints[0].facetIndex = 4; }, none, LE_FILE_CORRUPT},
        {"texture index = X", [](TriContent& c) { c.quadTextureIndices[0][3] = 6; }, none, LE_FILE_CORRUPT},
        {"target vertex out of range", [](TriContent& c) { c.targetMorphs[1].vertexIndices[0] = 5; }, none,
         LE_FILE_CORRUPT},
        {"targets add up to more than K", [](TriContent& c) { c.targetMorphs[1].vertexIndices.push_back(0); }, none,
         LE_FILE_CORRUPT},
        {"targets add up to less than K", [](TriContent& c) { c.targetMorphs[0].vertexIndices.pop_back(); }, none,
         LE_FILE_CORRUPT},
        {"other signature", none, [](auto& u) { u[0][4] = 'X'; }, LE_FILE_TYPE},
        {"mode digit 3", none, [](auto& u) { u[0][5] = '3'; }, LE_FILE_NOT_READABLE},
        {"shorter than the mode digit", none,
         [](auto& u) {
             // Two bytes, so the file ends before the mode digit.
             u = {Bytes{'Q', 'X'}};
         },
         LE_FILE_NOT_READABLE},
    };
    for (const MalformedCase& c : cases) {
        TriContent content = fullContent(false);
        c.changeContent(content);
        auto units = modelfiles::encodeTriUnits(content);
        c.changeUnits(units);
        write("bad.tri", units);
        QanTriMesh mesh;
        // A sentinel vertex shows that a failed read leaves the mesh as it was.
        mesh.vertices = {{9, 9, 9}};
        EXPECT_FALSE(qanReadTriFile("bad.tri", mesh)) << c.what;
        // Every failure records the path as its detail.
        EXPECT_EQ(takeError(), std::make_pair(c.expected, std::string("bad.tri"))) << c.what;
        EXPECT_EQ(mesh.vertices.size(), 1u) << c.what << ": a failed read leaves the mesh alone";
    }
    QanTriMesh mesh;
    EXPECT_FALSE(qanReadTriFile("missing.tri", mesh));
    EXPECT_EQ(takeError(), std::make_pair(LE_FILE_NOT_READABLE, std::string("missing.tri")));
}

TEST_F(TriFileTest, TypeTestIgnoresTheModeDigit)
{
    struct Case {
        const char* path;
        Bytes content;
        bool expected;
        LastErrorCode error;
    };
    const Case cases[] = {
        {"plain.tri", {'Q', 'X', 'T', 'R', 'I', '0', '0', '3'}, true, LE_NONE},
        {"scrambled.tri", {'Q', 'X', 'T', 'R', 'I', '2', '0', '3', 0}, true, LE_NONE},
        {"morphs.egm", {'Q', 'X', 'E', 'G', 'M', '0', '0', '2'}, false, LE_NONE},
        {"short.tri", {'Q', 'X', 'T', 'R', 'I', '0', '0'}, false, LE_FILE_CORRUPT},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(modelfiles::writeFileBytes(c.path, c.content));
        EXPECT_EQ(qanIsTriFile(c.path), c.expected) << c.path;
        EXPECT_EQ(takeError(), std::make_pair(c.error, std::string(c.error == LE_NONE ? "" : c.path))) << c.path;
    }
    EXPECT_FALSE(qanIsTriFile("missing.tri"));
    EXPECT_EQ(takeError(), std::make_pair(LE_FILE_NOT_READABLE, std::string("missing.tri")));
}

} // namespace
