/*
 * Checks the registry layer and the settings built on it against a scratch registry key.
 * RegistryLayer tests call the read and write helpers directly on a key under the scratch path;
 * Settings tests have HKEY_CURRENT_USER redirected to the scratch key, so the settings functions
 * run without touching real settings. Each case stores values through ScratchRegistry, reads them
 * back, and checks both the returned flag and that the outputs keep their starting values when a
 * read fails.
 */
#include "plastiq/services/MorvaneSettings.h"

#include "ScratchRegistry.h"
#include "plastiq/services/MorvaneRegistry.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The key the layer tests write under; reading alone never creates it, as one test checks.
const std::string layerKey = std::string(ScratchRegistry::path) + "\\Layer";

class RegistryLayer : public testing::Test {
protected:
    // With false HKEY_CURRENT_USER is not redirected, so these tests reach the scratch key through
    // the full path in layerKey.
    ScratchRegistry scratch_{false};
};

// HKEY_CURRENT_USER is the scratch key: the settings of the program are read and written there.
class Settings : public testing::Test {
protected:
    ScratchRegistry scratch_{true};
};

} // namespace

TEST_F(RegistryLayer, ReadsADwordOnlyFromAFourByteDwordValue)
{
    const char eightBytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // "binary4" has the size of a DWORD but the type REG_BINARY, so both type and size must match
    // for a read.
    ScratchRegistry::putDword(layerKey, "dword", 0x12345678);
    ScratchRegistry::putText(layerKey, "text", "abc");
    ScratchRegistry::put(layerKey, "binary4", REG_BINARY, eightBytes, 4);
    ScratchRegistry::put(layerKey, "binary8", REG_BINARY, eightBytes, 8);
    const struct {
        const char* name;
        bool read;
    } cases[] = {{"dword", true}, {"text", false}, {"binary4", false}, {"binary8", false}, {"missing", false}};
    for (const auto& c : cases) {
        // Starting at 7 shows a failed read leaves the output as it was.
        DWORD value = 7;
        EXPECT_EQ(morvaneRegReadDword(HKEY_CURRENT_USER, layerKey, c.name, &value), c.read) << c.name;
        EXPECT_EQ(value, c.read ? 0x12345678u : 7u) << c.name;
    }
}

TEST_F(RegistryLayer, ReadsTextUpToItsFirstZeroWithOrWithoutATerminator)
{
    // Stored without a terminator, and with a zero inside: the read stops at the first zero,
    // giving "ab" for "ab\0cd".
    ScratchRegistry::put(layerKey, "unterminated", REG_SZ, "abc", 3);
    ScratchRegistry::put(layerKey, "inner zero", REG_SZ, "ab\0cd", 6);
    ScratchRegistry::put(layerKey, "empty data", REG_SZ, "", 0);
    ScratchRegistry::putDword(layerKey, "dword", 0x00636261); // "abc" in bytes, but not text
    const struct {
        const char* name;
        bool read;
        const char* text;
    } cases[] = {{"unterminated", true, "abc"},
                 {"inner zero", true, "ab"},
                 {"empty data", true, ""},
                 {"dword", false, "kept"},
                 {"missing", false, "kept"}};
    for (const auto& c : cases) {
        // "kept" shows a failed read, of a DWORD or a missing value, leaves the string as it was.
        std::string text = "kept";
        EXPECT_EQ(morvaneRegReadText(HKEY_CURRENT_USER, layerKey, c.name, text), c.read) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
    }
}

