// One whole Likento run with the real Ravelfit.dll, on a photograph that the library's own
// renderer made of the generated fitting model with known shape coefficients: the fitted face
// moves toward the photographed one, one Undo gives the old face back, and the detail texture
// of the photograph is shown.

#include "LikentoRunHost.h"
#include "MessagePump.h"
#include "MouseInput.h"
#include "plastiq/image/QimBmpFile.h"

#include <commctrl.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

// LIKENTO_PHOTOGRAPHS is a build macro naming the folder where the fixture has already written
// frontal.bmp, frontal.txt and truth.txt.
const std::string photographs = LIKENTO_PHOTOGRAPHS;

// Euclidean distance between the first column of block (0, 0) and the truth values, taken over the
// shorter of the two. For example, coefficients (1, 2) against truth (1, 0, 5) give sqrt(0 + 4) =
// 2, and the 5 is ignored. An empty truth file gives 0.
double shapeDistance(const QanCoeffSet& face, const std::vector<float>& truth)
{
    const QanBlock& shape = face.block(0, 0);
    double sum = 0;
    for (uint32_t i = 0; i < shape.rows() && i < truth.size(); ++i)
        sum += std::pow(double(shape(i, 0)) - truth[i], 2);
    return std::sqrt(sum);
}

// The frontal photograph the fixture wrote, with its points.
void readFrontal(QimRgbaImage& photo, LikentoPoints& points)
{
    // An ASSERT in a void helper returns only from the helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    ASSERT_TRUE(qimLoadBmp(photographs + "/frontal.bmp", photo)) << "the fixture writes it first";
    std::ifstream pointFile(photographs + "/frontal.txt");
    // Reads "x y" pairs until the stream fails. A missing file yields no points, so the count
    // check below fails.
    for (float x = 0, y = 0; pointFile >> x >> y;)
        points.push_back({x, y});
    // A frontal photograph carries 11 feature points.
    ASSERT_EQ(points.size(), 11u);
}

using LikentoFitTest = LikentoRunTest;

TEST_F(LikentoFitTest, APhotographedFaceIsFittedShownWithItsDetailAndUndoneInOneStep)
{
    QimRgbaImage photo;
    LikentoPoints points;
    ASSERT_NO_FATAL_FAILURE(readFrontal(photo, points));
    std::vector<float> truth;
    std::ifstream truthFile(photographs + "/truth.txt");
    for (float value = 0; truthFile >> value;)
        truth.push_back(value);

    // A copy of the face before the run, compared with the fitted face and with the face after
    // Undo.
    const QanCoeffSet before = face().coeffs();
    placePhotograph(0, photo, points);
    ASSERT_TRUE(walkToStartNow());
    EXPECT_TRUE(screenshot("likento-before-fit.bmp"));
    EXPECT_TRUE(viewPicture("likento-before-fit-face.bmp"));
    pressStartNow();
    ASSERT_NE(progressWindow(), nullptr);
    EXPECT_FALSE(IsWindowEnabled(mainWindow()));
    // The test waits until the run has ended, bounded by the argument; an unfinished fit fails
    // here rather than hanging.
    ASSERT_TRUE(waitForRunEnd(500)) << "the fit did not end";
    EXPECT_TRUE(IsWindowEnabled(mainWindow()));
    // The run must leave the process's current folder where it found it.
    EXPECT_EQ(currentFolder(), startFolder_);

    const double fitted = shapeDistance(face().coeffs(), truth);
    const double old = shapeDistance(before, truth);
    std::printf("shape distance to the photographed face: before %.3f, fitted %.3f\n", old, fitted);
    // Strictly closer: a fit that leaves the face unchanged fails.
    EXPECT_LT(fitted, old);
    std::wstring detail;
    face().detailTextureName(face().selectedDetailTexture(), detail);
    EXPECT_EQ(detail, L"Photo Detail");
    EXPECT_FALSE(face().fittedDetailJpeg().empty());
    // A successful run puts the wizard back at its first step.
    EXPECT_EQ(likento().step(), MorvaneTabPhotoC::stepGuide);
    EXPECT_TRUE(screenshot("likento-fitted.bmp"));
    EXPECT_TRUE(viewPicture("likento-fitted-face.bmp"));

    undo();
    // Exact equality after a single Undo, with nothing left to undo, shows that the fit was
    // recorded as exactly one undo step.
    EXPECT_TRUE(face().coeffs() == before);
    EXPECT_TRUE(main_->undoRing().cannotUndo());
    EXPECT_TRUE(viewPicture("likento-undone-face.bmp"));
}

TEST_F(LikentoFitTest, CancelClickedWithTheMouseDuringTheFitKeepsTheFaceAndThePhotograph)
{
    QimRgbaImage photo;
    LikentoPoints points;
    ASSERT_NO_FATAL_FAILURE(readFrontal(photo, points));
    const QanCoeffSet before = face().coeffs();
    placePhotograph(0, photo, points);
    ASSERT_TRUE(walkToStartNow());
    MessageBoxRecorder boxes;
    pressStartNow();
    const HWND progress = progressWindow();
    ASSERT_NE(progress, nullptr);
    // Once the feature points are fitted, the person changes their mind.
    const DWORD start = GetTickCount();
    // Polls the progress bar (control 1925) until it reports at least one step, or until 60 s
    // pass. MsgWaitForMultipleObjects sleeps up to 50 ms or until input arrives, and the pump
    // keeps this thread's windows answering. The unsigned DWORD subtraction stays correct across a
    // tick-count wrap.
    while (SendMessageW(GetDlgItem(progress, 1925), PBM_GETPOS, 0, 0) < 1 && GetTickCount() - start < 60000) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        pumpMessages();
    }
    // Real mouse input on the progress window's Cancel button (control 1926).
    clickButton(GetDlgItem(progress, 1926));
    ASSERT_TRUE(waitForRunEnd(120)) << "the fit did not end";
    std::printf("the fit ended %.1f s after Start Now\n", double(GetTickCount() - start) / 1000.0);
    // Cancel shows no message box.
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_TRUE(face().coeffs() == before);
    EXPECT_TRUE(face().fittedDetailJpeg().empty());
    EXPECT_TRUE(main_->undoRing().cannotUndo());
    // The wizard stays on its last step, still holding the photograph and its 11 points, so the
    // user can press Start Now again.
    EXPECT_EQ(likento().step(), MorvaneTabPhotoC::stepConfirm);
    EXPECT_TRUE(likento().photoSet().isLoaded(0));
    EXPECT_EQ(likento().photoSet().points[0].size(), 11u);
}

} // namespace
