// The slider lists of the real program after each command that makes the pages show the face's
// values again. Every row in view must show on the screen as a fresh paint of the list draws it,
// with the slider's name, the thumb at the face's value and the value whole in its box. The face's
// values are read from the face the program saves right after, with the program folder's controls.

#include "PlastiqProcess.h"
#include "ProgramWindows.h"
#include "ScreenPictures.h"

#include "plastiq/face/CompSam.h"
#include "plastiq/face/MvFile.h"
#include "plastiq/image/QimBmpFile.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <shlobj.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int undoCommand = 40013;
constexpr int redoCommand = 40027;
constexpr int openCommand = 40025;
constexpr int saveCommand = 40012;
constexpr int newCommand = 40011;
constexpr int changeSetCommand = 40014;
constexpr int changePartsCommand = 40015;
constexpr int secondRecentCommand = 1011;

constexpr int tabGenerate = 0, tabShape = 3, tabColour = 4;
constexpr int symmetricTab = 0, asymmetricTab = 1;
constexpr int firstRowId = 1450;
constexpr int generateId = 1200;
constexpr int setAllToZeroId = 1400, mirrorId = 1401;
constexpr int setChoiceId = 1006;

std::string exampleFace(const char* name)
{
    return PlastiqProcess::programFolder() + "Examples\\" + name;
}

std::string classOf(HWND window)
{
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

RECT screenRect(HWND window)
{
    RECT box;
    GetWindowRect(window, &box);
    return box;
}

// One slider row of a list: its three controls.
struct SliderRow {
    HWND label = nullptr;
    HWND trackbar = nullptr;
    HWND edit = nullptr;
};

// The rows whose three controls lie whole inside the list's client area, by row index.
std::map<int, SliderRow> rowsInView(HWND list)
{
    std::map<int, SliderRow> rows;
    std::vector<HWND> labels;
    for (HWND child = GetWindow(list, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        const std::string name = classOf(child);
        const int row = GetDlgCtrlID(child) - firstRowId;
        if (_stricmp(name.c_str(), "static") == 0)
            labels.push_back(child);
        else if (_stricmp(name.c_str(), TRACKBAR_CLASSA) == 0)
            rows[row].trackbar = child;
        else if (_stricmp(name.c_str(), "edit") == 0)
            rows[row].edit = child;
    }
    // A row's label lies right above its trackbar.
    for (HWND label : labels)
        for (auto& [row, controls] : rows)
            if (controls.trackbar != nullptr && screenRect(label).bottom == screenRect(controls.trackbar).top)
                controls.label = label;

    RECT client;
    GetClientRect(list, &client);
    MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&client), 2);
    std::map<int, SliderRow> inView;
    for (const auto& [row, controls] : rows) {
        if (controls.label == nullptr || controls.trackbar == nullptr || controls.edit == nullptr)
            continue;
        const RECT top = screenRect(controls.label), bottom = screenRect(controls.trackbar);
        if (top.top >= client.top && bottom.bottom <= client.bottom)
            inView[row] = controls;
    }
    return inView;
}

// Visits the pixels of a window's screen rectangle `box` in pictures of the screen area `whole`.
void forEachPixel(const RECT& whole, const RECT& box, const std::function<void(int x, int y)>& visit)
{
    for (int y = std::max(box.top, whole.top); y < std::min(box.bottom, whole.bottom); ++y)
        for (int x = std::max(box.left, whole.left); x < std::min(box.right, whole.right); ++x)
            visit(x - whole.left, y - whole.top);
}

// Text, ticks and edges: the pixels a control draws darker than the page's grey.
int inkedPixels(const QimRgbaImage& picture, const RECT& whole, const RECT& box)
{
    int inked = 0;
    forEachPixel(whole, box, [&](int x, int y) {
        const QimRgba8 p = picture.pixel(x, y);
        inked += p.r + p.g + p.b < 600 ? 1 : 0;
    });
    return inked;
}