TEST_F(RegistryLayer, WritesTextWithItsTerminatorAndReadsLongNames)
{
    // A 300-letter value name checks that long names are written and read whole.
    const std::string longName(300, 'n');
    ASSERT_TRUE(morvaneRegWriteText(HKEY_CURRENT_USER, layerKey, longName.c_str(), "C:\\faces\\a face.mv"));
    std::vector<char> bytes;
    ASSERT_TRUE(morvaneRegReadString(HKEY_CURRENT_USER, layerKey, longName.c_str(), REG_SZ, bytes));
    // The write stores the terminator: the 18 characters of the path come back as 19 bytes ending
    // in zero.
    EXPECT_EQ(bytes.size(), std::strlen("C:\\faces\\a face.mv") + 1);
    EXPECT_EQ(bytes.back(), '\0');
    // Asking for REG_MULTI_SZ on a REG_SZ value fails, and the buffer is left with a single zero
    // byte rather than the earlier text.
    EXPECT_FALSE(morvaneRegReadString(HKEY_CURRENT_USER, layerKey, longName.c_str(), REG_MULTI_SZ, bytes));
    EXPECT_EQ(bytes, std::vector<char>(1, '\0'));
    // "Light", the light's number and the given name are joined: "Azimuth" and 2 give
    // "Light2Azimuth".
    EXPECT_EQ(morvaneLightValueName("Azimuth", 2), "Light2Azimuth");
}

TEST_F(RegistryLayer, ReadingNeverCreatesAKey)
{
    const std::string absent = layerKey + "\\Absent";
    DWORD value = 0;
    std::string text;
    EXPECT_FALSE(morvaneRegReadDword(HKEY_CURRENT_USER, absent, "x", &value));
    EXPECT_FALSE(morvaneRegReadText(HKEY_CURRENT_USER, absent, "x", text));
    EXPECT_TRUE(morvaneRegValueNames(HKEY_CURRENT_USER, absent).empty());
    EXPECT_FALSE(ScratchRegistry::keyExists(absent));
    // Only a write creates the missing key.
    ASSERT_TRUE(morvaneRegWriteDword(HKEY_CURRENT_USER, absent, "x", 5));
    EXPECT_TRUE(ScratchRegistry::keyExists(absent));
}

TEST_F(Settings, AFirstRunReadsEveryDefaultAndCreatesNothing)
{
    // Each output starts at a sentinel; a sum of -20 proves all four window values were left
    // alone.
    int x = -5, y = -5, width = -5, height = -5, split = -5;
    unsigned long colour = 9;
    float gamma = 9;
    bool on = true;
    std::string text = "kept";
    std::vector<std::string> list{"kept"};
    EXPECT_FALSE(morvaneReadWindowPos(&x, &y, &width, &height));
    EXPECT_EQ(x + y + width + height, -20);
    EXPECT_FALSE(morvaneReadSplitterV(&split));
    EXPECT_FALSE(morvaneReadSplitterH(&split));
    EXPECT_FALSE(morvaneReadDisplayBg(&colour));
    EXPECT_FALSE(morvaneReadTextureGamma(&gamma));
    EXPECT_FALSE(morvaneReadLightEnable(0, &on));
    EXPECT_FALSE(morvaneReadPreserveFacialHair(&on));
    EXPECT_FALSE(morvaneReadLastModelSet(text));
    EXPECT_FALSE(morvaneReadVisibleParts(list));
    EXPECT_FALSE(morvaneReadRecentFiles(list));
    // Split keeps -5 and colour and gamma keep 9, and on stays true: no failed read wrote its
    // output.
    EXPECT_EQ(split + colour + gamma, -5 + 9 + 9);
    EXPECT_TRUE(on);
    // No read, not even the first of a run, creates the program's own key.
    EXPECT_FALSE(ScratchRegistry::keyExists("SOFTWARE\\Orrintal"));
}

