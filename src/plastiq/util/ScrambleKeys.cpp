#include "plastiq/util/ScrambleKeys.h"

#include <cstdlib>
#include <string_view>

// Overriding a key: set the environment variable PLASTIQ_SCRAMBLE_KEY_<KIND>_<MODE>
// (KIND one of TRI, EGM, EGT; MODE 1 or 2) to "LLLLLLLL:RRRRRRRR:HEX", the left and right
// chain words in hexadecimal, then the key's bytes in hexadecimal (two digits each, no
// zero byte). A value of any other form is ignored and the default stays; the value is
// never echoed, so a misconfiguration cannot leak a key into logs.

namespace {

struct DefaultKey {
    ScrambledFileKind kind;
    uint8_t mode;
    std::string_view text;
    uint32_t chainLeft;
    uint32_t chainRight;
    const char* overrideVariable;
};

constexpr DefaultKey kDefaultKeys[] = {
    {ScrambledFileKind::Tri, 1, "Mesh of the head:\tcorners, facets\nand the labels.\n", 0x178F3196u, 0x4E00E572u,
     "PLASTIQ_SCRAMBLE_KEY_TRI_1"},
    {ScrambledFileKind::Tri, 2, "Triangles and quads of one model part, set in order.", 0x579783C2u, 0x1280F160u,
     "PLASTIQ_SCRAMBLE_KEY_TRI_2"},
    {ScrambledFileKind::Egm, 1, "Shape morphs:\tsymmetric block\nasymmetric blocks.\n", 0xE1A96F46u, 0x09B9083Eu,
     "PLASTIQ_SCRAMBLE_KEY_EGM_1"},
    {ScrambledFileKind::Egm, 2, "Every vertex moves along its own small arrows.", 0x3D12BB74u, 0x2A3DA60Du,
     "PLASTIQ_SCRAMBLE_KEY_EGM_2"},
    {ScrambledFileKind::Egt, 1, "Texture morphs:\tred, green, blue\n\nsigned byte planes", 0xF58E207Au, 0xE8626C4Bu,
     "PLASTIQ_SCRAMBLE_KEY_EGT_1"},
    {ScrambledFileKind::Egt, 2, "Colour moves over the face, one plane at a time now", 0xAF73BB3Fu, 0x14D6AA1Fu,
     "PLASTIQ_SCRAMBLE_KEY_EGT_2"},
};

// The key lengths are part of the file format's description: keep them.
static_assert(kDefaultKeys[0].text.size() == 50 && kDefaultKeys[1].text.size() == 52);
static_assert(kDefaultKeys[2].text.size() == 49 && kDefaultKeys[3].text.size() == 46);
static_assert(kDefaultKeys[4].text.size() == 52 && kDefaultKeys[5].text.size() == 51);

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::optional<uint32_t> parseWord(std::string_view hex)
{
    if (hex.size() != 8)
        return std::nullopt;
    uint32_t word = 0;
    for (char c : hex) {
        const int digit = hexDigitValue(c);
        if (digit < 0)
            return std::nullopt;
        word = (word << 4) | static_cast<uint32_t>(digit);
    }
    return word;
}

std::optional<std::string> parseKeyText(std::string_view hex)
{
    if (hex.empty() || hex.size() % 2 != 0)
        return std::nullopt;
    std::string text;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = hexDigitValue(hex[i]);
        const int low = hexDigitValue(hex[i + 1]);
        // A zero byte would end the key text early.
        if (high < 0 || low < 0 || (high | low) == 0)
            return std::nullopt;
        text += static_cast<char>(high * 16 + low);
    }
    return text;
}

std::optional<ScrambleKey> parseOverride(std::string_view value)
{
    if (value.size() < 18 || value[8] != ':' || value[17] != ':')
        return std::nullopt;
    const auto left = parseWord(value.substr(0, 8));
    const auto right = parseWord(value.substr(9, 8));
    auto text = parseKeyText(value.substr(18));
    if (!left || !right || !text)
        return std::nullopt;
    return ScrambleKey{std::move(*text), *left, *right};
}

void selectKey(QutBinaryFilePrpC& file, ScrambledFileKind kind, uint8_t mode)
{
    if (const auto key = scrambleKey(kind, mode))
        file.setKey(key->text.c_str(), key->chainLeft, key->chainRight, mode);
}

} // namespace

std::optional<ScrambleKey> scrambleKey(ScrambledFileKind kind, uint8_t mode)
{
    for (const DefaultKey& key : kDefaultKeys) {
        if (key.kind != kind || key.mode != mode)
            continue;
        if (const char* value = std::getenv(key.overrideVariable)) {
            if (auto overridden = parseOverride(value))
                return overridden;
        }
        return ScrambleKey{std::string(key.text), key.chainLeft, key.chainRight};
    }
    return std::nullopt;
}

void qutSelectTriKey(QutBinaryFilePrpC& file, uint8_t mode)
{
    selectKey(file, ScrambledFileKind::Tri, mode);
}

void qutSelectEgmKey(QutBinaryFilePrpC& file, uint8_t mode)
{
    selectKey(file, ScrambledFileKind::Egm, mode);
}

void qutSelectEgtKey(QutBinaryFilePrpC& file, uint8_t mode)
{
    selectKey(file, ScrambledFileKind::Egt, mode);
}
