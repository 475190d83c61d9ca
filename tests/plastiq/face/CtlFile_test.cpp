/*
 * Tests the control-file reader against three kinds of input: a well-formed narrow file, a file
 * with wide names, and a table of damaged byte streams. Every read goes through readCtl. The last
 * error is cleared before each read, so the code and detail checked afterwards come from that read
 * alone.
 */
#include "plastiq/face/CtlFile.h"

#include "TestModelSet.h"
#include "common/LastError.h"

#include <gtest/gtest.h>

using namespace modelfiles;

namespace {

// Holds every output of qanReadCtlFile so that a test can keep the whole result const. ok stays
// false unless the read reports success.
struct ReadResult {
    bool ok = false;
    int32_t geometryId = 0;
    int32_t textureId = 0;
    int32_t sizes[4] = {};
    QanNamedControlLists lists;
    QanControlsC controls;
};

ReadResult readCtl(const std::string& path)
{
    ReadResult r;
    // All five outputs are filled through references; the returned bool is the only success
    // signal.
    r.ok = qanReadCtlFile(path, r.geometryId, r.textureId, r.sizes, r.lists, r.controls);
    return r;
}

TEST(CtlFile, ReadsHeaderNamesAndStatistics)
{
    lastErrorClear();
    const ReadResult r = readCtl(testmodel::writeControlFile("narrow.ctl", {}));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.geometryId, 1001);
    EXPECT_EQ(r.textureId, 2002);
    // Compared as vectors so that a mismatch prints all four counts at once.
    EXPECT_EQ((std::vector<int32_t>(r.sizes, r.sizes + 4)), (std::vector<int32_t>{6, 3, 5, 2}));
    ASSERT_EQ(r.lists[2].size(), 2u);
    EXPECT_EQ(r.lists[2][1].name, "Tan2");
    EXPECT_TRUE(r.lists[2][1].wideName.empty());
    // Each named control carries a one-row direction; in this file it has five columns, matching
    // the third count in sizes.
    EXPECT_EQ(r.lists[2][1].direction.rows(), 1u);
    EXPECT_EQ(r.lists[2][1].direction.cols(), 5u);
    EXPECT_EQ(r.lists[2][1].direction(0, 4), 1.5f);
    EXPECT_TRUE(r.controls.loaded());
    EXPECT_FALSE(r.controls.hasGenderDistributions());
    // The narrow file passes the type test; the wide file at the end of the next test does not,
    // even though it reads.
    EXPECT_TRUE(qanIsCtlFile("narrow.ctl"));
}

TEST(CtlFile, WideNamesLoadAndTheFailedFirstAttemptIsForgotten)
{
    lastErrorClear();
    const ReadResult r = readCtl(testmodel::writeControlFile("wide.ctl", {}, true, true));
    ASSERT_TRUE(r.ok);
    // With wide names the narrow name stays empty and the flag is set, which is the reverse of the
    // narrow case above.
    EXPECT_EQ(r.lists[0][0].wideName, L"Jaw\u00e9");
    EXPECT_TRUE(r.lists[0][0].name.empty());
    EXPECT_TRUE(r.lists[0][0].wideNameFlag);
    EXPECT_TRUE(r.controls.hasGenderDistributions());
    std::string detail;
    // The error is still LE_NONE after a successful read, so no failure met along the way is left
    // behind.
    EXPECT_EQ(lastErrorGet(detail), LE_NONE);
    EXPECT_FALSE(qanIsCtlFile("wide.ctl"));
}

Bytes controlBytes(bool genders = false)
{
    // Encoded in memory rather than written, so that single fields can be patched or the tail cut
    // before the bytes reach a file.
    return encodeCtl(testmodel::controlContent({}, false, genders));
}

// Writes value little-endian at offset. For example, -1 becomes FF FF FF FF and 0x7FFFFFFF becomes
// FF FF FF 7F.
Bytes patched(Bytes bytes, size_t offset, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + size_t(i)] = uint8_t(uint32_t(value) >> (8 * i));
    return bytes;
}

Bytes cut(Bytes bytes, size_t size)
{
    bytes.resize(size);
    return bytes;
}

TEST(CtlFile, MalformedFilesFailAsCorruptWithThePath)
{
    // 8 + 24 = 32 bytes in. The size cases patch offset 16, and firstNameLength lies 4 + 24 bytes
    // further on, at 60.
    const size_t firstListCount = 8 + 24;
    const size_t firstNameLength = firstListCount + 4 + 6 * 4;
    // Built with the genders flag, so cutting its last 4 bytes leaves a per-gender block begun but
    // not whole.
    const Bytes whole = controlBytes(true);
    const struct {
        const char* name;
        Bytes bytes;
        LastErrorCode code;
    } cases[] = {
        {"negsize.ctl", patched(controlBytes(), 8 + 8, -1), LE_FILE_CORRUPT},
        {"hugesize.ctl", patched(controlBytes(), 8 + 8, 0x7FFFFFFF), LE_FILE_CORRUPT},
        {"hugecount.ctl", patched(controlBytes(), firstListCount, 0x10000000), LE_FILE_CORRUPT},
        {"negcount.ctl", patched(controlBytes(), firstListCount, -5), LE_FILE_CORRUPT},
        {"hugename.ctl", patched(controlBytes(), firstNameLength, 0x7FFFFFF0), LE_FILE_CORRUPT},
        {"cutheader.ctl", cut(controlBytes(), 20), LE_FILE_CORRUPT},
        {"cutstats.ctl", cut(controlBytes(), controlBytes().size() - 1), LE_FILE_CORRUPT},
        // A begun per-gender block must be whole.
        {"cutgender.ctl", cut(whole, whole.size() - 4), LE_FILE_CORRUPT},
        {"notctl.ctl", Bytes{'Q', 'X', 'C', 'T', 'L', '0', '0', '3', 0, 0, 0, 0}, LE_FILE_TYPE},
    };
    // Each case is written, the error is cleared, and the file is read. Every read must fail,
    // leave the controls unloaded, and report the case's code with its path as detail.
    for (const auto& c : cases) {
        ASSERT_TRUE(writeFileBytes(c.name, c.bytes));
        lastErrorClear();
        const ReadResult r = readCtl(c.name);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_FALSE(r.controls.loaded()) << c.name;
        std::string detail;
        EXPECT_EQ(lastErrorGet(detail), c.code) << c.name;
        EXPECT_EQ(detail, c.name);
    }
    // Cleared so that the last case's error does not reach later tests.
    lastErrorClear();
}

} // namespace
