/*
 * Tests scrambleKey. It gives a key for each file kind in modes 1 and 2, and nothing for other
 * modes. An environment variable named for a kind and mode replaces that one key. It does so only
 * when the value parses as two 8-digit hex chain values and hex-encoded text, separated by colons.
 */
#include "plastiq/util/ScrambleKeys.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class KeyOverride {
public:
    // _putenv_s changes this process's environment, so scrambleKey reads the override on its next
    // call.
    KeyOverride(const char* name, const char* value) : name_(name) { _putenv_s(name, value); }
    // Setting an empty value removes the variable, so the default key returns for later steps.
    ~KeyOverride() { _putenv_s(name_, ""); }
    KeyOverride(const KeyOverride&) = delete;
    KeyOverride& operator=(const KeyOverride&) = delete;

private:
    const char* name_;
};

TEST(ScrambleKeysTest, DefaultsHaveTheirLengthsAndAnEnvironmentValueReplacesThem)
{
    struct Length {
        ScrambledFileKind kind;
        uint8_t mode;
        std::size_t length;
    };
    const Length lengths[] = {
        {ScrambledFileKind::Tri, 1, 50}, {ScrambledFileKind::Tri, 2, 52}, {ScrambledFileKind::Egm, 1, 49},
        {ScrambledFileKind::Egm, 2, 46}, {ScrambledFileKind::Egt, 1, 52}, {ScrambledFileKind::Egt, 2, 51},
    };
    for (const Length& l : lengths)
        EXPECT_EQ(scrambleKey(l.kind, l.mode)->text.size(), l.length);
    EXPECT_FALSE(scrambleKey(ScrambledFileKind::Tri, 0));
    EXPECT_FALSE(scrambleKey(ScrambledFileKind::Tri, 3));

    const ScrambleKey standard = *scrambleKey(ScrambledFileKind::Egt, 2);
    {
        // The text 41420943 is the hex of the bytes A, B, tab, C, and 0000000a is 10.
        KeyOverride override("PLASTIQ_SCRAMBLE_KEY_EGT_2", "0000000a:FFFFFFFF:41420943");
        const ScrambleKey key = *scrambleKey(ScrambledFileKind::Egt, 2);
        EXPECT_EQ(key.text, "AB\tC");
        EXPECT_EQ(key.chainLeft, 10u);
        EXPECT_EQ(key.chainRight, 0xFFFFFFFFu);
        // Only the named kind and mode are replaced; mode 1 of the same kind keeps its default.
        EXPECT_EQ(scrambleKey(ScrambledFileKind::Egt, 1)->text.size(), 52u);
    }
    // Malformed values leave the default in place.
    for (const char* bad : {"0000000a:FFFFFFFF:", "0000000a:FFFFFFFF:414", "0000000a:FFFFFFFF:4100",
                            "0000000a-FFFFFFFF:41", "000000xa:FFFFFFFF:41", "short"}) {
        // Each of these values is rejected: empty text, an odd number of hex digits, a zero byte
        // in the text, a wrong separator, a non-hex digit, and a value too short.
        KeyOverride override("PLASTIQ_SCRAMBLE_KEY_EGT_2", bad);
        const ScrambleKey key = *scrambleKey(ScrambledFileKind::Egt, 2);
        EXPECT_EQ(key.text, standard.text) << bad;
        EXPECT_EQ(key.chainLeft, standard.chainLeft) << bad;
    }
}

} // namespace