int differentPixels(const QimRgbaImage& a, const QimRgbaImage& b, const RECT& whole, const RECT& box)
{
    int different = 0;
    forEachPixel(whole, box, [&](int x, int y) {
        const QimRgba8 p = a.pixel(x, y), q = b.pixel(x, y);
        different += p.r != q.r || p.g != q.g || p.b != q.b ? 1 : 0;
    });
    return different;
}

int thumbPosition(float value)
{
    const double position = std::floor(double(value) * 100.0 + 0.5);
    return int(std::max(-1000.0, std::min(1000.0, position)));
}

class PlastiqSliderListsTest : public testing::Test {
protected:
    void SetUp() override
    {
        PlastiqProcess::forgetEverything();
        ASSERT_TRUE(values_.loadControls(PlastiqProcess::programFolder() + "qd.ctl"));
        plastiq_ = std::make_unique<PlastiqProcess>("");
        window_ = plastiq_->waitForMainWindow();
        ASSERT_NE(window_, nullptr);
        tabHost_ = findChildOfClass(window_, "MorvaneTabMainWinClass");
        ASSERT_NE(tabHost_, nullptr);
    }

    void TearDown() override
    {
        // A change after the last save makes the program ask first.
        if (window_ != nullptr) {
            EXPECT_EQ(plastiq_->closeWithoutSaving(window_), 0);
        }
    }

    HWND page() const { return shownPage(tabHost_); }
    void selectTab(int tab) { ::selectTab(tabHost_, tab); }

    // The Shape or Colour page on one of its sub-tabs.
    void selectPage(int tab, int subTab)
    {
        ASSERT_NO_FATAL_FAILURE(selectTab(tab));
        selectSubTab(tabHost_, subTab);
    }

    HWND shownList() const { return shownSliderList(tabHost_); }

    void openFace(const std::string& path)
    {
        ASSERT_TRUE(plastiq_->commandWithFile(window_, openCommand, path));
        ASSERT_TRUE(waitForTitleContaining(window_, std::wstring(path.begin(), path.end())));
    }

    // One click on the first row's track, away from its thumb: the slider moves by a page.
    void clickFirstTrack()
    {
        const std::map<int, SliderRow> rows = rowsInView(shownList());
        ASSERT_FALSE(rows.empty());
        HWND trackbar = rows.begin()->second.trackbar;
        const LRESULT before = SendMessageW(trackbar, TBM_GETPOS, 0, 0);
        RECT box;
        GetClientRect(trackbar, &box);
        // Inside the channel, at the height of the thumb.
        clickIn(trackbar, {before > 0 ? box.right / 8 : box.right * 7 / 8, box.bottom / 3});
        ASSERT_TRUE(waitUntil([&] { return SendMessageW(trackbar, TBM_GETPOS, 0, 0) != before; }));
    }

    // A file dropped on the main window as the shell hands it over: a DROPFILES record in the
    // program's own memory.
    void dropFile(const std::string& path)
    {
        DWORD processId = 0;
        GetWindowThreadProcessId(window_, &processId);
        HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, processId);
        ASSERT_NE(process, nullptr);
        std::vector<char> record(sizeof(DROPFILES) + path.size() + 2, '\0');
        auto* header = reinterpret_cast<DROPFILES*>(record.data());
        header->pFiles = sizeof(DROPFILES);
        std::copy(path.begin(), path.end(), record.begin() + sizeof(DROPFILES));
        void* remote = VirtualAllocEx(process, nullptr, record.size(), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        const bool written =
            remote != nullptr && WriteProcessMemory(process, remote, record.data(), record.size(), nullptr);
        CloseHandle(process);
        ASSERT_TRUE(written);
        PostMessageA(window_, WM_DROPFILES, reinterpret_cast<WPARAM>(remote), 0);
        ASSERT_TRUE(waitForTitleContaining(window_, std::wstring(path.begin(), path.end())));
    }

