/*
 * Tests the about, license and custom-model-set information dialogs, and the link rule they share.
 * Each dialog test registers a script with a DialogDriver before calling doModal, because the
 * driver's timer acts inside the modal loop. The script finds the rich-text control by its class
 * name, reads its text, fakes link clicks as EN_LINK notifications, saves a picture and presses
 * the closing button. LinkRecorder replaces the program's link opener with one that only records
 * addresses, so no link is really opened, and the recorded addresses are checked after doModal
 * returns.
 */
#include "plastiq/shell/MorvaneAboutDlg.h"

#include "DialogDriver.h"
#include "ScreenPictures.h"
#include "plastiq/shell/MorvaneCustomModelSetDlg.h"
#include "plastiq/shell/MorvaneDialogIds.h"
#include "plastiq/shell/MorvaneLicenseDlg.h"
#include "plastiq/services/MorvaneRichText.h"

#include <gtest/gtest.h>
#include <richedit.h>

#include <cstdio>

namespace {

// Finds the rich-text control a dialog made in place of its edit box.
HWND richTextOf(HWND dialog)
{
    HWND found = nullptr;
    // The callback returns FALSE to stop at the first child whose class is a wide or narrow Rich
    // Edit 2.0 class. If no child matches, found stays null, and each caller's ASSERT_NE stops the
    // script.
    EnumChildWindows(
        dialog,
        [](HWND child, LPARAM out) {
            // GetClassNameW truncates a longer class name to this buffer; such a name simply fails
            // to match.
            wchar_t name[32] = {};
            GetClassNameW(child, name, 32);
            if (_wcsicmp(name, L"RichEdit20W") == 0 || _wcsicmp(name, L"RichEdit20A") == 0) {
                *reinterpret_cast<HWND*>(out) = child;
                return FALSE;
            }
            return TRUE;
        },
        LPARAM(&found));
    return found;
}

// Where the control holds `text`, in its own character positions (a line break counts once).
CHARRANGE rangeOf(HWND richText, const wchar_t* text)
{
    FINDTEXTEXW find{};
    // The range {0, -1} searches the whole text, and FR_DOWN searches forward, so the first
    // occurrence is found; callers only pass text the control shows.
    find.chrg = {0, -1};
    find.lpstrText = text;
    SendMessageW(richText, EM_FINDTEXTEXW, FR_DOWN, LPARAM(&find));
    return find.chrgText;
}

// Clicks the text at `range` as the rich-text control reports a link click to its dialog.
void clickLink(HWND dialog, HWND richText, CHARRANGE range)
{
    ENLINK link{};
    link.nmhdr.hwndFrom = richText;
    link.nmhdr.idFrom = UINT_PTR(GetDlgCtrlID(richText));
    link.nmhdr.code = EN_LINK;
    // The range tells the dialog which text was clicked, so the dialog has to find the address
    // inside that text itself.
    link.msg = WM_LBUTTONDOWN;
    link.chrg = range;
    // The notification is sent, not posted, so the dialog has handled the click before the script
    // reads the recorder.
    SendMessageW(dialog, WM_NOTIFY, link.nmhdr.idFrom, LPARAM(&link));
}

// Collects the addresses the program would open while the recorder lives, and clears the opener on
// destruction. It is declared before the driver and the dialog, so it is in place for the whole
// modal run.
class LinkRecorder {
public:
    LinkRecorder()
    {
        morvaneSetLinkOpener([this](HWND, const std::wstring& address) { opened.push_back(address); });
    }
    ~LinkRecorder() { morvaneSetLinkOpener(nullptr); }
    std::vector<std::wstring> opened;
};

// Only http and https (in any letter case) and mailto pass. File URLs, bare paths, commands, other
// schemes, a malformed http address and the empty string are all refused.
TEST(MorvaneRichText, OnlyWebAndMailAddressesAreOpened)
{
    const std::pair<const wchar_t*, bool> cases[] = {{L"http://www.morvane.example", true},
                                                     {L"HTTPS://secure.example/a?b=c", true},
                                                     {L"mailto:help@morvane.example", true},
                                                     {L"file:///C:/windows/system32/calc.exe", false},
                                                     {L"C:\\windows\\notepad.exe", false},
                                                     {L"cmd.exe /c del *", false},
                                                     {L"ftp://files.example", false},
                                                     {L"http:/missing-slash", false},
                                                     {L"", false},
                                                     {L"javascript:alert(1)", false}};
    for (const auto& [address, openable] : cases)
        EXPECT_EQ(morvaneIsOpenableLink(address), openable) << std::wstring(address).size();
}

TEST(MorvaneAboutDlg, SizesItselfToTheTextAndOpensItsLink)
{
    LinkRecorder links;
    DialogDriver driver;
    const std::string text =
        "Morvane Plastiq 3.5\r\nA much longer second line of the notice text\r\nhttp://www.morvane.example";
    RECT client{}, textPlace{}, okPlace{};
    std::wstring shown;
    // Every measurement is taken inside the script, because the dialog's windows are gone once
    // doModal returns.
    driver.onDialog(L"About Morvane Plastiq 3.5", [&](HWND dialog) {
        HWND richText = richTextOf(dialog);
        ASSERT_NE(richText, nullptr);
        // The plain edit box stays hidden once the rich-text control takes its place.
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, MORVANE_MESSAGE_TEXT)));
        shown = windowText(richText);
        GetClientRect(dialog, &client);
        GetWindowRect(richText, &textPlace);
        GetWindowRect(GetDlgItem(dialog, IDOK), &okPlace);
        // A null source window makes MapWindowPoints convert both corners from screen to dialog
        // client coordinates, the same coordinates GetClientRect uses.
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&textPlace), 2);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&okPlace), 2);
        clickLink(dialog, richText, rangeOf(richText, L"http://www.morvane.example"));
        // Clicking text that holds no address must open nothing, so the recorder ends with the
        // single web address.
        clickLink(dialog, richText, rangeOf(richText, L"Morvane")); // no address
        saveWindowPicture(dialog, "about_box.bmp");
        clickButton(dialog, IDOK);
    });
    MorvaneAboutModalDlgC about("About Morvane Plastiq 3.5", text);
    EXPECT_EQ(about.doModal(GetModuleHandleW(nullptr), nullptr), 0);

    EXPECT_NE(shown.find(L"much longer second line"), std::wstring::npos);
    EXPECT_EQ(links.opened, (std::vector<std::wstring>{L"http://www.morvane.example"}));
    // The text sits 10 pixels in; the box is 20 pixels wider than the text, and OK is centred under it.
    const int textWidth = textPlace.right - textPlace.left - 6;
    EXPECT_EQ(textPlace.left, 10);
    EXPECT_EQ(textPlace.top, 10);
    // For example, a text width of 300 pixels expects a client width of 320, with 2 pixels allowed
    // either way.
    EXPECT_NEAR(client.right, textWidth + 20, 2);
    EXPECT_NEAR((okPlace.left + okPlace.right) / 2, 10 + textWidth / 2, 2);
    EXPECT_GT(okPlace.top, textPlace.bottom - 6);
    // A width above 150 pixels shows the box has grown with its text.
    EXPECT_GT(textWidth, 150);
}

