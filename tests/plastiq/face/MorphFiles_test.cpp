// The geometry- and texture-morph readers: round trips, scrambled files and malformed files.
#include "common/EgmFile.h"
#include "common/EgtFile.h"
#include "common/LastError.h"
#include "plastiq/util/QutBinaryFilePrp.h"
#include "plastiq/util/ScrambleKeys.h"
#include "modelfiles/EgmWriter.h"
#include "modelfiles/EgtWriter.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace modelfiles;

namespace {

// The deltas include the int16 extremes 32767 and -32768, and the morph sets differ in length (two
// and one). The basis id 4711 is what the reader must report.
EgmContent sampleEgm()
{
    EgmContent egm;
    egm.basisId = 4711;
    egm.vertexCount = 3;
    egm.symmetric = {{0.5f, {{1, -2, 3}, {0, 32767, -32768}, {7, 7, 7}}}, {0.25f, {{4, 0, 0}, {0, 4, 0}, {0, 0, 4}}}};
    egm.asymmetric = {{2.0f, {{-1, -1, -1}, {1, 1, 1}, {0, 0, 0}}}};
    return egm;
}

// Morph m gets scale 0.5 + m, which gives 0.5, 1.5 and 2.5. The first two go to the symmetric set
// and the last to the asymmetric one. Byte i of plane k is (i*7 + k*31 + m*13) % 255 - 127; for
// example, i = 1, k = 0, m = 0 gives -120. Each plane holds rows * cols = 20 bytes.
EgtContent sampleEgt()
{
    EgtContent egt;
    egt.basisId = 81;
    egt.rows = 2;
    egt.cols = 10; // rows of 10 bytes: one cipher block and a plain tail in scrambled files
    for (int m = 0; m < 3; ++m) {
        EgtMorphRecord morph;
        morph.scale = 0.5f + float(m);
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 20; ++i)
                morph.planes[k].push_back(int8_t((i * 7 + k * 31 + m * 13) % 255 - 127));
        (m < 2 ? egt.symmetric : egt.asymmetric).push_back(morph);
    }
    return egt;
}

// Each read component must equal the stored int16 delta times the morph's scale, for example -2 *
// 0.5 = -1.0. The check is an exact float equality.
void expectEgmMorphs(const std::vector<EgmMorphRecord>& written, const std::vector<QanGeometryMorph>& read)
{
    ASSERT_EQ(read.size(), written.size());
    for (size_t m = 0; m < written.size(); ++m) {
        ASSERT_EQ(read[m].size(), written[m].deltas.size());
        for (size_t v = 0; v < read[m].size(); ++v)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(read[m][v][k], float(written[m].deltas[v][k]) * written[m].scale) << m << "," << v;
    }
}

// Planes are compared by width = cols and height = rows, then by one memcmp of all rows * cols
// bytes from row 0. That memcmp holds only if the read plane stores its rows back to back.
void expectEgtMorphs(const EgtContent& written, const std::vector<EgtMorphRecord>& records,
                     const std::vector<QanEgtMorph>& read)
{
    ASSERT_EQ(read.size(), records.size());
    for (size_t m = 0; m < read.size(); ++m) {
        EXPECT_EQ(read[m].scale, records[m].scale);
        for (int k = 0; k < 3; ++k) {
            ASSERT_EQ(read[m].planes[k].width(), written.cols);
            ASSERT_EQ(read[m].planes[k].height(), written.rows);
            EXPECT_EQ(
                0, std::memcmp(read[m].planes[k].rowPtr(0), records[m].planes[k].data(), records[m].planes[k].size()));
        }
    }
}

TEST(MorphFiles, EgmRoundTripScalesEveryComponent)
{
    lastErrorClear();
    const EgmContent egm = sampleEgm();
    ASSERT_TRUE(writeEgmFile("round.egm", egm));
    int32_t id = 0;
    // The outputs start with 5 entries each. The size checks then show that the reader replaces
    // the vectors rather than appending to them.
    std::vector<QanGeometryMorph> sym(5), asym(5);
    ASSERT_TRUE(qanReadEgmFile("round.egm", id, sym, asym));
    EXPECT_EQ(id, 4711);
    expectEgmMorphs(egm.symmetric, sym);
    expectEgmMorphs(egm.asymmetric, asym);
    // The geometry file must be recognised by its own signature check and rejected by the
    // texture-morph one.
    EXPECT_TRUE(qanIsEgmFile("round.egm"));
    EXPECT_FALSE(qanIsEgtFile("round.egm"));
}

