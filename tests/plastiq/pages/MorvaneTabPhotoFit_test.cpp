// The Likento run in the program's main window against the stand-in of Ravelfit.dll that lies
// beside this test: what the fitter receives, the message of every outcome, Cancel, the
// fitting-model check before the worker starts, and the fitted face as one undo step.

#include "../shell/DialogDriver.h"
#include "LikentoRunHost.h"
#include "MessagePump.h"
#include "MouseInput.h"
#include "ViewFrame.h"
#include "plastiq/image/QimBmpFile.h"
#include "plastiq/image/QimJpegFile.h"
#include "plastiq/services/MorvaneResourceIds.h"
#include "plastiq/services/MorvaneSettings.h"
#include "plastiq/shell/MorvaneViewOpWin.h"
#include "plastiq/util/InternalErrorIds.h"
#include "support/InternalErrorRecorder.h"

#include <commctrl.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace {

// The nine fitting-model files that SetUp writes into Internal and that the initialize call is
// expected to name. The test of a model that does not load deletes qdMask.bmp or qd.tri from this
// set.
const char* const modelFiles[] = {"qd.tri", "qd.egt", "qdF.egt",    "qdP.egt",   "qdH.egt",
                                  "qd.bmp", "qd.egm", "qdFade.bmp", "qdMask.bmp"};

// The running executable's folder, with its trailing separator. If the path had no separator, npos
// + 1 would wrap to 0 and the result would be empty.
std::string programFolder()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    return folder.substr(0, folder.find_last_of("\\/") + 1);
}

void setDouble(const char* name, const std::string& value)
{
    // An empty value passes nullptr, which deletes the variable instead of setting it empty, so
    // the double sees it as unset.
    SetEnvironmentVariableA(name, value.empty() ? nullptr : value.c_str());
}

bool startsWith(const std::string& text, const std::string& start)
{
    // compare(0, n, start) looks only at the first n characters; text shorter than start compares
    // unequal.
    return text.compare(0, start.size(), start) == 0;
}

// The photographs tell themselves apart by width: 60 frontal, 61 left, 62 right.
QimRgbaImage photograph(size_t slot)
{
    // The slot sets the width and the third constructor argument, so photographs can be told
    // apart. For example, slot 0 gives 60x80 with 40, and slot 2 gives 62x80 with 120.
    return QimRgbaImage(60 + int(slot), 80, 40.0 * double(slot + 1));
}

bool samePixels(const QimRgbaImage& a, const QimRgbaImage& b)
{
    // Pictures of different sizes differ. Otherwise the rows are compared over width pixels each,
    // so bytes past a row's pixels are not compared.
    if (a.width() != b.width() || a.height() != b.height())
        return false;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.row(y), b.row(y), size_t(a.width()) * sizeof(QimRgba8)) != 0)
            return false;
    return true;
}

LikentoKind kindOf(size_t slot)
{
    // Slots 1 and 2 are cast from slot + 1, so they become the LikentoKind enumerators with values
    // 2 and 3.
    return slot == 0 ? LikentoKind::frontal : LikentoKind(slot + 1);
}

// A fixture whose fitter double is steered through RAVELFIT_DOUBLE_* environment variables. The
// double writes one line for each call it receives into the dump file, which calls() reads back.
class LikentoRunWithDoubleTest : public LikentoRunTest {
protected:
    void SetUp() override
    {
        // The stand-in checks for the fitting model's files as the library does.
        internal_ = programFolder() + "Internal\\";
        // A failure because the folder already exists is ignored. Every file is rewritten on each
        // SetUp, so a file deleted by an earlier test is back.
        CreateDirectoryA(internal_.c_str(), nullptr);
        for (const char* file : modelFiles)
            std::ofstream(internal_ + file) << "stand-in";
        // The dump of an earlier test is deleted so that calls() shows only this test's calls.
        dumpPath_ = programFolder() + "ravelfit-calls.txt";
        DeleteFileA(dumpPath_.c_str());
        setDouble("RAVELFIT_DOUBLE_DUMP", dumpPath_);
        // These settings are cleared before the base SetUp, so nothing set by a previous test
        // reaches this one.
        for (const char* name : {"RAVELFIT_DOUBLE_INIT", "RAVELFIT_DOUBLE_FIT", "RAVELFIT_DOUBLE_DELAY_MS",
                                 "RAVELFIT_DOUBLE_STEPS", "RAVELFIT_DOUBLE_BASIS"})
            setDouble(name, "");
        LikentoRunTest::SetUp();
        // The basis ids come from the face, which exists only once the base SetUp has opened the
        // main window. Giving the double the face's own ids makes the fitted face acceptable by
        // default; with no main window they stay unset.
        if (main_)
            setDouble("RAVELFIT_DOUBLE_BASIS",
                      std::to_string(face().geometryBasisId()) + "," + std::to_string(face().textureBasisId()));
    }

