/*
 * Checks where a named model set keeps its files and which parts it loads by default. The path
 * test touches no disk; the parts test builds a real set folder inside the model-sets folder with
 * empty files, rewrites its keyword file case by case, and removes the folder before and after.
 */
#include "plastiq/services/MorvaneModelSet.h"

#include "modelfiles/Qx3dWriter.h"
#include "plastiq/services/MorvaneFolders.h"
#include "plastiq/util/QutFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

using Names = std::vector<std::string>;

TEST(ModelSet, EveryPathLiesInTheSetsFolderUnderTheSetsName)
{
    const MorvaneModelSet set("csamKids");
    EXPECT_EQ(set.name(), "csamKids");
    // Every path is the model-sets folder, the name and one backslash, so the keyword file and
    // part bases all follow from folder().
    EXPECT_EQ(set.folder(), morvaneModelSetsFolder() + "csamKids\\");
    EXPECT_EQ(set.keywordFile(), set.folder() + "main.qx3d");
    EXPECT_EQ(set.partBase("skin_hi"), set.folder() + "skin_hi");
    EXPECT_EQ(MorvaneModelSet("csamKids\\").folder(), set.folder()) << "a name with a separator gets no second one";
    EXPECT_FALSE(qutIsDirectory(set.folder())) << "naming a set makes no folder";
}

// A set folder of this test, with empty part files, removed at the end.
class ModelSetPartsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Removing first clears anything an earlier failed run left, so the listing sees only the
        // four files made here.
        std::filesystem::remove_all(set_.folder());
        ASSERT_TRUE(qutMakeDirectories(set_.folder()));
        for (const char* file : {"skin.tri", "ear.tri", "skin.egm", "notes.txt"})
            std::fclose(std::fopen((set_.folder() + file).c_str(), "wb"));
    }
    void TearDown() override { std::filesystem::remove_all(set_.folder()); }

    // Sorting the copy keeps the checks independent of the order in which parts are listed.
    static Names sorted(Names names)
    {
        std::sort(names.begin(), names.end());
        return names;
    }

    const MorvaneModelSet set_{"modelSetPartsTest"};
};

TEST_F(ModelSetPartsTest, DefaultPartsAreTheKeywordFilesListElseEveryMesh)
{
    // With no keyword file, only the .tri files count as parts: skin.egm and notes.txt are not
    // listed.
    EXPECT_EQ(sorted(set_.defaultParts()), (Names{"ear", "skin"})) << "no keyword file";

    // A quoted name keeps its space and stays one part.
    const struct {
        const char16_t* defaultLoad;
        Names expected;
    } cases[] = {
        {u"skin", {"skin"}},
        {u"ear \"left eye\"", {"ear", "left eye"}},
        // An empty list shows every mesh, as no list does.
        {u"", {"ear", "skin"}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(modelfiles::writeQx3dFile(set_.keywordFile(), {{"DEFAULTLOAD", c.defaultLoad}}));
        EXPECT_EQ(sorted(set_.defaultParts()), c.expected);
    }
}

} // namespace