    // Answers the question before a new face with No, when the program asks it.
    void newFace()
    {
        PostMessageA(window_, WM_COMMAND, newCommand, 0);
        const auto question = plastiq_->waitForMessageBox();
        ASSERT_TRUE(question.has_value());
        EXPECT_EQ(question->text, L"Do you want to save your work before starting a new face?");
        PlastiqProcess::press(*question, IDNO);
        waitUntilGone(question->window);
    }

    // A dialog of the program answered with OK, after `choose` has acted on it.
    void commandWithDialog(int command, const std::function<void(HWND)>& choose)
    {
        PostMessageA(window_, WM_COMMAND, command, 0);
        const auto dialog = plastiq_->waitForMessageBox();
        ASSERT_TRUE(dialog.has_value());
        choose(dialog->window);
        PlastiqProcess::press(*dialog, IDOK);
        ASSERT_TRUE(waitUntilGone(dialog->window));
    }

    // Change Model Set to the other set of the two in the data folder.
    void changeModelSet()
    {
        commandWithDialog(changeSetCommand, [](HWND dialog) {
            HWND choice = GetDlgItem(dialog, setChoiceId);
            const LRESULT current = SendMessageW(choice, CB_GETCURSEL, 0, 0);
            SendMessageW(choice, CB_SETCURSEL, current == 0 ? 1 : 0, 0);
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(setChoiceId, CBN_SELCHANGE), LPARAM(choice));
        });
    }

    // A second model set beside the default one, for Change Model Set to choose.
    void addSecondModelSet()
    {
        const std::string sets = PlastiqProcess::dataFolder() + "ModelSets\\";
        std::string from = sets + "csamDefault\\*";
        from.push_back('\0');
        std::string to = sets + "csamSecond";
        to.push_back('\0');
        SHFILEOPSTRUCTA copy{};
        copy.wFunc = FO_COPY;
        copy.pFrom = from.c_str();
        copy.pTo = to.c_str();
        copy.fFlags = FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR | FOF_NOERRORUI | FOF_SILENT;
        ASSERT_EQ(SHFileOperationA(&copy), 0);
    }

    // Saves the face as the program holds it and reads its slider values from the file.
    void readFaceValues()
    {
        const std::string path = workPath("shown.mv");
        DeleteFileA(path.c_str());
        ASSERT_TRUE(plastiq_->commandWithFile(window_, saveCommand, path));
        ASSERT_TRUE(waitForFile(path));
        QanCoeffSet coeffs;
        int32_t geometryId = 0, textureId = 0;
        ASSERT_TRUE(waitUntil([&] { return qanReadMvCoeffs(path, geometryId, textureId, coeffs); }, 5000));
        ASSERT_TRUE(values_.setCoeffs(coeffs));
    }

    // Every row in view of the shown list: whole on the screen as a fresh paint draws it, the
    // slider's name on its label, its thumb and its box at the face's value.
    void expectRowsShown(int channel, int symmetry, const std::string& picture)
    {
        HWND list = shownList();
        ASSERT_NE(list, nullptr);
        const RECT whole = screenRect(list);
        const QimRgbaImage asShown = settledPicture(whole);
        qimSaveBmp(picture, asShown);
        RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        const QimRgbaImage repainted = settledPicture(whole);
        const std::map<int, SliderRow> rows = rowsInView(list);
        ASSERT_GE(rows.size(), 3u);
        ASSERT_NO_FATAL_FAILURE(readFaceValues());

        for (const auto& [row, controls] : rows) {
            SCOPED_TRACE("row " + std::to_string(row));
            std::wstring name;
            values_.sliderName(channel, symmetry, row, name);
            EXPECT_EQ(textOf(controls.label), name);
            // A saved face keeps its coefficients to thousandths, so the values read back from it
            // may differ from the shown ones in the last decimal.
            const float value = values_.sliderValue(channel, symmetry, row);
            const std::wstring text = textOf(controls.edit);
            EXPECT_NEAR(std::wcstod(text.c_str(), nullptr), value, 0.015)
                << "the box shows \"" << std::string(text.begin(), text.end()) << "\"";
            EXPECT_EQ(text.size() - text.find(L'.'), 3u) << "two decimals";
            EXPECT_NEAR(double(SendMessageW(controls.trackbar, TBM_GETPOS, 0, 0)), thumbPosition(value), 1.0);
            const struct {
                const char* what;
                HWND control;
                int ink; // inked pixels a fresh paint gives it at least
            } parts[] = {
                {"label", controls.label, 10}, {"trackbar", controls.trackbar, 20}, {"value box", controls.edit, 10}};
            std::string faults;
            for (const auto& part : parts) {
                const RECT box = screenRect(part.control);
                if (inkedPixels(repainted, whole, box) < part.ink)
                    faults += std::string(" the ") + part.what + " painted afresh shows nothing;";
                if (const int different = differentPixels(asShown, repainted, whole, box))
                    faults += std::string(" the ") + part.what + " differs from a fresh paint in " +
                              std::to_string(different) + " pixels;";
            }
            EXPECT_TRUE(faults.empty()) << faults;
        }
    }

    QanCompSamC values_;
    std::unique_ptr<PlastiqProcess> plastiq_;
    HWND window_ = nullptr;
    HWND tabHost_ = nullptr;
};

} // namespace

