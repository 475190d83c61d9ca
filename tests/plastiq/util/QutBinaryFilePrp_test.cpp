/*
 * Tests the scrambled binary file: the signature and raw header stay plain, each write call is
 * encrypted as one CBC unit with the chain running on from the key's chaining value, and reading
 * undoes it. A keyed object must read unscrambled files and refuse the other key set and undefined
 * modes with a not-readable error naming the path. The key selectors put '2' in the signature's
 * mode digit for mode 2 and leave '0' for modes 0, 3 and 255.
 */
#include "plastiq/util/QutBinaryFilePrp.h"

#include "plastiq/util/ScrambleKeys.h"
#include "modelfiles/LeBytes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using modelfiles::Bytes;

// A file that cannot be opened gives an empty result.
Bytes readWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Byte i is seed + 29 * i modulo 256: a seed of 1 gives 1, 30, 59 and so on; each unit uses its
// size as seed, so no two units match.
Bytes pattern(std::size_t size, unsigned seed)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(seed + i * 29);
    return bytes;
}

class QutBinaryFilePrpTest : public testing::Test {
protected:
    // The last error is shared state, cleared on both sides so one test's error cannot show up in
    // another.
    void SetUp() override { lastErrorClear(); }
    void TearDown() override { lastErrorClear(); }
};

// One unit per read call, as a model reader issues them.
const std::size_t kUnitSizes[] = {7, 8, 12, 20};

TEST_F(QutBinaryFilePrpTest, EachCallIsOneChainedCipherUnitAndTheHeaderStaysPlain)
{
    const Bytes header = pattern(8, 1);
    QutBinaryFilePrpC writer("QXTST000");
    // Tri key 1 puts '1' in the signature's sixth character, so the file starts with "QXTST100",
    // as the expected bytes below show.
    qutSelectTriKey(writer, 1);
    ASSERT_TRUE(writer.openWrite("scrambled.bin"));
    ASSERT_TRUE(writer.writeRaw(header.data(), 1, header.size()));
    std::vector<Bytes> units;
    for (std::size_t size : kUnitSizes) {
        units.push_back(pattern(size, static_cast<unsigned>(size)));
        const Bytes before = units.back();
        ASSERT_TRUE(writer.write(units.back().data(), 1, size));
        EXPECT_EQ(units.back(), before) << "the caller's buffer stays plain";
    }
    writer.close();

    // The expected file, built with the cipher directly: the chain starts at the key's
    // chaining value and runs on over the units.
    const ScrambleKey key = *scrambleKey(ScrambledFileKind::Tri, 1);
    QutBlowfishC cipher;
    cipher.setKey(key.text.c_str());
    QutCbcChain chain{key.chainLeft, key.chainRight};
    Bytes expected = {'Q', 'X', 'T', 'S', 'T', '1', '0', '0'};
    expected.insert(expected.end(), header.begin(), header.end());
    // unit is taken by value, so the test's own units stay plain for the reading checks.
    for (Bytes unit : units) {
        cipher.encryptCbc(unit.data(), unit.size(), chain);
        expected.insert(expected.end(), unit.begin(), unit.end());
    }
    const Bytes stored = readWholeFile("scrambled.bin");
    EXPECT_EQ(stored, expected);
    // Writing again with the same object starts the chain afresh.
    ASSERT_TRUE(writer.openWrite("again.bin"));
    ASSERT_TRUE(writer.writeRaw(header.data(), 1, header.size()));
    for (const Bytes& unit : units)
        ASSERT_TRUE(writer.write(unit.data(), 1, unit.size()));
    writer.close();
    EXPECT_EQ(readWholeFile("again.bin"), expected);
    // A unit of 7 bytes is stored plain; one of 12 keeps its last 4 bytes plain.
    EXPECT_TRUE(std::equal(units[0].begin(), units[0].end(), stored.begin() + 16));
    // Offsets: 8 signature and 8 header bytes put the 7-byte unit at 16, the 8-byte one at 23 and
    // the 12-byte one at 31; its last 4 bytes start at 16 + 7 + 8 + 8 = 39.
    EXPECT_TRUE(std::equal(units[2].begin() + 8, units[2].end(), stored.begin() + 16 + 7 + 8 + 8));

    // Reading twice with one object gives the plain units both times.
    QutBinaryFilePrpC reader("QXTST000");
    qutSelectTriKey(reader, 1);
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(reader.openRead("scrambled.bin"));
        Bytes headerBack(8);
        ASSERT_TRUE(reader.readRaw(headerBack.data(), 1, 8));
        EXPECT_EQ(headerBack, header);
        for (const Bytes& unit : units) {
            Bytes back(unit.size());
            ASSERT_TRUE(reader.read(back.data(), 1, back.size()));
            EXPECT_EQ(back, unit) << "pass " << pass << ", unit of " << unit.size();
        }
        // Each pass must consume the file exactly, with nothing left unread.
        EXPECT_TRUE(reader.atEnd());
    }
}

TEST_F(QutBinaryFilePrpTest, KeyedObjectReadsPlainFilesAndRefusesTheOtherKeySet)
{
    QutBinaryFileC plainWriter("QXTST000");
    const Bytes body = pattern(16, 5);
    ASSERT_TRUE(plainWriter.openWrite("plain.bin"));
    ASSERT_TRUE(plainWriter.write(body.data(), 1, body.size()));
    plainWriter.close();

    QutBinaryFilePrpC mode2Writer("QXTST000");
    qutSelectTriKey(mode2Writer, 2);
    ASSERT_TRUE(mode2Writer.openWrite("mode2.bin"));
    ASSERT_TRUE(mode2Writer.write(body.data(), 1, body.size()));
    mode2Writer.close();

    QutBinaryFilePrpC reader("QXTST000");
    qutSelectTriKey(reader, 1);
    ASSERT_TRUE(reader.openRead("plain.bin"));
    // A plain file keeps mode '0' in its signature, and the keyed reader passes its body through
    // unchanged.
    EXPECT_EQ(reader.modeDigit(), '0');
    Bytes back(body.size());
    ASSERT_TRUE(reader.read(back.data(), 1, back.size()));
    EXPECT_EQ(back, body);

    // The other key set's files and undefined modes are refused alike.
    Bytes mode3 = readWholeFile("mode2.bin");
    // Index 5 holds the mode digit of the signature, changed here from '2' to an undefined '3'.
    mode3[5] = '3';
    ASSERT_TRUE(modelfiles::writeFileBytes("mode3.bin", mode3));
    for (const std::string path : {"mode2.bin", "mode3.bin"}) {
        EXPECT_FALSE(reader.openRead(path));
        std::string detail;
        EXPECT_EQ(lastErrorGet(detail), LE_FILE_NOT_READABLE);
        // The error detail carries the path that failed.
        EXPECT_EQ(detail, path);
        lastErrorClear();
    }
}

TEST_F(QutBinaryFilePrpTest, SelectorsKeyOnlyModesOneAndTwo)
{
    for (uint8_t mode : {0, 3, 255}) {
        QutBinaryFilePrpC file("QXEGM002");
        qutSelectEgmKey(file, mode);
        // These modes select no key, so the signature keeps its '0'.
        EXPECT_EQ(file.modeDigit(), '0') << int(mode);
    }
    QutBinaryFilePrpC file("QXEGT003");
    qutSelectEgtKey(file, 2);
    // Mode 2 replaces only the sixth character of the signature.
    EXPECT_EQ(file.signature(), "QXEGT203");
}

} // namespace
