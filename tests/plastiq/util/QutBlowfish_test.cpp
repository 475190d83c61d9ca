#include "plastiq/util/QutBlowfish.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The published Blowfish (round function and key schedule), used only to prove the
// generated initial tables against the published test vectors.
class PublishedBlowfish {
public:
    explicit PublishedBlowfish(const std::vector<unsigned char>& key)
    {
        state_ = blowfishInitialTables();
        std::size_t next = 0;
        for (uint32_t& word : state_.p) {
            uint32_t w = 0;
            for (int k = 0; k < 4; ++k) {
                w = (w << 8) | key[next];
                next = (next + 1) % key.size();
            }
            word ^= w;
        }
        uint32_t left = 0;
        uint32_t right = 0;
        for (int i = 0; i < 18; i += 2) {
            encrypt(left, right);
            state_.p[i] = left;
            state_.p[i + 1] = right;
        }
        for (auto& box : state_.s) {
            for (int i = 0; i < 256; i += 2) {
                encrypt(left, right);
                box[i] = left;
                box[i + 1] = right;
            }
        }
    }

    void encrypt(uint32_t& left, uint32_t& right) const
    {
        for (int i = 0; i < 16; ++i) {
            left ^= state_.p[i];
            right ^= f(left);
            std::swap(left, right);
        }
        std::swap(left, right);
        right ^= state_.p[16];
        left ^= state_.p[17];
    }

private:
    uint32_t f(uint32_t x) const
    {
        const auto& s = state_.s;
        return ((s[0][x >> 24] + s[1][(x >> 16) & 255]) ^ s[2][(x >> 8) & 255]) + s[3][x & 255];
    }

    BlowfishTables state_;
};

std::vector<unsigned char> bytesOf(uint64_t value)
{
    std::vector<unsigned char> bytes(8);
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<unsigned char>(value >> (56 - 8 * i));
    return bytes;
}

TEST(QutBlowfishTest, GeneratedTablesPassThePublishedTestVectors)
{
    const BlowfishTables& tables = blowfishInitialTables();
    EXPECT_EQ(tables.p[0], 0x243F6A88u);
    EXPECT_EQ(tables.p[17], 0x8979FB1Bu);
    EXPECT_EQ(tables.s[0][0], 0xD1310BA6u);
    EXPECT_EQ(tables.s[3][255], 0x3AC372E6u);

    struct Vector {
        uint64_t key;
        uint64_t plain;
        uint64_t cipher;
    };
    const Vector vectors[] = {
        {0x0000000000000000ull, 0x0000000000000000ull, 0x4EF997456198DD78ull},
        {0xFFFFFFFFFFFFFFFFull, 0xFFFFFFFFFFFFFFFFull, 0x51866FD5B85ECB8Aull},
        {0x3000000000000000ull, 0x1000000000000001ull, 0x7D856F9A613063F2ull},
        {0x1111111111111111ull, 0x1111111111111111ull, 0x2466DD878B963C9Dull},
        {0x0123456789ABCDEFull, 0x1111111111111111ull, 0x61F9C3802281B096ull},
        {0xFEDCBA9876543210ull, 0x0123456789ABCDEFull, 0x0ACEAB0FC6A0A28Dull},
    };
    for (const Vector& v : vectors) {
        const PublishedBlowfish cipher(bytesOf(v.key));
        uint32_t left = static_cast<uint32_t>(v.plain >> 32);
        uint32_t right = static_cast<uint32_t>(v.plain);
        cipher.encrypt(left, right);
        EXPECT_EQ((static_cast<uint64_t>(left) << 32) | right, v.cipher) << std::hex << "key " << v.key;
    }
}

uint64_t encryptWith(const std::string& key, uint64_t block)
{
    QutBlowfishC cipher;
    cipher.setKey(key.c_str());
    uint32_t left = static_cast<uint32_t>(block >> 32);
    uint32_t right = static_cast<uint32_t>(block);
    cipher.encryptBlock(left, right);
    return (static_cast<uint64_t>(left) << 32) | right;
}