    // The frontal photograph and the profiles asked for, with template points, at Start Now.
    void prepare(bool left, bool right)
    {
        // Slot 0 is always filled, slot 1 only with left and slot 2 only with right. Each slot
        // gets template points placed for its own width and a height of 80.
        for (size_t slot = 0; slot < 3; ++slot)
            if (slot == 0 || (slot == 1 && left) || (slot == 2 && right))
                placePhotograph(slot, photograph(slot), likentoPlaceTemplate(kindOf(slot), 60 + int(slot), 80));
        // A point between pixels reaches the fitter truncated toward zero.
        likento().photoSet().points[0][0] = {12.9f, 30.99f};
        // This ASSERT returns only from prepare; a failure is still recorded on the test.
        ASSERT_TRUE(walkToStartNow());
    }

    // One string per line of the dump file; a missing file gives an empty list.
    std::vector<std::string> calls() const
    {
        std::vector<std::string> lines;
        std::ifstream in(dumpPath_);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    std::vector<std::string> callsStartingWith(const std::string& start) const
    {
        std::vector<std::string> found;
        for (const std::string& line : calls())
            if (startsWith(line, start))
                found.push_back(line);
        return found;
    }
    // Deletes the dump, so later checks see only the calls made after this point.
    void forgetCalls() { DeleteFileA(dumpPath_.c_str()); }

    // Pumps messages until the run's progress bar stands at `position` or beyond and `atLeast`
    // milliseconds have passed since `start`, for at most ten seconds; the bar's position then.
    static LRESULT waitForProgress(HWND progress, int position, DWORD start, DWORD atLeast)
    {
        HWND bar = GetDlgItem(progress, 1925);
        // Keeps pumping while the bar is below position or too little time has passed, but stops
        // after 10 s regardless. The caller compares the returned position, so a timeout shows up
        // as a position that is too low.
        while ((SendMessageW(bar, PBM_GETPOS, 0, 0) < position || GetTickCount() - start < atLeast) &&
               GetTickCount() - start < 10000) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            pumpMessages();
        }
        return SendMessageW(bar, PBM_GETPOS, 0, 0);
    }

    // The wizard still holds the photographs of these slots with their points and shows its last step.
    void expectDataKept(std::vector<size_t> slots)
    {
        // Frontal photographs keep 11 points and profiles keep 9; the slot is streamed so a
        // failure names it.
        EXPECT_EQ(likento().step(), MorvaneTabPhotoC::stepConfirm);
        for (size_t slot : slots) {
            EXPECT_TRUE(likento().photoSet().isLoaded(slot)) << slot;
            EXPECT_EQ(likento().photoSet().points[slot].size(), slot == 0 ? 11u : 9u) << slot;
        }
    }

    std::string internal_;
    std::string dumpPath_;
};