TEST(MorvaneLicenseDlg, ShowsTheFileWithUnixLineEndsOrTheMissingFileText)
{
    {
        // The file is written in binary mode so no newline translation changes the mixed line
        // ends. The expected text turns each lone \n into \r\n and keeps the existing \r\n
        // unchanged.
        std::FILE* file = std::fopen("unix.txt", "wb");
        std::fputs("first line\nsecond line\r\nthird line\n", file);
        std::fclose(file);
    }
    EXPECT_EQ(morvaneLicenseText("unix.txt"), "first line\r\nsecond line\r\nthird line\r\n");
    const std::string missing = morvaneLicenseText("no-such-license.txt");
    // rfind at position 0 returns 0 only when the text begins with this prefix.
    EXPECT_EQ(missing.rfind("The License.txt file is missing.  Please visit:\r\n\r\n", 0), 0u);
    EXPECT_NE(missing.find("\r\n\r\nto view Morvane Plastiq's license agreement."), std::string::npos);

    DialogDriver driver;
    std::wstring shown;
    driver.onDialog(L"License", [&](HWND dialog) {
        HWND richText = richTextOf(dialog);
        ASSERT_NE(richText, nullptr);
        shown = windowText(richText);
        saveWindowPicture(dialog, "license.bmp");
        clickButton(dialog, MORVANE_LICENSE_CLOSE);
    });
    // The dialog gets no file name here, so the test only requires that it shows some text: either
    // the license file or the missing-file text.
    MorvaneLicenseModalDlgC license;
    EXPECT_EQ(license.doModal(GetModuleHandleW(nullptr), nullptr), 0);
    EXPECT_FALSE(shown.empty());
}

TEST(MorvaneCustomModelSetDlg, ShowsTheInformationWithItsLink)
{
    LinkRecorder links;
    DialogDriver driver;
    driver.onDialog(L"Custom Model Set Information", [&](HWND dialog) {
        HWND richText = richTextOf(dialog);
        ASSERT_NE(richText, nullptr);
        const std::wstring shown = windowText(richText);
        EXPECT_EQ(shown.rfind(L"The Morvane Retailor lets you use your own head mesh", 0), 0u);
        const size_t at = shown.find(L"https://");
        ASSERT_NE(at, std::wstring::npos);
        clickLink(dialog, richText, rangeOf(richText, shown.substr(at).c_str()));
        saveWindowPicture(dialog, "custom_model_set.bmp");
        clickButton(dialog, IDOK);
    });
    MorvaneCustomModelSetModalDlgC information;
    EXPECT_EQ(information.doModal(GetModuleHandleW(nullptr), nullptr), 0);
    ASSERT_EQ(links.opened.size(), 1u);
    EXPECT_EQ(links.opened[0].rfind(L"https://", 0), 0u);
}

} // namespace
