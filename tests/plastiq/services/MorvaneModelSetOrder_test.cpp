/*
 * Checks the pure ordering and naming rules for model sets: which sets move to the front of a
 * list, how a set's name is taken from a mesh path, how detail texture files sort, and how display
 * choices sort and are searched. Each test feeds literal inputs and compares with the exact
 * expected output, so the expected lists spell the rules out case by case.
 */
#include "plastiq/services/MorvaneModelSetOrder.h"

#include <gtest/gtest.h>

using Names = std::vector<std::string>;

TEST(ModelSetOrder, DefaultSetsComeFirstAndTheOthersKeepTheirOrder)
{
    // Names starting with "csamDefault" in any case move to the front in their given order, while
    // "csamDefaul", one letter short, stays behind; the rest keep their order, "zeta" before
    // "alpha".
    EXPECT_EQ(morvaneDefaultSetsFirst({"zeta", "csamDefaultOld", "alpha", "CSAMDEFAULT", "csamDefaul"}),
              (Names{"csamDefaultOld", "CSAMDEFAULT", "zeta", "alpha", "csamDefaul"}));
    EXPECT_EQ(morvaneDefaultSetsFirst({}), Names{});
}

TEST(ModelSetOrder, TheModelSetNameComesFromThePartsFolder)
{
    // The third case shows the sets folder matches ignoring case and with forward slashes taken as
    // backslashes.
    const std::string sets = "C:\\Data\\Morvane\\Plastiq3\\ModelSets\\";
    const struct {
        const char* mesh;
        const char* expected;
    } cases[] = {
        {"C:\\Data\\Morvane\\Plastiq3\\ModelSets\\csamDefault\\skin_hi.tri", "csamDefault"},
        // A set of the model-sets folder is remembered whatever its name.
        {"C:\\Data\\Morvane\\Plastiq3\\ModelSets\\MyFaces\\skin.tri", "MyFaces"},
        {"c:/data/morvane/plastiq3/modelsets/csam/skin.tri", "csam"},
        // Elsewhere only a folder beginning with "csam" and longer than four letters counts.
        {"D:\\faces\\csamKids\\skin.tri", "csamKids"},
        {"D:\\faces\\CSAMkids\\skin.tri", "CSAMkids"},
        {"D:\\faces\\csam\\skin.tri", ""},
        {"D:\\faces\\meshes\\skin.tri", ""},
        {"skin.tri", ""},
        {"\\skin.tri", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(morvaneModelSetNameOfPath(c.mesh, sets), c.expected) << c.mesh;
}

TEST(ModelSetOrder, DetailTexturesSortByBaseNameWithEqualNamesReversed)
{
    EXPECT_EQ(morvaneSortDetailFiles({"b.bmp", "a.bmp", "ab.bmp"}), (Names{"a.bmp", "ab.bmp", "b.bmp"}));
    // "Smooth.bmp" and "Smooth.jpg" share the base name "Smooth", so the later of the two in the
    // input comes first; "None", with no extension, sorts by its whole name.
    EXPECT_EQ(morvaneSortDetailFiles({"Smooth.jpg", "Pores.bmp", "Smooth.bmp", "None"}),
              (Names{"None", "Pores.bmp", "Smooth.bmp", "Smooth.jpg"}));
    EXPECT_EQ(morvaneSortDetailFiles({"B.bmp", "a.bmp"}), (Names{"B.bmp", "a.bmp"})); // bytes: capitals first
}

TEST(ModelSetOrder, ChoicesSortByDisplayNameIgnoringCaseWithTheLaterOfEqualNamesFirst)
{
    const std::vector<MorvaneModelSetChoice> listed = {{L"Young Faces", "csamYoung"},
                                                       {L"default face model", "csamDefault"},
                                                       {L"Old Faces", "csamOld"},
                                                       {L"Young faces", "csamYoung2"},
                                                       {L"Default Face", "csamDefault2"}};
    const std::vector<MorvaneModelSetChoice> sorted = morvaneSortModelSetChoices(listed);
    Names folders;
    for (const auto& choice : sorted)
        folders.push_back(choice.folder);
    // "Young Faces" and "Young faces" are equal ignoring case, so the later, csamYoung2, comes
    // first; "Default Face" is a prefix of "default face model", so csamDefault2 leads.
    EXPECT_EQ(folders, (Names{"csamDefault2", "csamDefault", "csamOld", "csamYoung2", "csamYoung"}));
    // The search ignores case and gives the index in the sorted list; a partial or empty folder
    // name finds nothing and gives -99.
    EXPECT_EQ(morvaneFindModelSetChoice(sorted, "CSAMOLD"), 2);
    EXPECT_EQ(morvaneFindModelSetChoice(sorted, "csamOl"), -99);
    EXPECT_EQ(morvaneFindModelSetChoice(sorted, ""), -99);
}
