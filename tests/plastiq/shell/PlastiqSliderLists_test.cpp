// The slider lists of the real program after each command that makes the pages show the face's
// values again. Every row in view must show on the screen as a fresh paint of the list draws it,
// with the slider's name, the thumb at the face's value and the value whole in its box. The face's
// values are read from the face the program saves right after, with the program folder's controls.
// A fresh paint can draw a thumb at a stale place as well: the knob is also found in the screen's
// pixels and compared with where the value puts it, on the lists and on the Generate page. A box
// left without typing changes nothing, whatever value it shows.

#include "PlastiqWindowTest.h"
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
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int undoCommand = 40013;
constexpr int redoCommand = 40027;
constexpr int openCommand = 40025;
constexpr int saveCommand = 40012;
constexpr int newCommand = 40011;
constexpr int changePartsCommand = 40015;
constexpr int secondRecentCommand = 1011;

constexpr int tabGenerate = 0, tabShape = 3, tabColour = 4;
constexpr int symmetricTab = 0, asymmetricTab = 1;
constexpr int generateId = 1200;
constexpr int generateFirstTrackbarId = 1202, generateTrackbarCount = 12;
constexpr int genderShapeId = 1202, genderColourId = 1203, genderSyncLockId = 1214;
constexpr int caricatureShapeId = 1206;
constexpr int setAllToZeroId = 1400, mirrorId = 1401;