TEST_F(LikentoRunWithDoubleTest, PhotographsAndPointsReachTheFitterFrontalLeftRight)
{
    struct Case {
        bool left, right;
        bool preserveFacialHair, useSideDetail;
        std::vector<std::string> images;
        bool mirror;
    };
    // A mirror line is expected exactly when one profile is used: not with the frontal photograph
    // alone, and not with both profiles.
    const Case cases[] = {
        {false, false, true, false, {"image 0 60x80"}, false},
        {false, true, false, true, {"image 0 60x80", "image 1 62x80"}, true},
        {true, false, true, true, {"image 0 60x80", "image 1 61x80"}, true},
        {true, true, false, false, {"image 0 60x80", "image 1 61x80", "image 2 62x80"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.images.size()) + " photographs, left " + std::to_string(c.left));
        forgetCalls();
        morvaneWritePreserveFacialHair(c.preserveFacialHair);
        morvaneWriteUseSidePhotoDetail(c.useSideDetail);
        prepare(c.left, c.right);
        pressStartNow();
        // Fatal on timeout, because the dump would be incomplete for the checks below.
        ASSERT_TRUE(waitForRunEnd(20));

        const std::vector<std::string> images = callsStartingWith("image ");
        ASSERT_EQ(images.size(), c.images.size());
        // The frontal photograph is 60 pixels wide, so "stride 60" means the stride reaches the
        // fitter counted in pixels.
        EXPECT_NE(images[0].find(" stride 60 "), std::string::npos) << images[0];
        EXPECT_NE(images[0].find(" points 12,30 "), std::string::npos) << images[0];
        for (size_t i = 0; i < images.size(); ++i) {
            EXPECT_TRUE(startsWith(images[i], c.images[i])) << images[i];
            // 11 points on the frontal photograph, 9 on each profile.
            std::istringstream points(images[i].substr(images[i].find(" points ") + 8));
            EXPECT_EQ(std::distance(std::istream_iterator<std::string>(points), {}), i == 0 ? 11 : 9);
        }
        EXPECT_EQ(callsStartingWith("mirror 1").size(), c.mirror ? 1u : 0u);
        EXPECT_TRUE(callsStartingWith("mirror 0").empty());
        // Internal is named without its trailing backslash, followed by the model files in exactly
        // this order, once per run.
        EXPECT_EQ(callsStartingWith("initialize in " + internal_.substr(0, internal_.size() - 1) +
                                    " qd.tri qd.bmp qd.egm qdH.egt qd.egt qdF.egt qdP.egt qdFade.bmp qdMask.bmp")
                      .size(),
                  1u);
        EXPECT_EQ(callsStartingWith("callback set").size(), 1u);
        const std::vector<std::string> fits = callsStartingWith("fit ");
        ASSERT_EQ(fits.size(), 1u);
        // sideOff is the inverse of the use-side-photo-detail setting written above, and preserve
        // is the facial-hair setting as it stands.
        EXPECT_TRUE(startsWith(fits[0], "fit count " + std::to_string(c.images.size()) + " preserve " +
                                            (c.preserveFacialHair ? "1" : "0") + " sideOff " +
                                            (c.useSideDetail ? "0" : "1") + " thread "))
            << fits[0];
        // The fit runs on a thread of its own, never the user-interface thread.
        EXPECT_EQ(fits[0].find(" thread " + std::to_string(GetCurrentThreadId()) + " "), std::string::npos);
        // Cleanup must have reached the fitter after the fit.
        EXPECT_FALSE(callsStartingWith("deallocate").empty());
        // Relative paths after the run resolve where they did before it, not inside "Internal".
        EXPECT_EQ(currentFolder(), startFolder_);
        EXPECT_EQ(likento().step(), MorvaneTabPhotoC::stepGuide);
    }
}

TEST_F(LikentoRunWithDoubleTest, EveryFailedFitShowsItsMessageAndKeepsThePhotographs)
{
    struct Case {
        int code;
        const wchar_t* text;
    };
    // Code -7 ends the run with no message box at all. Codes -1, -2, -3, -5 and -6 share the
    // general failure text.
    const Case cases[] = {
        {-4, L"Incorrect placement of markers"},
        {-8, L"Not enough memory. Try either:\n* Using a smaller image.\n* Increasing the RAM in your computer."},
        {-7, nullptr},
        {-1, L"Likento Calculation Failed"},
        {-2, L"Likento Calculation Failed"},
        {-3, L"Likento Calculation Failed"},
        {-5, L"Likento Calculation Failed"},
        {-6, L"Likento Calculation Failed"},
    };
    // The photographs are placed once. Each case presses Start Now again from the confirm step,
    // which every failed run keeps.
    prepare(true, false);
    const QanCoeffSet before = face().coeffs();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Each case sets the result that the double's fit call returns.
        setDouble("RAVELFIT_DOUBLE_FIT", std::to_string(c.code));
        MessageBoxRecorder boxes;
        pressStartNow();
        ASSERT_TRUE(waitForRunEnd(20));
        if (c.text == nullptr) {
            EXPECT_TRUE(boxes.boxes().empty());
        } else {
            ASSERT_EQ(boxes.boxes().size(), 1u);
            EXPECT_EQ(boxes.boxes()[0].text, c.text);
            EXPECT_EQ(boxes.boxes()[0].caption, L"Likento Failed");
            EXPECT_EQ(boxes.boxes()[0].type & MB_ICONMASK, UINT(MB_ICONERROR));
        }
        expectDataKept({0, 1});
        EXPECT_TRUE(face().coeffs() == before);
        EXPECT_TRUE(main_->undoRing().cannotUndo());
        EXPECT_TRUE(IsWindowEnabled(mainWindow()));
        EXPECT_EQ(currentFolder(), startFolder_);
    }
}

