/*
 * Shows the confirmation text and two check boxes for the detail-texture options. Their states are
 * read from stored settings when the page is made, and each is written back as soon as it is
 * clicked. The side-photo box is enabled only when setProfileLoaded was told a profile is loaded.
 */
#include "plastiq/pages/MorvaneTabLikentoStep4.h"

#include "plastiq/layout/PageFonts.h"
#include "plastiq/services/MorvaneSettings.h"

#include <algorithm>

namespace {

const wchar_t* const confirmText = L"Step 4. Confirm\r\n\r\n"
                                   L"This will take 20s to 60s per photo, depending on the speed and number of cores "
                                   L"in your CPU.\r\n\r\n";
const wchar_t* const facialHairLabel = L"Preserve facial hair in detail texture (recommended)";
const wchar_t* const sideDetailLabel = L"Use detail texture from side photos";

// The value starts true and stays so unless the read changes it. useSidePhotoDetail below starts
// false instead.
bool preserveFacialHair()
{
    bool on = true;
    morvaneReadPreserveFacialHair(&on);
    return on;
}

bool useSidePhotoDetail()
{
    bool on = false;
    morvaneReadUseSidePhotoDetail(&on);
    return on;
}

} // namespace

MorvaneTabLikentoStep4C::~MorvaneTabLikentoStep4C() = default;

bool MorvaneTabLikentoStep4C::createControls(HWND window)
{
    text_ = makeLinkText(window, confirmText, textId);
    // Plain check boxes: the page sets their state from the registry and on each click.
    facialHair_ = makeControl(window, L"button", facialHairLabel, BS_CHECKBOX | WS_GROUP | WS_TABSTOP, facialHairId);
    sideDetail_ = makeControl(window, L"button", sideDetailLabel, BS_CHECKBOX | WS_GROUP | WS_TABSTOP, sideDetailId);
    if (text_ == nullptr || facialHair_ == nullptr || sideDetail_ == nullptr)
        return false;
    CheckDlgButton(window, facialHairId, preserveFacialHair() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(window, sideDetailId, useSidePhotoDetail() ? BST_CHECKED : BST_UNCHECKED);
    EnableWindow(sideDetail_, profileLoaded_);
    return true;
}

void MorvaneTabLikentoStep4C::onDestroy(HWND window)
{
    text_ = facialHair_ = sideDetail_ = nullptr;
    MorvaneLikentoStepPageC::onDestroy(window);
}

void MorvaneTabLikentoStep4C::layOut(HWND window, int width, int height)
{
    const int u = layoutUnit_;
    // most leaves 6.5 units below the text. With u = 20 and height 400 it is 400 - 30 - 100 = 270,
    // and the text height is clamped to between 0 and most.
    const int most = height - 3 * u / 2 - 5 * u;
    const int textHeight = std::max(0, std::min(wrappedTextHeight(window, confirmText, width), most));
    placeText(text_, confirmText, 0, width, most);
    // The width adds 20 pixels to the label's text width to make room for the box beside it.
    MoveWindow(facialHair_, 0, textHeight + u, morvaneTextWidth(window, font_.get(), facialHairLabel) + 20, u + 4,
               TRUE);
    MoveWindow(sideDetail_, 0, textHeight + 3 * u, morvaneTextWidth(window, font_.get(), sideDetailLabel) + 20, u + 4,
               TRUE);
}

void MorvaneTabLikentoStep4C::onCommand(HWND window, int id, HWND, int code)
{
    if (code != BN_CLICKED || (id != facialHairId && id != sideDetailId))
        return;
    // BS_CHECKBOX does not toggle itself, so the new state is the opposite of the current one; it
    // is set here and then stored.
    const bool on = IsDlgButtonChecked(window, id) != BST_CHECKED;
    CheckDlgButton(window, id, on ? BST_CHECKED : BST_UNCHECKED);
    if (id == facialHairId)
        morvaneWritePreserveFacialHair(on);
    else
        morvaneWriteUseSidePhotoDetail(on);
}
