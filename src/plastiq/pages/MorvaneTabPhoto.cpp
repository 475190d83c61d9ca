/*
 * Runs the Likento wizard: a title, one step page at a time in stepBox_, and reset, back and next
 * buttons, with next replaced by start on the last step. All the step pages are members that share
 * photos_, so each step reads and writes the same photographs and points. step_ picks which page
 * is open. Next and Back check the current step's inputs and refinement before moving, and a fit
 * started from the last step reports back with qanMsgFitFinished.
 */
#include "plastiq/pages/MorvaneTabPhoto.h"

#include "plastiq/layout/PageFonts.h"
#include "plastiq/services/MvModalProgressBar.h"
#include "plastiq/util/QutMessageBox.h"
#include "platform/win/ScopedDc.h"
#include "platform/win/ScopedDeferredMoves.h"
#include "platform/win/ScopedSelection.h"

namespace {

void showError(HWND window, const char* text)
{
    qutMessageBoxA(window, text, "Error", MB_OK | MB_ICONERROR);
}

// Indexed by point-page slot: frontal, left profile, right profile.
const char* const missingPoints[3] = {"You didn't assign fiducials for the frontal image.",
                                      "You didn't assign fiducials for the left profile image.",
                                      "You didn't assign fiducials for the right profile image."};

} // namespace

MorvaneTabPhotoC::MorvaneTabPhotoC() : QanWinViewPageT("MorvaneTabPhotoClass", false)
{
    photosPage_.setPhotoSet(&photos_);
    // The point pages take kinds in slot order, so pointPages_[i] marks photos_ slot i.
    const LikentoKind kinds[3] = {LikentoKind::frontal, LikentoKind::leftProfile, LikentoKind::rightProfile};
    for (size_t i = 0; i < pointPages_.size(); ++i)
        pointPages_[i].setPhoto(kinds[i], &photos_);
}

// The worker thread is ended before the resources are released.
MorvaneTabPhotoC::~MorvaneTabPhotoC()
{
    endThread();
    releaseResources();
}

LRESULT MorvaneTabPhotoC::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case qanMsgFitFinished:
        onFitFinished(window);
        return 0;
    case WM_MOUSEWHEEL:
        // Nothing here scrolls; passed on, the wheel would go up to the tab host, which sends it back.
        return 0;
    default:
        return QanWinBasicC::windowProc(window, message, wParam, lParam);
    }
}

bool MorvaneTabPhotoC::onCreate(HWND window, CREATESTRUCTA*)
{
    hwnd = window;
    font_.reset(morvaneCreatePageFont(layoutUnit_));
    if (!font_)
        return false;
    title_ = morvaneString(hinstance, 115);
    for (size_t i = 0; i < buttonLabels_.size(); ++i)
        buttonLabels_[i] = morvaneString(hinstance, 116 + unsigned(i));
    // Every step page gets the unit, so a page made later lays out at the same scale.
    for (int step = stepGuide; step <= stepConfirm; ++step)
        stepPage(step).setLayoutUnit(layoutUnit_);
    RECT client;
    GetClientRect(window, &client);
    // The boxes are computed before the step page and buttons are made, since both are placed from
    // them.
    layout(client.right, client.bottom);
    // A page made again resumes at a step chosen from step_ and from what has been loaded and
    // marked so far.
    step_ = likentoResumeStep(step_, progress());
    if (!createStepPage(window) || !createButtons(window))
        return false;
    forgetUndoTag(window);
    return true;
}

void MorvaneTabPhotoC::onDestroy(HWND window)
{
    // A running worker still writes into the fit block; the page waits for it before it goes.
    endThread();
    forgetUndoTag(window);
    releaseResources();
    forgetWindow();
}

void MorvaneTabPhotoC::releaseResources()
{
    // The buttons go with the page window, so only the handles are cleared, and makeButton then
    // makes the buttons again next time.
    reset_ = back_ = next_ = start_ = nullptr;
    font_.reset();
}

MorvaneLikentoStepPageC& MorvaneTabPhotoC::stepPage(int step)
{
    switch (step) {
    case stepGuide:
        return guidePage_;
    case stepPhotos:
        return photosPage_;
    case stepConfirm:
        return confirmPage_;
    default:
        // Any other step is a point step, mapped to pointPages_ by its distance from stepFrontal.
        return pointPages_[size_t(step - stepFrontal)];
    }
}

HWND MorvaneTabPhotoC::stepWindow()
{
    MorvaneLikentoStepPageC& page = stepPage(step_);
    return page.isOpen() ? page.handle() : nullptr;
}

// The loaded flags and point counts of the three slots, in slot order, which the step functions
// use to choose where to go.
LikentoProgress MorvaneTabPhotoC::progress() const
{
    return {photos_.isLoaded(0),      photos_.isLoaded(1),      photos_.isLoaded(2),
            photos_.points[0].size(), photos_.points[1].size(), photos_.points[2].size()};
}

// With u = 20, width 500 and height 400, the title is 20 high and stepBox_ runs from y 30 to 350
// (height - u - c). The three 110-wide buttons sit at x 0, 130 and 260, from y 370 to 400.
void MorvaneTabPhotoC::layout(int width, int height)
{
    const int u = layoutUnit_;
    const int c = 3 * u / 2;
    const int d = 5 * u + u / 2;
    titleBox_ = {0, 0, width, u};
    const int stepTop = u + u / 2;
    stepBox_ = {0, stepTop, width, stepTop + (height - u - c - stepTop)};
    for (size_t k = 0; k < buttonBoxes_.size(); ++k) {
        const int left = int(k) * (d + u);
        buttonBoxes_[k] = {left, height - c, left + d, height};
    }
}