TEST_F(LikentoRunWithDoubleTest, CancelEndsTheRunSilentlyAndASecondStartNowIsIgnored)
{
    // The 30 s delay keeps the fit running while the test checks the running state, so the run can
    // end here only through Cancel.
    setDouble("RAVELFIT_DOUBLE_DELAY_MS", "30000");
    prepare(false, true);
    const QanCoeffSet before = face().coeffs();
    MessageBoxRecorder boxes;
    pressStartNow();
    const HWND progress = progressWindow();
    ASSERT_NE(progress, nullptr);
    // The progress window covers the run: the main window takes no input meanwhile.
    EXPECT_FALSE(IsWindowEnabled(mainWindow()));
    // A start time of 0 ms with a target position of 1 waits only for the first progress step, or
    // for 10 s.
    EXPECT_GE(waitForProgress(progress, 1, GetTickCount(), 0), 1) << "the fitter's progress steps reach the bar";
    EXPECT_TRUE(screenshot("likento-running.bmp"));

    // Start Now reaching the page during the run, as a queued click would, starts nothing.
    SendMessageW(likento().handle(), WM_COMMAND, MAKEWPARAM(MorvaneTabPhotoC::startId, BN_CLICKED),
                 LPARAM(GetDlgItem(likento().handle(), MorvaneTabPhotoC::startId)));
    clickButton(progress, 1926);
    ASSERT_TRUE(waitForRunEnd(20));
    // Exactly one initialize, one fit and one cancelled line prove that the second Start Now
    // started nothing.
    EXPECT_EQ(callsStartingWith("cancelled").size(), 1u);
    EXPECT_EQ(callsStartingWith("fit ").size(), 1u);
    EXPECT_EQ(callsStartingWith("initialize ").size(), 1u);
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_TRUE(IsWindowEnabled(mainWindow()));
    expectDataKept({0, 2});
    EXPECT_TRUE(face().coeffs() == before);
}

TEST_F(LikentoRunWithDoubleTest, AFittingModelThatDoesNotLoadStartsNoWorker)
{
    struct Case {
        const char* removedFile;
        const char* initCode;
        const wchar_t* text;
    };
    // The two cases with a removed file use init code "0", so their message comes from the
    // double's file check. The last case keeps every file and has initialization fail with -2.
    const Case cases[] = {
        {"qdMask.bmp", "0", L"Unable to find Likento files"},
        {"qd.tri", "0", L"Unable to find Likento files"},
        {nullptr, "-2", L"Out of memory, cannot perform Likento"},
    };
    prepare(false, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        forgetCalls();
        // The file is deleted for this case only and is written back at the end of the loop, so
        // the next case starts from the full set.
        if (c.removedFile != nullptr)
            DeleteFileA((internal_ + c.removedFile).c_str());
        setDouble("RAVELFIT_DOUBLE_INIT", c.initCode);
        MessageBoxRecorder boxes;
        pressStartNow();
        // No progress window means the failure was found before any worker started. Messages are
        // pumped before the box is counted.
        EXPECT_EQ(progressWindow(), nullptr);
        pumpMessages();
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, c.text);
        EXPECT_EQ(boxes.boxes()[0].caption, L"Likento Failed");
        // initialize is still called when a file is missing, because the double performs the file
        // check itself, as the library does.
        EXPECT_EQ(callsStartingWith("initialize ").size(), 1u);
        EXPECT_TRUE(callsStartingWith("fit ").empty());
        EXPECT_TRUE(IsWindowEnabled(mainWindow()));
        EXPECT_EQ(currentFolder(), startFolder_);
        expectDataKept({0});
        // Restores the deleted file.
        if (c.removedFile != nullptr)
            std::ofstream(internal_ + c.removedFile) << "stand-in";
    }

    // A code the program does not know is an internal error, and the run goes on: the fitter,
    // not initialised, fails the fit.
    setDouble("RAVELFIT_DOUBLE_INIT", "-1");
    InternalErrorRecorder reports;
    MessageBoxRecorder boxes;
    pressStartNow();
    // The internal error is reported while Start Now is handled, before the run ends.
    EXPECT_TRUE(reports.sawExactly({internal_error_ids::likentoInitializeUnexpected}));
    ASSERT_TRUE(waitForRunEnd(20));
    EXPECT_EQ(callsStartingWith("fit ").size(), 1u);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, L"Likento Calculation Failed");
}

