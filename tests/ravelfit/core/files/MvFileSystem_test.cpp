/*
 * Exercises the UTF-8 path file-system helpers on real files and folders in the working directory.
 * It covers readability checks, making, listing and deleting folder trees, and errors that carry
 * the Windows message and path. It also covers the current-directory push, the executable path,
 * loading and comparing files, tree deletion across a folder link, and the all-users data folder.
 * Files are written in binary mode through MvOfstream, and existence is checked with the raw Win32
 * wide call rather than the helpers under test. Several tests leave their files behind in the
 * working directory.
 */
#include "ravelfit/core/files/MvFileSystem.h"

#include "ravelfit/core/files/MvFileStream.h"
#include "ravelfit/core/text/MvText.h"

#include "ravelfit/core/CheckIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <windows.h>

namespace {

// ASSERT_TRUE in a void helper returns only from this helper, so a failed open marks the test
// failed but the caller carries on.
void writeFile(const std::string& path, const std::string& content)
{
    MvOfstream out;
    ASSERT_TRUE(out.open(path, std::ios::binary, false)) << path;
    out << content;
}

bool exists(const std::string& path)
{
    // A folder counts as existing here too, since only the attributes lookup is checked.
    return GetFileAttributesW(mvUtf8ToWide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

TEST(MvFileSystem, ReadableTest)
{
    writeFile("empty.txt", "");
    CreateDirectoryA("folder", nullptr);
    EXPECT_TRUE(mvFileReadable("empty.txt"));
    EXPECT_FALSE(mvFileReadable("missing.txt"));
    // The folder exists but is not a readable file.
    EXPECT_FALSE(mvFileReadable("folder"));
}

TEST(MvFileSystem, CreateListAndDeleteAFolderTree)
{
    // The root name ends in bytes above ASCII, so each helper must carry the path through the
    // wide-character conversion.
    const std::string root = "tree\xd0\x96";
    EXPECT_TRUE(mvCreateDirectory(root));
    // Creating a folder that already exists returns false rather than throwing.
    EXPECT_FALSE(mvCreateDirectory(root));
    EXPECT_TRUE(mvIsDirectory(root));
    mvCreateDirectory(root + "/sub");
    writeFile("tree\xd0\x96/a.txt", "a");
    writeFile("tree\xd0\x96/sub/b.txt", "b");
    // A read-only file deep in the tree must not stop the tree delete.
    SetFileAttributesW(mvUtf8ToWide(root + "/sub/b.txt").c_str(), FILE_ATTRIBUTE_READONLY);

    std::vector<std::string> files, folders;
    mvDirectoryContents(root, files, folders);
    // Listing is one level deep and splits files from folders; b.txt inside sub is not reported,
    // nor are the dot entries.
    EXPECT_EQ(files, std::vector<std::string>{"a.txt"});
    EXPECT_EQ(folders, std::vector<std::string>{"sub"});

    mvDeleteDirectoryTree(root);
    EXPECT_FALSE(exists(root));
    // A folder that no longer exists empties both lists, replacing the earlier results, instead of
    // throwing.
    mvDirectoryContents(root, files, folders);
    EXPECT_TRUE(files.empty() && folders.empty());
}

TEST(MvFileSystem, WindowsFailuresCarryMessageAndPath)
{
    try {
        mvDeleteFile("missing.bin");
        ADD_FAILURE();
    } catch (const MvException& e) {
        // The system error wording varies, so only the action, path and fixed lead-in are
        // compared.
        const std::string prefix = "Unable to delete file : missing.bin\nWindows has reported an error : ";
        EXPECT_EQ(e.text().compare(0, prefix.size(), prefix), 0) << e.text();
    }
    EXPECT_THROW(mvRemoveDirectory("missing folder"), MvException);
    // Missing parents are not created; the call throws.
    EXPECT_THROW(mvCreateDirectory("missing folder/child"), MvException);
}

TEST(MvFileSystem, CurrentDirectoryPushAndExecutablePath)
{
    const std::string start = mvCurrentDirectory();
    std::string saved;
    // The previous directory goes into the empty `saved`, and the current directory becomes the
    // named child.
    mvPushDirectory("pushed", saved);
    EXPECT_EQ(saved, start);
    EXPECT_EQ(mvCurrentDirectory(), start + "\\pushed");
    // A push while `saved` still holds a directory is refused with pushDirectorySaved, so the
    // first saved path still restores below.
    expectInternalError([&] { mvPushDirectory("again", saved); }, mvid::pushDirectorySaved);
    EXPECT_TRUE(mvSetCurrentDirectory(saved));
    EXPECT_EQ(mvCurrentDirectory(), start);

    const std::string exe = mvExecutablePath();
    EXPECT_NE(exe.find("ravelfit_core_tests"), std::string::npos) << exe;
    // The directory form is the path cut just after its last slash or backslash, keeping that
    // separator.
    EXPECT_EQ(mvExecutableDir(), exe.substr(0, exe.find_last_of("\\/") + 1));
}

TEST(MvFileSystem, LoadAndCompareFiles)
{
    // The explicit length 6 keeps the embedded zero byte, which the literal alone would end at; CR
    // LF is included too.
    writeFile("one.bin", std::string("a\r\nb\0c", 6));
    writeFile("two.bin", std::string("a\r\nb\0c", 6));
    writeFile("three.bin", "a\nb");
    // Loading is byte for byte: no line-end translation, and the zero byte survives.
    EXPECT_EQ(mvLoadTextFile("one.bin"), std::string("a\r\nb\0c", 6));
    EXPECT_TRUE(mvFilesEqual("one.bin", "two.bin"));
    EXPECT_FALSE(mvFilesEqual("one.bin", "three.bin"));
    // A missing file raises loadTextFileOpen with the path as detail.
    expectInternalError([] { mvLoadTextFile("none.bin"); }, mvid::loadTextFileOpen, "none.bin");
}

TEST(MvFileSystem, DeletingATreeLeavesTheTargetsOfItsLinks)
{
    mvCreateDirectory("outside");
    writeFile("outside/keep.txt", "k");
    mvCreateDirectory("linked");
    const std::wstring target = mvUtf8ToWide(mvCurrentDirectory() + "\\outside");
    // Making folder links can need rights the process lacks; the half-built folder is then removed
    // before skipping.
    if (!CreateSymbolicLinkW(L"linked\\link", target.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY)) {
        mvDeleteDirectoryTree("linked");
        GTEST_SKIP() << "folder links cannot be made here";
    }
    mvDeleteDirectoryTree("linked");
    EXPECT_FALSE(exists("linked"));
    // The link was removed without its target folder being emptied.
    EXPECT_TRUE(exists("outside/keep.txt"));
}

TEST(MvFileSystem, AllUsersDataFolders)
{
    const std::string folder = mvAppDataDir("RavelfitTests", "Sub");
    // The result is the all-users folder, then each name with a trailing backslash, and the folder
    // exists afterwards.
    EXPECT_EQ(folder, mvAllUsersDataDir() + "RavelfitTests\\Sub\\");
    EXPECT_TRUE(mvIsDirectory(folder));
    mvDeleteDirectoryTree(mvAllUsersDataDir() + "RavelfitTests");
}