bool MorvaneTabPhotoC::createStepPage(HWND window)
{
    // The confirm page reads this in createControls to enable its side-detail box, so it is told
    // before it is made.
    if (step_ == stepConfirm)
        confirmPage_.setProfileLoaded(photos_.isLoaded(1) || photos_.isLoaded(2));
    return stepPage(step_).create(hinstance, window, stepBox_);
}

HWND MorvaneTabPhotoC::makeButton(HWND window, HWND* button, int id, const std::wstring& label)
{
    if (*button == nullptr) {
        // Start takes the third box, the same one as next. The other ids index the boxes by their
        // distance from resetId.
        const RECT& box = buttonBoxes_[size_t(id == startId ? 2 : id - resetId)];
        *button = CreateWindowExW(0, L"button", label.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP, box.left, box.top,
                                  box.right - box.left, box.bottom - box.top, window, morvaneControlId(id), hinstance,
                                  nullptr);
        if (*button != nullptr)
            SendMessageW(*button, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), TRUE);
    }
    return *button;
}

bool MorvaneTabPhotoC::createButtons(HWND window)
{
    const bool last = step_ == stepConfirm;
    // Next and start share a place, so the one not wanted at this step is destroyed before the
    // other is made.
    destroyWindowHandle(last ? &next_ : &start_);
    HWND forward =
        last ? makeButton(window, &start_, startId, startLabel_) : makeButton(window, &next_, nextId, buttonLabels_[2]);
    if (makeButton(window, &reset_, resetId, buttonLabels_[0]) == nullptr ||
        makeButton(window, &back_, backId, buttonLabels_[1]) == nullptr || forward == nullptr)
        return false;
    const bool moved = step_ > stepGuide;
    HWND focus = GetFocus();
    // Reset and back are disabled at the first step, so focus on either moves to the forward
    // button first.
    if (!moved && (focus == reset_ || focus == back_))
        SetFocus(forward);
    EnableWindow(reset_, moved);
    EnableWindow(back_, moved);
    EnableWindow(forward, TRUE);
    return true;
}

void MorvaneTabPhotoC::moveToStep(HWND window, int step)
{
    // The open step page closes before step_ changes, since stepPage would then name a different
    // page.
    stepPage(step_).close();
    step_ = step;
    createButtons(window);
    createStepPage(window);
}

void MorvaneTabPhotoC::goNext(HWND window)
{
    if (step_ == stepConfirm)
        return;
    // Every later step needs the frontal photograph.
    if (step_ == stepPhotos && !photos_.isLoaded(0)) {
        showError(window, "You didn't specify the frontal image.");
        return;
    }
    if (step_ >= stepFrontal && step_ <= stepRight) {
        const size_t slot = size_t(step_ - stepFrontal);
        MorvaneTabLikentoStep3C& page = pointPages_[slot];
        // The kind is slot + 1, the inverse of slot() in the point page.
        if (photos_.points[slot].size() != likentoPointCount(LikentoKind(slot + 1))) {
            showError(window, missingPoints[slot]);
            return;
        }
        // A small face gets a zoomed look at its points before the wizard moves on.
        if (page.isOpen() && !page.inRefinement() && page.needsRefinement()) {
            page.enterRefinement();
            return;
        }
    }
    // The next step is chosen from progress, not only from step_.
    moveToStep(window, likentoNextStep(step_, progress()));
}

void MorvaneTabPhotoC::goBack(HWND window)
{
    if (step_ == stepGuide)
        return;
    if (step_ >= stepFrontal && step_ <= stepRight) {
        MorvaneTabLikentoStep3C& page = pointPages_[size_t(step_ - stepFrontal)];
        // Back first leaves refinement and stays on the same step.
        if (page.isOpen() && page.inRefinement()) {
            page.leaveRefinement();
            return;
        }
    }
    moveToStep(window, likentoPreviousStep(step_, progress()));
}

void MorvaneTabPhotoC::resetWizard(HWND window)
{
    stepPage(step_).close();
    step_ = stepGuide;
    photos_.clear();
    // The point page's window was just closed, so only the refinement flag is reset.
    for (MorvaneTabLikentoStep3C& page : pointPages_)
        page.clearRefinement();
    // With no window only the state is reset; the page and buttons are made when the window is
    // created.
    if (window != nullptr) {
        createButtons(window);
        createStepPage(window);
    }
}

void MorvaneTabPhotoC::onCommand(HWND window, int id, HWND, int code)
{
    if (code != BN_CLICKED)
        return;
    switch (id) {
    case resetId:
        if (step_ != stepGuide)
            resetWizard(window);
        break;
    case backId:
        goBack(window);
        break;
    case nextId:
        goNext(window);
        break;
    case startId:
        startFit(window);
        break;
    default:
        break;
    }
}

void MorvaneTabPhotoC::onSize(HWND window, UINT type, int cx, int cy)
{
    if (type == SIZE_MINIMIZED)
        return;
    layout(cx, cy);
    {
        // The four windows are moved in one deferred batch, and any not yet made are skipped.
        ScopedDeferredMoves moves(4);
        const auto place = [&moves](HWND control, const RECT& box) {
            if (control != nullptr)
                moves.move(control, box, SWP_NOZORDER | SWP_NOACTIVATE);
        };
        place(stepWindow(), stepBox_);
        place(reset_, buttonBoxes_[0]);
        place(back_, buttonBoxes_[1]);
        place(next_ != nullptr ? next_ : start_, buttonBoxes_[2]);
    }
    InvalidateRect(window, nullptr, TRUE);
}

void MorvaneTabPhotoC::onPaint(HWND window)
{
    const ScopedPaintDc paint(window);
    HDC dc = paint.get();
    const ScopedSelection font(dc, font_.get());
    // The title is drawn in the page font over the erased background.
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, title_.c_str(), -1, &titleBox_, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
}