TEST(MorphFiles, EgtRoundTripKeepsPlanesAndScales)
{
    lastErrorClear();
    const EgtContent egt = sampleEgt();
    ASSERT_TRUE(writeEgtFile("round.egt", egt));
    int32_t id = 0;
    std::vector<QanEgtMorph> sym, asym;
    ASSERT_TRUE(qanReadEgtFile("round.egt", id, sym, asym));
    EXPECT_EQ(id, 81);
    expectEgtMorphs(egt, egt.symmetric, sym);
    expectEgtMorphs(egt, egt.asymmetric, asym);
}

// One geometry morph with no vertices, and a texture-morph file with cols 4 but rows 0. Both must
// load as empty morphs rather than fail.
TEST(MorphFiles, EmptySetsAndZeroSizes)
{
    lastErrorClear();
    EgmContent egm;
    egm.symmetric = {{1.0f, {}}};
    ASSERT_TRUE(writeEgmFile("zero.egm", egm));
    // The id starts at -1, so a reader that never sets it would be noticed.
    int32_t id = -1;
    std::vector<QanGeometryMorph> sym, asym;
    ASSERT_TRUE(qanReadEgmFile("zero.egm", id, sym, asym));
    ASSERT_EQ(sym.size(), 1u);
    EXPECT_TRUE(sym[0].empty());
    EXPECT_TRUE(asym.empty());

    EgtContent egt;
    egt.cols = 4;
    egt.asymmetric = {{1.0f, {}}};
    ASSERT_TRUE(writeEgtFile("zero.egt", egt));
    std::vector<QanEgtMorph> tsym, tasym;
    ASSERT_TRUE(qanReadEgtFile("zero.egt", id, tsym, tasym));
    EXPECT_TRUE(tsym.empty());
    ASSERT_EQ(tasym.size(), 1u);
    // With rows 0, the plane is 4 x 0 and holds no pixels.
    EXPECT_FALSE(tasym[0].planes[0].hasPixels());
}

// Writes the sample EGT through the scrambling file with the reader's own cut into calls.
void writeScrambledEgt(const std::string& path, const EgtContent& egt)
{
    // Only the plain encoding's 56 header bytes after the 8-byte signature are used. They are
    // written raw, while the scale and rows below go through write.
    const Bytes plain = encodeEgt(egt);
    QutBinaryFilePrpC file("QXEGT003");
    qutSelectEgtKey(file, 1);
    ASSERT_TRUE(file.openWrite(path));
    // The header goes out through writeRaw, while the rest goes through write.
    ASSERT_TRUE(file.writeRaw(plain.data() + 8, 1, 56));
    for (const auto* set : {&egt.symmetric, &egt.asymmetric})
        for (const EgtMorphRecord& morph : *set) {
            // Each morph is written as its 4-byte scale, then each of its three planes one row per
            // call of cols bytes. The symmetric set comes first, then the asymmetric set.
            ASSERT_TRUE(file.write(&morph.scale, 4, 1));
            for (const auto& plane : morph.planes)
                for (uint32_t row = 0; row < egt.rows; ++row)
                    ASSERT_TRUE(file.write(plane.data() + row * egt.cols, 1, egt.cols));
        }
    file.close();
}

TEST(MorphFiles, ScrambledFilesReadLikePlainOnes)
{
    lastErrorClear();
    // No read unit of an EGM file reaches a cipher block: the scrambled file differs only in its digit.
    Bytes egmBytes = encodeEgm(sampleEgm());
    // The mode digit sits at offset 5. The bad-mode case below puts '3' there and expects
    // LE_FILE_NOT_READABLE.
    egmBytes[5] = '2';
    ASSERT_TRUE(writeFileBytes("scrambled.egm", egmBytes));
    int32_t id = 0;
    std::vector<QanGeometryMorph> sym, asym;
    ASSERT_TRUE(qanReadEgmFile("scrambled.egm", id, sym, asym));
    expectEgmMorphs(sampleEgm().symmetric, sym);

    const EgtContent egt = sampleEgt();
    writeScrambledEgt("scrambled.egt", egt);
    std::vector<QanEgtMorph> tsym, tasym;
    ASSERT_TRUE(qanReadEgtFile("scrambled.egt", id, tsym, tasym));
    expectEgtMorphs(egt, egt.symmetric, tsym);
    expectEgtMorphs(egt, egt.asymmetric, tasym);
    std::string detail;
    // Reading both scrambled files must leave no error set. The detail is printed if one is.
    EXPECT_EQ(lastErrorGet(detail), LE_NONE) << detail;
}