std::string exampleFace(const char* name)
{
    return PlastiqProcess::programFolder() + "Examples\\" + name;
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

// A trackbar of the program as a test reads it from outside. Along and across the channel are
// screen coordinates: x and y of a horizontal trackbar, y and x of a vertical one.
struct TrackbarOnScreen {
    bool vertical = false;
    int channelStart = 0, channelEnd = 0;  // along, the channel's first pixel and one past its last
    int channelTop = 0, channelBottom = 0; // across, the same
    int thumbLength = 0;                   // along
    int minimum = 0, maximum = 0;
};

std::optional<TrackbarOnScreen> readTrackbar(HWND trackbar)
{
    std::optional<RECT> channel = rectFromProgram(trackbar, TBM_GETCHANNELRECT);
    const std::optional<RECT> thumb = rectFromProgram(trackbar, TBM_GETTHUMBRECT);
    if (!channel || !thumb)
        return std::nullopt;
    TrackbarOnScreen t;
    t.vertical = (GetWindowLongPtrW(trackbar, GWL_STYLE) & TBS_VERT) != 0;
    // Some trackbars give a vertical channel as if it lay horizontally: its long side runs along.
    RECT& c = *channel;
    if (t.vertical && c.right - c.left > c.bottom - c.top)
        c = RECT{c.top, c.left, c.bottom, c.right};
    MapWindowPoints(trackbar, nullptr, reinterpret_cast<POINT*>(&c), 2);
    t.channelStart = t.vertical ? c.top : c.left;
    t.channelEnd = t.vertical ? c.bottom : c.right;
    t.channelTop = t.vertical ? c.left : c.top;
    t.channelBottom = t.vertical ? c.right : c.bottom;
    t.thumbLength = t.vertical ? thumb->bottom - thumb->top : thumb->right - thumb->left;
    t.minimum = int(SendMessageW(trackbar, TBM_GETRANGEMIN, 0, 0));
    t.maximum = int(SendMessageW(trackbar, TBM_GETRANGEMAX, 0, 0));
    return t;
}

// Where the middle of the thumb lies along the channel for a position: it travels from half a
// thumb inside the channel's start towards half a thumb inside its end, and stops `shortfall`
// pixels before that end (Wine's trackbar stops two pixels short of it).
double knobCentreOf(const TrackbarOnScreen& t, int position, int shortfall = 0)
{
    const double travel = t.channelEnd - t.channelStart - t.thumbLength - shortfall;
    return t.channelStart + t.thumbLength / 2.0 + travel * (position - t.minimum) / std::max(1, t.maximum - t.minimum);
}

// The channel's two ends are drawn as its edges: the search for a knob leaves them out.
int firstSearched(const TrackbarOnScreen& t)
{
    return t.channelStart + 2;
}

int lastSearched(const TrackbarOnScreen& t)
{
    return t.channelEnd - 3;
}

// The stretches of the channel that something covers, as [first, last] pixels along it on the
// screen: where a strip across the channel differs from the channel's most common strip.
std::vector<std::pair<int, int>> coveredStretches(const QimRgbaImage& picture, const RECT& whole,
                                                  const TrackbarOnScreen& t)
{
    const auto strip = [&](int along) {
        std::vector<uint32_t> colours;
        for (int across = t.channelTop; across < t.channelBottom; ++across) {
            const int x = (t.vertical ? across : along) - whole.left, y = (t.vertical ? along : across) - whole.top;
            const QimRgba8 p = picture.pixel(x, y);
            colours.push_back(uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b);
        }
        return colours;
    };
    const int first = firstSearched(t), last = lastSearched(t);
    std::map<std::vector<uint32_t>, int> counts;
    for (int along = first; along <= last; ++along)
        ++counts[strip(along)];
    const auto channel = std::max_element(counts.begin(), counts.end(),
                                          [](const auto& a, const auto& b) { return a.second < b.second; });
    std::vector<std::pair<int, int>> covered;
    for (int along = first; along <= last; ++along) {
        if (strip(along) == channel->first)
            continue;
        if (!covered.empty() && covered.back().second == along - 1)
            covered.back().second = along;
        else
            covered.push_back({along, along});
    }
    return covered;
}

// What is wrong with the knob that the screen shows on a trackbar: it must cover its channel in
// one stretch, centred where `position` puts the thumb (two pixels of tolerance beyond the two
// ways of travelling), and nothing else of the channel may be covered (no sliver or copy of an
// old knob). Empty when it is right.
std::string knobFault(const QimRgbaImage& picture, const RECT& whole, HWND trackbar, int position)
{
    const std::optional<TrackbarOnScreen> t = readTrackbar(trackbar);
    if (!t)
        return "the trackbar's channel could not be read";
    const RECT box = screenRect(trackbar);
    if (box.left < whole.left || box.top < whole.top || box.right > whole.right || box.bottom > whole.bottom)
        return "the trackbar lies outside the picture";
    const std::vector<std::pair<int, int>> covered = coveredStretches(picture, whole, *t);
    const double earliest = knobCentreOf(*t, position, 2) - 2.0, latest = knobCentreOf(*t, position) + 2.0;
    const char* axis = t->vertical ? "y" : "x";
    const auto decimal = [](double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", value);
        return std::string(text);
    };
    std::string found;
    for (const auto& [first, last] : covered)
        found += " " + std::string(axis) + " " + std::to_string(first) + ".." + std::to_string(last) + " (centre " +
                 decimal((first + last) / 2.0) + ")";
    if (covered.size() == 1) {
        // A knob at an end of the channel covers the channel's edge there, which is not searched:
        // its centre lies half a thumb from its other side.
        const auto [first, last] = covered[0];
        const double half = (t->thumbLength - 1) / 2.0;
        const double centre = first == firstSearched(*t) ? last - half
                              : last == lastSearched(*t) ? first + half
                                                         : (first + last) / 2.0;
        if (centre >= earliest && centre <= latest)
            return {};
    }
    return "position " + std::to_string(position) + " puts the knob's centre at " + axis + " " + decimal(earliest) +
           " to " + decimal(latest) + "; the channel is covered at" + (found.empty() ? " no place" : found);
}

class PlastiqSliderListsTest : public PlastiqWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(values_.loadControls(PlastiqProcess::programFolder() + "qd.ctl"));
        PlastiqWindowTest::SetUp();
    }

    void selectTab(int tab) { ::selectTab(tabHost_, tab); }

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
            const std::string knob = knobFault(asShown, whole, controls.trackbar, thumbPosition(value));
            EXPECT_TRUE(knob.empty()) << "the knob on the screen: " << knob;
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

    // Every trackbar of the Generate page: its knob on the screen where its position puts it.
    void expectKnobsShown(const std::string& picture)
    {
        HWND generate = page();
        ASSERT_NE(generate, nullptr);
        const RECT whole = screenRect(generate);
        const QimRgbaImage asShown = settledPicture(whole);
        qimSaveBmp(picture, asShown);
        int trackbars = 0;
        for (int id = generateFirstTrackbarId; id < generateFirstTrackbarId + generateTrackbarCount; ++id) {
            HWND trackbar = findControl(generate, id);
            if (trackbar == nullptr)
                continue;
            ++trackbars;
            const std::string knob = knobFault(asShown, whole, trackbar, int(SendMessageW(trackbar, TBM_GETPOS, 0, 0)));
            EXPECT_TRUE(knob.empty()) << "trackbar " << id << ", the knob on the screen: " << knob;
        }
        EXPECT_GE(trackbars, 10);
    }

    // The positions of the Generate page's trackbars, by id.
    std::map<int, LRESULT> generatePositions() const
    {
        std::map<int, LRESULT> positions;
        for (int id = generateFirstTrackbarId; id < generateFirstTrackbarId + generateTrackbarCount; ++id)
            if (HWND trackbar = findControl(page(), id))
                positions[id] = SendMessageW(trackbar, TBM_GETPOS, 0, 0);
        return positions;
    }

    // Types a value into the first row's box in view, as a person does, and commits it with Enter.
    void typeIntoFirstBox(const std::string& typed)
    {
        const std::map<int, SliderRow> rows = rowsInView(shownList());
        ASSERT_FALSE(rows.empty());
        HWND edit = rows.begin()->second.edit;
        typeIntoBox(edit, typed);
        const int wanted = thumbPosition(std::stof(typed));
        ASSERT_TRUE(waitUntil([&] { return SendMessageW(rows.begin()->second.trackbar, TBM_GETPOS, 0, 0) == wanted; }));
    }

    // Drags a knob of the Generate page with the mouse a third of its channel towards the
    // channel's farther end.
    void dragKnob(HWND trackbar)
    {
        ASSERT_NE(trackbar, nullptr);
        const std::optional<TrackbarOnScreen> t = readTrackbar(trackbar);
        ASSERT_TRUE(t.has_value() && t->vertical);
        const LRESULT before = SendMessageW(trackbar, TBM_GETPOS, 0, 0);
        const int along = int(std::lround(knobCentreOf(*t, int(before))));
        const int across = (t->channelTop + t->channelBottom) / 2;
        const int length = t->channelEnd - t->channelStart;
        const int to = along + (along - t->channelStart < length / 2 ? length / 3 : -length / 3);
        dragWithMouse({across, along}, {across, to});
        ASSERT_TRUE(waitUntil([&] { return SendMessageW(trackbar, TBM_GETPOS, 0, 0) != before; }));
    }

    // Drags the Generate page's Gender S knob a stretch along its channel with the mouse, with the
    // gender Sync Lock on: Gender C moves with it.
    void dragGenderShape()
    {
        HWND colour = findControl(page(), genderColourId);
        ASSERT_NE(colour, nullptr);
        ASSERT_EQ(SendMessageW(findControl(page(), genderSyncLockId), BM_GETCHECK, 0, 0), BST_CHECKED);
        const LRESULT colourBefore = SendMessageW(colour, TBM_GETPOS, 0, 0);
        ASSERT_NO_FATAL_FAILURE(dragKnob(findControl(page(), genderShapeId)));
        ASSERT_TRUE(waitUntil([&] { return SendMessageW(colour, TBM_GETPOS, 0, 0) != colourBefore; }));
    }

    // The row of the symmetric shape list whose slider has this name; -1 when none has.
    int shapeRowNamed(const std::wstring& wanted)
    {
        for (int row = 0; row < values_.sliderCount(0, 0); ++row) {
            std::wstring name;
            values_.sliderName(0, 0, row, name);
            if (name == wanted)
                return row;
        }
        return -1;
    }

    // File > New: whether the program asks first to save the work, as it does while there is a step
    // to undo; the question is answered No. Without it the face is new at once, and the title names
    // no face.
    bool newAsksToSave()
    {
        PostMessageA(window_, WM_COMMAND, newCommand, 0);
        if (waitUntil([&] { return titleOf(window_).find(L"( Face:") == std::wstring::npos; }, 5000))
            return false;
        const auto question = plastiq_->waitForMessageBox();
        if (question) {
            PlastiqProcess::press(*question, IDNO);
            waitUntilGone(question->window);
        }
        return question.has_value();
    }

    QanCompSamC values_;
};

} // namespace

