#pragma once
// The Likento page: a four-step wizard that builds a face from photographs. It shows one step
// page at a time under its title and Reset, Back and Next (Start Now on the last step) along its
// bottom edge. The photographs, their points and the step live in the page object, so the wizard
// resumes where it was when its tab is selected again.

#include "plastiq/pages/LikentoSteps.h"
#include "plastiq/pages/MorvaneFitCancel.h"
#include "plastiq/pages/MorvaneFitParams.h"
#include "plastiq/pages/MorvanePhotoSet.h"
#include "plastiq/pages/MorvaneTabLikentoStep1.h"
#include "plastiq/pages/MorvaneTabLikentoStep2.h"
#include "plastiq/pages/MorvaneTabLikentoStep3.h"
#include "plastiq/pages/MorvaneTabLikentoStep4.h"
#include "plastiq/services/MorvaneWorkingFolder.h"
#include "plastiq/view/QanWinPage.h"
#include "platform/win/ScopedGdiObject.h"

#include <array>
#include <memory>
#include <string>

class MvModalProgressBar;

class MorvaneTabPhotoC : public QanWinViewPageT<QanWinBasicC> {
public:
    static constexpr int resetId = 1900;
    static constexpr int backId = 1901;
    static constexpr int nextId = 1902;
    static constexpr int startId = 1903;

    // Step indexes: guidance, photographs, frontal points, left and right profile points, confirm.
    enum Step { stepGuide = 0, stepPhotos, stepFrontal, stepLeft, stepRight, stepConfirm };

    MorvaneTabPhotoC();
    ~MorvaneTabPhotoC() override;

    LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    bool onCreate(HWND window, CREATESTRUCTA* params) override;
    void onDestroy(HWND window) override;
    void onSize(HWND window, UINT type, int cx, int cy) override;
    void onPaint(HWND window) override;
    void onCommand(HWND window, int id, HWND control, int code) override;

    // The run on the worker thread, from Start Now to the end-of-fit message.
    void startFit(HWND window);
    static unsigned __stdcall fitThread(void* params);
    void onFitFinished(HWND window);
    void endThread();
    void pushUndo(HWND window, int tag);

    int step() const { return step_; }
    MorvanePhotoSet& photoSet() { return photos_; }
    // The window of the step shown now; null while none is.
    HWND stepWindow();
    MorvaneTabLikentoStep3C& pointsPage(int slot) { return pointPages_[static_cast<size_t>(slot)]; }
    // Back to the first step with no photographs, as Reset and a successful run leave it.
    void resetWizard(HWND window);

private:
    MorvaneLikentoStepPageC& stepPage(int step);
    bool createStepPage(HWND window);
    bool createButtons(HWND window);
    HWND makeButton(HWND window, HWND* button, int id, const std::wstring& label);
    void layout(int width, int height);
    void goNext(HWND window);
    void goBack(HWND window);
    void moveToStep(HWND window, int step);
    LikentoProgress progress() const;
    void releaseResources();

    ScopedFont font_;
    int step_ = stepGuide;
    MorvanePhotoSet photos_;
    MorvaneTabLikentoStep1C guidePage_;
    MorvaneTabLikentoStep2C photosPage_;
    std::array<MorvaneTabLikentoStep3C, 3> pointPages_;
    MorvaneTabLikentoStep4C confirmPage_;
    HWND reset_ = nullptr;
    HWND back_ = nullptr;
    HWND next_ = nullptr;
    HWND start_ = nullptr;
    std::wstring title_ = L"Morvane Likento";
    std::array<std::wstring, 3> buttonLabels_ = {L"Reset", L"Back", L"Next"};
    std::wstring startLabel_ = L"Start Now";
    RECT titleBox_{};
    RECT stepBox_{};
    std::array<RECT, 3> buttonBoxes_{};

    MorvaneFitParams fitParams_;
    std::unique_ptr<MvModalProgressBar> progress_;
    // What the fitter's callback advances while progress_ is shown.
    MorvaneFitProgressSink progressSink_{};
    // The current folder of the user, given back when the run ends.
    std::unique_ptr<MorvaneWorkingFolderKeeper> runFolder_;
};