TEST_F(LikentoRunWithDoubleTest, TheFittedFaceIsOneUndoStepAndAFaceOfAnotherModelSetIsRefused)
{
    const QanCoeffSet before = face().coeffs();
    // Ids of 999 and 998 match neither basis of the face, so the fitted face is refused.
    setDouble("RAVELFIT_DOUBLE_BASIS", "999,998");
    prepare(false, false);
    {
        MessageBoxRecorder boxes;
        pressStartNow();
        ASSERT_TRUE(waitForRunEnd(20));
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, L"The fitted face does not suit the current model set.");
        EXPECT_EQ(boxes.boxes()[0].caption, L"Likento Failed");
    }
    EXPECT_TRUE(face().coeffs() == before);
    expectDataKept({0});

    // Matching ids again, so the second run is accepted.
    setDouble("RAVELFIT_DOUBLE_BASIS",
              std::to_string(face().geometryBasisId()) + "," + std::to_string(face().textureBasisId()));
    // The undo ring is emptied, so after one Undo the ring being empty shows the fit was a single
    // step.
    main_->clearUndo(mainWindow());
    pressStartNow();
    ASSERT_TRUE(waitForRunEnd(20));
    // The values the double returns for its fitted face: 2 first in block 0 and -2 first in block
    // 1.
    EXPECT_FLOAT_EQ(face().coeffs().block(0, 0)(0, 0), 2.0f);
    EXPECT_FLOAT_EQ(face().coeffs().block(1, 0)(0, 0), -2.0f);
    // A successful run starts the wizard again.
    EXPECT_EQ(likento().step(), MorvaneTabPhotoC::stepGuide);
    // A successful run resets the wizard, so the photograph is no longer loaded.
    EXPECT_FALSE(likento().photoSet().isLoaded(0));
    EXPECT_TRUE(screenshot("likento-stand-in-face.bmp"));
    EXPECT_TRUE(viewPicture("likento-stand-in-face-view.bmp"));
    undo();
    EXPECT_TRUE(face().coeffs() == before);
    EXPECT_TRUE(main_->undoRing().cannotUndo());
}

TEST_F(LikentoRunWithDoubleTest, CancelPressedWithTheMouseDuringTheLastStageKeepsTheFace)
{
    // The steps spread over three seconds, so that some come after the progress window shows even
    // on a loaded machine; then the fitter's last stage, which polls no more. Cancel is pressed a
    // second after the steps, well inside the last stage.
    setDouble("RAVELFIT_DOUBLE_DELAY_MS", "3000");
    // Polling steps over 3 s followed by a 6 s last stage, so the run lasts about 9 s in all.
    setDouble("RAVELFIT_DOUBLE_TAIL_MS", "6000");
    prepare(false, false);
    const QanCoeffSet before = face().coeffs();
    MessageBoxRecorder boxes;
    pressStartNow();
    const DWORD start = GetTickCount();
    const HWND progress = progressWindow();
    ASSERT_NE(progress, nullptr);
    // A step made before the progress window was registered is not shown.
    ASSERT_GE(waitForProgress(progress, 5, start, 4000), 5);
    ASSERT_NE(progressWindow(), nullptr) << "the last stage still runs";
    clickButton(GetDlgItem(progress, 1926));
    ASSERT_TRUE(waitForRunEnd(20));
    // No cancelled line means the double completed its fit. The face is still unchanged, so the
    // program discards the result of a run cancelled after the fitter has finished.
    EXPECT_TRUE(callsStartingWith("cancelled").empty()) << "the stand-in finished its fit";
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_TRUE(face().coeffs() == before);
    EXPECT_TRUE(main_->undoRing().cannotUndo());
    expectDataKept({0});
}