TEST_F(PlastiqSliderListsTest, EveryRowShowsWholeAfterEachCommandThatShowsTheFaceAgain)
{
    ASSERT_TRUE(PlastiqProcess::addSecondModelSet());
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
    const auto generateHere = [&] {
        const std::map<int, LRESULT> before = generatePositions();
        clickControl(findControl(page(), generateId));
        ASSERT_TRUE(waitUntil([&] { return generatePositions() != before; }));
    };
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
        {"Change Model Parts", tabShape, symmetricTab,
         [&] { ASSERT_TRUE(plastiq_->commandWithDialog(window_, changePartsCommand, [](HWND) {})); }},
        {"Change Model Parts", tabColour, symmetricTab,
         [&] { ASSERT_TRUE(plastiq_->commandWithDialog(window_, changePartsCommand, [](HWND) {})); }},
        {"Change Model Set", tabShape, symmetricTab, [&] { ASSERT_TRUE(plastiq_->changeToOtherModelSet(window_)); }},
        {"Change Model Set", tabColour, symmetricTab, [&] { ASSERT_TRUE(plastiq_->changeToOtherModelSet(window_)); }},
        {"Generate", tabShape, symmetricTab, onOtherPage(tabGenerate, generateId)},
        {"Generate", tabColour, symmetricTab, onOtherPage(tabGenerate, generateId)},
        {"Set All To Zero", tabShape, symmetricTab, onThisPage(setAllToZeroId)},
        {"Set All To Zero", tabColour, symmetricTab, onThisPage(setAllToZeroId)},
        {"Mirror", tabShape, asymmetricTab, onThisPage(mirrorId)},
        {"Typed Value", tabShape, symmetricTab, [&] { typeIntoFirstBox("-7.25"); }},
        {"Typed Value", tabColour, symmetricTab, [&] { typeIntoFirstBox("3.5"); }},
        // The Generate page's own trackbars; the sub-tab stands for its first race tab.
        {"Generate", tabGenerate, 0, generateHere},
        {"Sync Lock Drag", tabGenerate, 0, [&] { dragGenderShape(); }},
    };
    for (const Case& c : cases) {
        const std::string page = c.tab == tabShape ? "shape" : c.tab == tabColour ? "colour" : "generate";
        SCOPED_TRACE(std::string(c.command) + " on the " + page + " page, sub-tab " + std::to_string(c.subTab));
        const auto show = [&] { return c.tab == tabGenerate ? selectTab(c.tab) : selectPage(c.tab, c.subTab); };
        ASSERT_NO_FATAL_FAILURE(show());
        ASSERT_NO_FATAL_FAILURE(c.act());
        ASSERT_NO_FATAL_FAILURE(show());
        std::string name = std::string(c.command) + "-" + page + "-" + std::to_string(c.subTab) + ".bmp";
        for (char& ch : name)
            ch = ch == ' ' ? '-' : char(tolower(ch));
        if (c.tab == tabGenerate)
            ASSERT_NO_FATAL_FAILURE(expectKnobsShown(name));
        else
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

TEST_F(PlastiqSliderListsTest, ABoxLeftWithoutTypingLeavesItsValuePastTheTypingLimitAndTheFace)
{
    // Face length typed as 10, the most a box takes, then the caricature dragged towards Monster:
    // the face carries a Face length past 10.
    ASSERT_NO_FATAL_FAILURE(selectPage(tabShape, symmetricTab));
    const int row = shapeRowNamed(L"Face length");
    ASSERT_GE(row, 0);
    const auto boxOfRow = [&] {
        const std::map<int, SliderRow> rows = rowsInView(shownList());
        return rows.count(row) != 0 ? rows.at(row).edit : nullptr;
    };
    HWND box = boxOfRow();
    ASSERT_NE(box, nullptr);
    typeIntoBox(box, "10");
    ASSERT_TRUE(waitUntil([&] { return textOf(box) == L"10.00"; }));
    ASSERT_NO_FATAL_FAILURE(selectTab(tabGenerate));
    ASSERT_NO_FATAL_FAILURE(dragKnob(findControl(page(), caricatureShapeId)));
    ASSERT_NO_FATAL_FAILURE(selectPage(tabShape, symmetricTab));
    box = boxOfRow();
    ASSERT_NE(box, nullptr);
    const std::wstring carried = textOf(box);
    ASSERT_GT(std::wcstod(carried.c_str(), nullptr), 10.5) << std::string(carried.begin(), carried.end());

    // Saving leaves no step to undo: New asks to save only if leaving the box added one.
    ASSERT_NO_FATAL_FAILURE(readFaceValues());
    ASSERT_TRUE(waitForTitleContaining(window_, L"( Face:"));
    HWND display = findChildOfClass(findChildOfClass(window_, "MorvaneLeftWinClass"), "QanWin3dClass");
    ASSERT_NE(display, nullptr);
    const QimRgbaImage before = settledPicture(screenRect(display));
    qimSaveBmp("left-without-typing-before.bmp", before);

    clickControl(box);
    ASSERT_TRUE(waitUntil([&] { return focusOf(box) == box; }));
    pressKeys({VK_TAB});
    ASSERT_TRUE(waitUntil([&] { return focusOf(box) != box; }));
    const QimRgbaImage after = settledPicture(screenRect(display));
    qimSaveBmp("left-without-typing-after.bmp", after);

    qimSaveBmp("left-without-typing-list.bmp", settledPicture(screenRect(shownList())));
    EXPECT_EQ(textOf(box), carried);
    const RECT whole = screenRect(display);
    EXPECT_EQ(differentPixels(before, after, whole, whole), 0) << "pixels of the view changed";
    EXPECT_FALSE(newAsksToSave()) << "an undo step was added";
}
