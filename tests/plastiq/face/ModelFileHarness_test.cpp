// Every prefix of a valid model file, and files with random bytes changed, must be read without
// a crash or an out-of-range read: a prefix always fails, with an error set.
#include "TestModelSet.h"
#include "common/EgmFile.h"
#include "common/EgtFile.h"
#include "common/LastError.h"
#include "modelfiles/EgmWriter.h"
#include "modelfiles/EgtWriter.h"
#include "plastiq/face/CtlFile.h"
#include "plastiq/face/MvFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <random>

using namespace modelfiles;

namespace {

// The seed is fixed so every run changes the same bytes, and the second test's trace prints it
// with any failure so that a failing round can be run again.
constexpr unsigned kSeed = 20261214; // shown by every failure

using Reader = std::function<bool(const std::string& path)>;

// One format under test: its label, which also forms the file extension, the bytes of one valid
// file, and a reader that takes a path and returns whether the whole read succeeded.
struct Format {
    const char* name;
    Bytes bytes;
    Reader read;
};

// Encodes a three-vertex geometry file with one morph at scale 0.5. The same morph is copied into
// the asymmetric set, so that both sets hold a record for the cuts to pass through.
Bytes sampleEgm()
{
    EgmContent egm;
    egm.vertexCount = 3;
    egm.symmetric = {{0.5f, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}}};
    egm.asymmetric = egm.symmetric;
    return encodeEgm(egm);
}

// Each of the three planes holds rows * cols = 2 * 9 = 18 bytes, the size the reader expects for
// one plane.
Bytes sampleEgt()
{
    EgtContent egt;
    egt.rows = 2;
    egt.cols = 9;
    egt.symmetric = {{1.0f, {std::vector<int8_t>(18, 3), std::vector<int8_t>(18, -3), std::vector<int8_t>(18, 0)}}};
    return encodeEgt(egt);
}

// Gets the MV bytes by saving a face and reading the file back. Blocks 1 and 3 stay empty, so the
// file also carries empty-block sizes.
Bytes sampleMv()
{
    QanSavedFace face;
    face.coeffs.block(0) = qanZeroColumn(4);
    face.coeffs.block(2) = qanZeroColumn(2);
    face.controls.resize(1);
    face.controls[0].direction = face.coeffs;
    face.detailJpeg = {1, 2, 3, 4};
    EXPECT_TRUE(qanSaveMvFile("sample.mv", face));
    std::ifstream in("sample.mv", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Each reader writes into fresh local outputs, so what one read leaves behind can't affect the
// next.
std::vector<Format> formats()
{
    return {
        {"egm", sampleEgm(),
         [](const std::string& path) {
             int32_t id = 0;
             std::vector<QanGeometryMorph> s, a;
             return qanReadEgmFile(path, id, s, a);
         }},
        {"egt", sampleEgt(),
         [](const std::string& path) {
             int32_t id = 0;
             std::vector<QanEgtMorph> s, a;
             return qanReadEgtFile(path, id, s, a);
         }},
        {"ctl", encodeCtl(testmodel::controlContent({3, 1, 3, 0}, true)),
         [](const std::string& path) {
             int32_t g = 0, t = 0, sizes[4] = {};
             QanNamedControlLists lists;
             QanControlsC controls;
             return qanReadCtlFile(path, g, t, sizes, lists, controls);
         }},
        {"mv", sampleMv(),
         [](const std::string& path) {
             QanSavedFace face;
             return qanLoadMvFile(path, face);
         }},
    };
}

TEST(ModelFileHarness, EveryPrefixFailsWithAnError)
{
    for (const Format& format : formats()) {
        const std::string path = std::string("prefix.") + format.name;
        ASSERT_TRUE(writeFileBytes(path, format.bytes));
        lastErrorClear();
        // The intact file must read first; a reader that fails on every input would otherwise pass
        // the prefix checks.
        ASSERT_TRUE(format.read(path)) << format.name;
        // Every cut through the header and the first records, then a sample of the rest.
        for (size_t length = 0; length < format.bytes.size(); length += length < 160 ? 1 : 13) {
            ASSERT_TRUE(
                writeFileBytes(path, Bytes(format.bytes.begin(), format.bytes.begin() + std::ptrdiff_t(length))));
            // Clearing the error before each read means the check below sees only this read's
            // error.
            lastErrorClear();
            EXPECT_FALSE(format.read(path)) << format.name << " cut to " << length;
            std::string detail;
            EXPECT_NE(lastErrorGet(detail), LE_NONE) << format.name << " cut to " << length;
        }
    }
    lastErrorClear();
}

TEST(ModelFileHarness, ChangedBytesNeverCrashTheReaders)
{
    SCOPED_TRACE(::testing::Message() << "random seed " << kSeed);
    std::mt19937 random(kSeed);
    for (const Format& format : formats()) {
        const std::string path = std::string("changed.") + format.name;
        // Each of the 100 rounds starts again from the intact bytes, so changes never pile up
        // across rounds.
        for (int round = 0; round < 100; ++round) {
            Bytes bytes = format.bytes;
            // Mostly the header and the first counts, where a change does the most harm.
            const size_t span = std::min<size_t>(bytes.size(), 96);
            for (int change = 0; change < 3; ++change)
                bytes[random() % span] = uint8_t(random());
            ASSERT_TRUE(writeFileBytes(path, bytes));
            lastErrorClear();
            // The result is not checked, because three changed bytes can still leave a readable
            // file. Only a crash or an out-of-range read fails this test.
            format.read(path);
        }
    }
    lastErrorClear();
}

} // namespace