TEST_F(PlastiqSliderListsTest, EveryRowShowsWholeAfterEachCommandThatShowsTheFaceAgain)
{
    ASSERT_NO_FATAL_FAILURE(addSecondModelSet());
    struct Case {
        const char* command;
        int tab;
        int subTab;
        // Done with the page shown; it may show another page meanwhile.
        std::function<void()> act;
    };
    const auto undo = [&] { PostMessageA(window_, WM_COMMAND, undoCommand, 0); };
    const auto clickThen = [&](std::function<void()> then) {
        return [this, then] {
            ASSERT_NO_FATAL_FAILURE(clickFirstTrack());
            then();
        };
    };
    const auto onOtherPage = [&](int tab, int id) {
        return [this, tab, id] {
            ASSERT_NO_FATAL_FAILURE(selectTab(tab));
            HWND button = findControl(page(), id);
            ASSERT_NE(button, nullptr);
            clickControl(button);
        };
    };
    const auto onThisPage = [&](int id) { return [this, id] { clickControl(findControl(page(), id)); }; };
    const auto undoThenRedo = [&] {
        undo();
        PostMessageA(window_, WM_COMMAND, redoCommand, 0);
    };
    // Every check saves the face as "shown.mv", which a face opened after it leaves second in the
    // recent files.
    const auto openThenSecondRecent = [&](const char* face) {
        return [this, face] {
            ASSERT_NO_FATAL_FAILURE(openFace(exampleFace(face)));
            PostMessageA(window_, WM_COMMAND, secondRecentCommand, 0);
            ASSERT_TRUE(waitForTitleContaining(window_, L"shown.mv"));
        };
    };
    const std::vector<Case> cases = {
        {"Undo", tabShape, symmetricTab, clickThen(undo)},
        {"Undo", tabColour, symmetricTab, clickThen(undo)},
        {"Undo", tabShape, asymmetricTab, clickThen(undo)},
        {"Redo", tabShape, symmetricTab, clickThen(undoThenRedo)},
        {"Redo", tabColour, symmetricTab, clickThen(undoThenRedo)},
        {"Open", tabShape, symmetricTab, [&] { openFace(exampleFace("Example 1.mv")); }},
        {"Open", tabColour, symmetricTab, [&] { openFace(exampleFace("Example 2.mv")); }},
        {"Recent File", tabShape, symmetricTab, openThenSecondRecent("Example 3.mv")},
        {"Recent File", tabColour, symmetricTab, openThenSecondRecent("Example 4.mv")},
        {"Drop", tabShape, symmetricTab, [&] { dropFile(exampleFace("Example 4.mv")); }},
        {"Drop", tabColour, symmetricTab, [&] { dropFile(exampleFace("Example 1.mv")); }},
        {"New", tabShape, symmetricTab, clickThen([&] { newFace(); })},
        {"New", tabColour, symmetricTab, clickThen([&] { newFace(); })},
        {"Change Model Parts", tabShape, symmetricTab, [&] { commandWithDialog(changePartsCommand, [](HWND) {}); }},
        {"Change Model Parts", tabColour, symmetricTab, [&] { commandWithDialog(changePartsCommand, [](HWND) {}); }},
        {"Change Model Set", tabShape, symmetricTab, [&] { changeModelSet(); }},
        {"Change Model Set", tabColour, symmetricTab, [&] { changeModelSet(); }},
        {"Generate", tabShape, symmetricTab, onOtherPage(tabGenerate, generateId)},
        {"Generate", tabColour, symmetricTab, onOtherPage(tabGenerate, generateId)},
        {"Set All To Zero", tabShape, symmetricTab, onThisPage(setAllToZeroId)},
        {"Set All To Zero", tabColour, symmetricTab, onThisPage(setAllToZeroId)},
        {"Mirror", tabShape, asymmetricTab, onThisPage(mirrorId)},
    };
    for (const Case& c : cases) {
        const std::string page = c.tab == tabShape ? "shape" : "colour";
        SCOPED_TRACE(std::string(c.command) + " on the " + page + " page, sub-tab " + std::to_string(c.subTab));
        ASSERT_NO_FATAL_FAILURE(selectPage(c.tab, c.subTab));
        ASSERT_NO_FATAL_FAILURE(c.act());
        ASSERT_NO_FATAL_FAILURE(selectPage(c.tab, c.subTab));
        std::string name = std::string(c.command) + "-" + page + "-" + std::to_string(c.subTab) + ".bmp";
        for (char& ch : name)
            ch = ch == ' ' ? '-' : char(tolower(ch));
        ASSERT_NO_FATAL_FAILURE(expectRowsShown(c.tab == tabShape ? 0 : 1, c.subTab, name));
    }
}