TEST_F(Settings, ValuesOfTheWrongTypeOrOutOfRangeReadAsAbsent)
{
    const std::string settings = morvane_keys::settings;
    struct Case {
        const char* stored; // text, or null for the DWORD
        DWORD dword;
        bool read;
        float gamma;
    };
    // Accepted gammas shown lie from 1.5 to 2.5; zero, 2.6, text with trailing letters, empty
    // text, nan, inf and a DWORD are all rejected.
    const Case gammas[] = {{"2.000000", 0, true, 2.0f}, {"1.5", 0, true, 1.5f},    {"2.500000", 0, true, 2.5f},
                           {"0", 0, false, 0},          {"0.000000", 0, false, 0}, {"abc", 0, false, 0},
                           {"2.0abc", 0, false, 0},     {"", 0, false, 0},         {"nan", 0, false, 0},
                           {"inf", 0, false, 0},        {"2.6", 0, false, 0},      {nullptr, 2, false, 0}};
    for (const Case& c : gammas) {
        if (c.stored != nullptr)
            ScratchRegistry::putText(settings, "TextureGamma", c.stored);
        else
            ScratchRegistry::putDword(settings, "TextureGamma", c.dword);
        float gamma = -1;
        EXPECT_EQ(morvaneReadTextureGamma(&gamma), c.read) << (c.stored ? c.stored : "DWORD");
        // A rejected value leaves gamma at its -1 sentinel.
        EXPECT_EQ(gamma, c.read ? c.gamma : -1.0f) << (c.stored ? c.stored : "DWORD");
    }

    // The background must be a DWORD within 24 bits: 0x00FF8040 reads, 0x01000000, with a bit
    // above the colour bytes, does not, and neither does any text.
    const Case backgrounds[] = {
        {nullptr, 0x00FF8040, true, 0}, {nullptr, 0x01000000, false, 0}, {"abcd", 0, false, 0}, {"12", 0, false, 0}};
    for (const Case& c : backgrounds) {
        if (c.stored != nullptr)
            ScratchRegistry::putText(settings, "DisplayBG", c.stored);
        else
            ScratchRegistry::putDword(settings, "DisplayBG", c.dword);
        unsigned long colour = 0;
        EXPECT_EQ(morvaneReadDisplayBg(&colour), c.read) << (c.stored ? c.stored : "DWORD");
        EXPECT_EQ(colour, c.read ? c.dword : 0u);
    }
}

TEST_F(Settings, FlagsAreOnOnlyWhenTheirTextStartsWithOne)
{
    const std::string lighting = morvane_keys::lighting;
    const struct {
        const char* text;
        bool read;
        bool on;
    } cases[] = {{"1", true, true}, {"10", true, true}, {"0", true, false}, {"yes", true, false}, {"", false, false}};
    for (const auto& c : cases) {
        ScratchRegistry::putText(lighting, "Light1Enable", c.text);
        bool on = false;
        EXPECT_EQ(morvaneReadLightEnable(1, &on), c.read) << c.text;
        EXPECT_EQ(on, c.on) << c.text;
    }
    bool on = true;
    // Only Light1Enable was stored, so light 3 reads as absent.
    EXPECT_FALSE(morvaneReadLightEnable(3, &on));
    morvaneWriteUseSidePhotoDetail(true);
    EXPECT_TRUE(morvaneReadUseSidePhotoDetail(&on));
    EXPECT_TRUE(on);
}