// Writes value little-endian at offset: byte i gets bits 8i to 8i+7, so 0x7FFFFFFF becomes FF FF
// FF 7F.
Bytes patchedInt(Bytes bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = uint8_t(value >> (8 * i));
    return bytes;
}

// Cuts the bytes to size; the cases below always pass a size smaller than the file.
Bytes truncated(Bytes bytes, size_t size)
{
    bytes.resize(size);
    return bytes;
}

// One malformed file: its label, which also names its path, which reader to use, its bytes, and
// the error code it must produce.
struct MalformedCase {
    const char* label;
    bool egt;
    Bytes bytes;
    LastErrorCode code;
    int32_t idAfter; // the basis id once the header was read; 0 when it never was
};

class MalformedMorphFile : public ::testing::TestWithParam<MalformedCase> {};

// The file must fail with the case's code and with the path as detail. The id must equal idAfter,
// which shows whether the failure came before or after the header was read.
TEST_P(MalformedMorphFile, FailsWithCodeAndPath)
{
    const MalformedCase& c = GetParam();
    const std::string path = std::string(c.label) + (c.egt ? ".egt" : ".egm");
    ASSERT_TRUE(writeFileBytes(path, c.bytes));
    lastErrorClear();
    int32_t id = 0;
    bool ok = true;
    if (c.egt) {
        std::vector<QanEgtMorph> sym, asym;
        ok = qanReadEgtFile(path, id, sym, asym);
    } else {
        std::vector<QanGeometryMorph> sym, asym;
        ok = qanReadEgmFile(path, id, sym, asym);
    }
    EXPECT_FALSE(ok);
    std::string detail;
    EXPECT_EQ(lastErrorGet(detail), c.code);
    EXPECT_EQ(detail, path);
    EXPECT_EQ(id, c.idAfter);
    lastErrorClear();
}

// Both encodings are built once, and every case patches or cuts its own copy.
const Bytes kEgm = encodeEgm(sampleEgm());
const Bytes kEgt = encodeEgt(sampleEgt());

// Patches go to little-endian header integers at offsets 8, 12 and 16. An EGM cut to 40 bytes
// fails before the id is set, so idAfter is 0. Cases that fail later keep 4711 or 81.
// EgtPlaneOverflow sets two fields to 0xFFFFFFFF each, and their product does not fit in 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Files, MalformedMorphFile,
    ::testing::Values(
        MalformedCase{"EgmEndsInsideMorph", false, truncated(kEgm, kEgm.size() - 3), LE_FILE_CORRUPT, 4711},
        MalformedCase{"EgmHeaderCut", false, truncated(kEgm, 40), LE_FILE_CORRUPT, 0},
        MalformedCase{"EgmHugeVertexCount", false, patchedInt(kEgm, 8, 0x7FFFFFFF), LE_FILE_CORRUPT, 4711},
        MalformedCase{"EgmNegativeMorphCount", false, patchedInt(kEgm, 12, 0xFFFFFFFF), LE_FILE_CORRUPT, 4711},
        MalformedCase{"EgmWrongSignature", false, kEgt, LE_FILE_TYPE, 0},
        MalformedCase{"EgmBadModeDigit", false,
                      [] {
                          Bytes b = kEgm;
                          b[5] = '3';
                          return b;
                      }(),
                      LE_FILE_NOT_READABLE, 0},
        MalformedCase{"EgtEndsInsideRow", true, truncated(kEgt, kEgt.size() - 5), LE_FILE_CORRUPT, 81},
        MalformedCase{"EgtPlaneOverflow", true, patchedInt(patchedInt(kEgt, 8, 0xFFFFFFFF), 12, 0xFFFFFFFF),
                      LE_FILE_CORRUPT, 81},
        MalformedCase{"EgtHugeMorphCount", true, patchedInt(kEgt, 16, 0x40000000), LE_FILE_CORRUPT, 81}),
    [](const auto& info) { return std::string(info.param.label); });

// A missing file must report LE_FILE_NOT_READABLE with the path as detail.
TEST(MorphFiles, MissingFileIsNotReadable)
{
    lastErrorClear();
    int32_t id = 0;
    std::vector<QanGeometryMorph> sym, asym;
    EXPECT_FALSE(qanReadEgmFile("absent.egm", id, sym, asym));
    std::string detail;
    EXPECT_EQ(lastErrorGet(detail), LE_FILE_NOT_READABLE);
    EXPECT_EQ(detail, "absent.egm");
    lastErrorClear();
}

} // namespace