TEST_F(PlastiqSliderListsTest, TheWidestValueShowsWholeInItsBox)
{
    // A face whose first colour slider reads a value of two digits before the point, as faces of
    // the Generate page do; a saved face keeps each coefficient within +-32.767, so a value of a
    // unit direction that far from 0 can be saved whatever the direction.
    const std::string path = workPath("widest.mv");
    values_.setSliderValue(1, 0, 0, -28.88f);
    ASSERT_TRUE(values_.saveFace(path));
    ASSERT_NO_FATAL_FAILURE(openFace(path));
    ASSERT_NO_FATAL_FAILURE(selectPage(tabColour, symmetricTab));

    const std::map<int, SliderRow> rows = rowsInView(shownList());
    ASSERT_EQ(rows.count(0), 1u);
    HWND edit = rows.at(0).edit;
    const std::wstring text = textOf(edit);
    EXPECT_EQ(text.substr(0, 5), L"-28.8");
    ASSERT_EQ(text.size(), 6u);
    // The first character starts inside the box's margins, and the last ends inside them (Arial's
    // digits are all one width).
    RECT client;
    GetClientRect(edit, &client);
    const LRESULT margins = SendMessageW(edit, EM_GETMARGINS, 0, 0);
    const auto xOf = [&](size_t index) { return short(LOWORD(SendMessageW(edit, EM_POSFROMCHAR, index, 0))); };
    const int digit = xOf(2) - xOf(1);
    EXPECT_GE(xOf(0), LOWORD(margins));
    EXPECT_LE(xOf(text.size() - 1) + digit, client.right - HIWORD(margins)) << "the value is cut";
    qimSaveBmp("widest-value.bmp", settledPicture(screenRect(GetParent(edit))));
}