TEST_F(LikentoRunWithDoubleTest, UndoAfterAFitShowsTheDetailTextureOfTheFaceBeforeAndRedoThePhotographs)
{
    // Two detail textures of the model set, "Smooth" chosen in the view options as a person does.
    const int firstAdded = face().detailTextureCount();
    for (const char* name : {"Plain", "Smooth"}) {
        // "Plain" is filled with 128 and "Smooth" with 150; both are saved as BMP in the current
        // folder and added to the face.
        QimRgbaImage detail(256, 256, name[0] == 'P' ? 128.0 : 150.0);
        ASSERT_TRUE(qimSaveBmp(std::string(name) + ".bmp", detail));
        ASSERT_TRUE(face().addDetailTexture(std::string(name) + ".bmp"));
    }
    HWND panel = main_->leftPane().viewOptions().handle();
    // Repainting the panel first lets its combo box show the newly added textures before one is
    // chosen.
    InvalidateRect(panel, nullptr, TRUE);
    UpdateWindow(panel);
    // Index firstAdded + 1 is the second texture added, "Smooth".
    chooseComboEntry(panel, MorvaneViewOpWinC::detailComboId, firstAdded + 1);
    pumpMessages();
    // Pumps messages and repaints before reading the combo box text, so the text reflects the
    // latest change.
    const auto shownDetail = [&] {
        pumpMessages();
        UpdateWindow(panel);
        return windowText(GetDlgItem(panel, MorvaneViewOpWinC::detailComboId));
    };
    ASSERT_EQ(shownDetail(), L"Smooth");

    // The fitted face brings a detail texture of its own: a dark photograph.
    QimRgbaImage photographDetail(256, 256, 40.0);
    const std::string detailFile = programFolder() + "fitted-detail.jpg";
    // The photograph's detail is saved as JPEG at quality 95.
    ASSERT_TRUE(qimSaveJpeg(detailFile, photographDetail, 95));
    // The double hands this file back as the fitted detail texture.
    setDouble("RAVELFIT_DOUBLE_DETAIL", detailFile);
    prepare(false, false);
    const QanCoeffSet before = face().coeffs();
    // The frame before the run, compared pixel by pixel after Undo.
    const QimRgbaImage lookBefore = viewFrame(main_->leftPane().display());
    pressStartNow();
    ASSERT_TRUE(waitForRunEnd(20));
    ASSERT_EQ(shownDetail(), L"Photo Detail");
    const std::vector<unsigned char> fittedBytes = face().fittedDetailJpeg();
    ASSERT_FALSE(fittedBytes.empty());

    undo();
    EXPECT_TRUE(face().coeffs() == before);
    EXPECT_EQ(shownDetail(), L"Smooth");
    EXPECT_TRUE(face().fittedDetailJpeg().empty());
    // Undo removes the "Photo Detail" entry, leaving the count at the two textures added here.
    EXPECT_EQ(face().detailTextureCount(), firstAdded + 2) << "the photograph's detail is gone from the list";
    EXPECT_TRUE(samePixels(viewFrame(main_->leftPane().display()), lookBefore)) << "the face looks as before the fit";
    EXPECT_TRUE(viewPicture("likento-undone-detail-view.bmp"));

    // Redo is sent as a command to the main window, the same path a menu or accelerator takes.
    SendMessageW(mainWindow(), WM_COMMAND, MAKEWPARAM(MORVANE_CMD_REDO, 0), 0);
    EXPECT_EQ(shownDetail(), L"Photo Detail");
    // Redo brings back the same JPEG bytes, not a re-encoded image.
    EXPECT_TRUE(face().fittedDetailJpeg() == fittedBytes);
    EXPECT_FLOAT_EQ(face().coeffs().block(0, 0)(0, 0), 2.0f);
}

} // namespace