TEST_F(Settings, EveryValueReadsBackWhatWasWritten)
{
    // A negative x and a splitter of -1 show signed values survive the round trip.
    morvaneWriteWindowPos(-8, 20, 960, 720);
    morvaneWriteSplitterV(431);
    morvaneWriteSplitterH(-1);
    morvaneWriteDisplayBg(RGB(10, 20, 30));
    morvaneWriteTextureGamma(1.75f);
    morvaneWriteLastModelSet("MyFaces");
    morvaneWriteVisibleParts({"skin_hi", "eyeL_hi", "eye R"});
    morvaneWriteSavePath("C:\\faces\\");
    morvaneWriteLightAzimuth(2, -37.5f);
    int x = 0, y = 0, width = 0, height = 0, v = 0, h = 0;
    ASSERT_TRUE(morvaneReadWindowPos(&x, &y, &width, &height));
    EXPECT_EQ(std::vector<int>({x, y, width, height}), std::vector<int>({-8, 20, 960, 720}));
    ASSERT_TRUE(morvaneReadSplitterV(&v) && morvaneReadSplitterH(&h));
    EXPECT_EQ(v, 431);
    EXPECT_EQ(h, -1);
    unsigned long colour = 0;
    ASSERT_TRUE(morvaneReadDisplayBg(&colour));
    EXPECT_EQ(colour, RGB(10, 20, 30));
    float gamma = 0, azimuth = 0;
    ASSERT_TRUE(morvaneReadTextureGamma(&gamma) && morvaneReadLightAzimuth(2, &azimuth));
    EXPECT_EQ(gamma, 1.75f);
    EXPECT_EQ(azimuth, -37.5f);
    std::string text;
    ASSERT_TRUE(morvaneReadLastModelSet(text));
    EXPECT_EQ(text, "MyFaces");
    ASSERT_TRUE(morvaneReadSavePath(text));
    EXPECT_EQ(text, "C:\\faces\\");
    std::vector<std::string> parts;
    ASSERT_TRUE(morvaneReadVisibleParts(parts));
    EXPECT_EQ(parts, (std::vector<std::string>{"skin_hi", "eyeL_hi", "eye R"}));
    // An empty list is stored and reads back as present but empty, unlike a first run where the
    // read fails.
    morvaneWriteVisibleParts({});
    ASSERT_TRUE(morvaneReadVisibleParts(parts));
    EXPECT_TRUE(parts.empty());
}

TEST_F(Settings, TheWindowPositionReadsEachValueOnItsOwn)
{
    // Y is a DWORD and width is text: the read reports failure yet still fills y, since each value
    // is read on its own.
    ScratchRegistry::putDword(morvane_keys::settings, "WinPosY", 33);
    ScratchRegistry::putText(morvane_keys::settings, "WinWidth", "wide");
    int x = 1, y = 2, width = 3, height = 4;
    EXPECT_FALSE(morvaneReadWindowPos(&x, &y, &width, &height));
    EXPECT_EQ(std::vector<int>({x, y, width, height}), std::vector<int>({1, 33, 3, 4}));
}

TEST_F(Settings, RecentFilesAreReadInEnumerationOrderAndRewrittenWhole)
{
    // Eleven values: Wine enumerates them sorted by name.
    for (int i = 1; i <= 11; ++i)
        ScratchRegistry::putText(morvane_keys::recentFiles, ("file" + std::to_string(i)).c_str(),
                                 "face" + std::to_string(i) + ".mv");
    std::vector<std::string> files;
    ASSERT_TRUE(morvaneReadRecentFiles(files));
    ASSERT_EQ(files.size(), 11u);
    EXPECT_EQ(files[0], "face1.mv");
    // "file10" sorts before "file2" by name, so face10.mv is second.
    EXPECT_EQ(files[1], "face10.mv");

    morvaneWriteRecentFiles({"b.mv", "a.mv"});
    ASSERT_TRUE(morvaneReadRecentFiles(files));
    EXPECT_EQ(files, (std::vector<std::string>{"b.mv", "a.mv"}));
    std::string text;
    // Rewriting the whole list removes the old values: file3 no longer exists.
    EXPECT_FALSE(morvaneRegReadText(HKEY_CURRENT_USER, morvane_keys::recentFiles, "file3", text));

    // A value whose name does not fit the name buffer ends the list there.
    ScratchRegistry::putText(morvane_keys::recentFiles, "file2_with_a_long_name", "long.mv");
    // "zz" sorts after the long name, so it is not reached either and the list stays two files.
    ScratchRegistry::putText(morvane_keys::recentFiles, "zz", "after.mv");
    ASSERT_TRUE(morvaneReadRecentFiles(files));
    EXPECT_EQ(files, (std::vector<std::string>{"b.mv", "a.mv"}));
}
