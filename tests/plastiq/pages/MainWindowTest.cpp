/*
 * Builds the shared main window for the page tests. SetUp loads the control file, the parts given
 * to the constructor and the default model set, then creates and shows a 1100 x 760 window and
 * pumps messages, so its pages exist before a test body runs.
 */
#include "MainWindowTest.h"

#include "MessagePump.h"
#include "ClickTab.h"

#include <commctrl.h>

void MainWindowTest::SetUp()
{
    const std::string root = PLASTIQ_PROGRAM_FOLDER;
    if (GetFileAttributesA((root + "/csamDefault/main.qx3d").c_str()) == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "the build has not generated the model set in " << root;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    ASSERT_TRUE(main.loadControlFile(root + "/qd.ctl"));
    for (const std::string& part : parts_)
        ASSERT_TRUE(main.addPartFromTri(root + "/csamDefault/" + part)) << part;
    main.setModelSetFile(root + "/csamDefault/main.qx3d");
    main.setLayoutUnit(16);
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    ASSERT_TRUE(main.registerClass(instance) && main.create(instance, nullptr, 0, 0, 1100, 760));
    ShowWindow(main.handle(), SW_SHOWNORMAL);
    pumpMessages();
}

void MainWindowTest::TearDown()
{
    // The window is destroyed only if SetUp got as far as creating it.
    if (main.handle() != nullptr)
        DestroyWindow(main.handle());
}

void MainWindowTest::selectTab(int tab)
{
    clickTab(tabs().tabWindow(), tab);
}