TEST(QutBlowfishTest, OwnVariantKnownAnswerAndRoundTrip)
{
    // Pins the variant, so that files scrambled today stay readable; the values were checked
    // against a separate script implementation of the same round and key mixing.
    EXPECT_EQ(encryptWith("Morvane", 0x0123456789ABCDEFull), 0x1E83FACA555CBDB7ull);
    // 73 characters: the second pass over P continues at the 73rd character.
    std::string alphabetKey;
    for (int i = 0; i < 73; ++i)
        alphabetKey += static_cast<char>('A' + i % 26);
    EXPECT_EQ(encryptWith(alphabetKey, 0x0123456789ABCDEFull), 0x9B67F178C7A21A6Aull);
    // The published function gives another block for the same input.
    EXPECT_NE(encryptWith(std::string(8, '\0').c_str(), 0), 0x4EF997456198DD78ull);

    for (const std::string& key :
         {std::string("k"), std::string("Mesh of the head:\tcorners\n"), std::string(100, 'z')}) {
        QutBlowfishC cipher;
        cipher.setKey(key.c_str());
        for (uint64_t block : {0ull, 0xFFFFFFFFFFFFFFFFull, 0x0123456789ABCDEFull}) {
            uint32_t left = static_cast<uint32_t>(block >> 32);
            uint32_t right = static_cast<uint32_t>(block);
            cipher.encryptBlock(left, right);
            EXPECT_NE((static_cast<uint64_t>(left) << 32) | right, block);
            cipher.decryptBlock(left, right);
            EXPECT_EQ((static_cast<uint64_t>(left) << 32) | right, block) << key;
        }
    }
}

TEST(QutBlowfishTest, KeyMixingTakesThreeBytesOfFourAndRepeatsUntilTheKeyRunsOut)
{
    struct KeyPair {
        std::string a;
        std::string b;
        bool same;
    };
    // A key of 144 characters, or one of 73 identical ones, is mixed in twice (two passes
    // over the 18 words), which cancels whatever it mixed: both equal an all-'w' key of 144.
    const KeyPair pairs[] = {
        {"Abcd", "Zbcd", true}, // the first byte of a group has no effect
        {"Abcd", "Abce", false},
        {std::string(73, 'a'), std::string(144, 'w'), true},
        {std::string(72, 'a'), std::string(144, 'w'), false}, // 72 characters: one pass only
        {std::string(72, 'a'), std::string(72, 'a') + "b", false},
    };
    for (const KeyPair& pair : pairs) {
        const uint64_t block = 0x0011223344556677ull;
        EXPECT_EQ(encryptWith(pair.a, block) == encryptWith(pair.b, block), pair.same)
            << pair.a.size() << " vs " << pair.b.size() << " characters";
    }
}

TEST(QutBlowfishTest, CbcWorksOnWholeBlocksAndCarriesTheChain)
{
    QutBlowfishC cipher;
    cipher.setKey("chain");
    const QutCbcChain start{0x01020304u, 0xA0B0C0D0u};
    std::vector<unsigned char> plain(20);
    for (std::size_t i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<unsigned char>(i * 37 + 1);

    // Under 8 bytes: untouched, chain unchanged.
    std::vector<unsigned char> shortBuffer(plain.begin(), plain.begin() + 7);
    QutCbcChain chain = start;
    cipher.encryptCbc(shortBuffer.data(), shortBuffer.size(), chain);
    EXPECT_EQ(shortBuffer, std::vector<unsigned char>(plain.begin(), plain.begin() + 7));
    EXPECT_EQ(chain.left, start.left);
    EXPECT_EQ(chain.right, start.right);

    // 20 bytes at once equal 8 + 12 bytes in two calls; the last 4 stay plain.
    std::vector<unsigned char> whole = plain;
    chain = start;
    cipher.encryptCbc(whole.data(), whole.size(), chain);
    std::vector<unsigned char> pieces = plain;
    QutCbcChain pieceChain = start;
    cipher.encryptCbc(pieces.data(), 8, pieceChain);
    cipher.encryptCbc(pieces.data() + 8, 12, pieceChain);
    EXPECT_EQ(whole, pieces);
    EXPECT_EQ(std::vector<unsigned char>(whole.begin() + 16, whole.end()),
              std::vector<unsigned char>(plain.begin() + 16, plain.end()));
    EXPECT_NE(std::memcmp(whole.data(), plain.data(), 16), 0);

    // The first block is E(X xor chain), stored big-endian.
    uint32_t left = ((plain[0] << 24) | (plain[1] << 16) | (plain[2] << 8) | plain[3]) ^ start.left;
    uint32_t right = ((plain[4] << 24) | (plain[5] << 16) | (plain[6] << 8) | plain[7]) ^ start.right;
    cipher.encryptBlock(left, right);
    EXPECT_EQ(whole[0], left >> 24);
    EXPECT_EQ(whole[7], right & 255);

    chain = start;
    cipher.decryptCbc(whole.data(), whole.size(), chain);
    EXPECT_EQ(whole, plain);
}

} // namespace
