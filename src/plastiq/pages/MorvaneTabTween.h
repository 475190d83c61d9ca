#pragma once
// The Tween page: blends the face from the anchor (the face when the page opened, or when a face
// was last opened) toward a target face read from a ".mv" file. One vertical trackbar per
// coefficient block sets its weight from -50 (away from the target) to 150 (past it); sync locks
// couple the shape and colour trackbars. Three pictures show the target from the front, at 30
// degrees and in profile.

#include "plastiq/face/CoeffSet.h"
#include "plastiq/pages/FolderSetting.h"
#include "plastiq/pages/MorvaneDib.h"
#include "plastiq/pages/PlacedControlsPage.h"

#include <array>
#include <string>

class QanCompSamC;

class MorvaneTabTweenC : public MorvanePlacedControlsPageC {
public:
    static constexpr int loadTargetId = 1400;
    // Symmetric shape, symmetric colour, asymmetric shape, asymmetric colour.
    static constexpr int firstTrackbarId = 1401;
    static constexpr int syncLockId = 1405;
    static constexpr int asymmetricSyncLockId = 1406;

    MorvaneTabTweenC();

    void setOpenFolderSetting(MorvaneFolderSetting setting) { openFolder_ = std::move(setting); }

    LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    bool onCreate(HWND window, CREATESTRUCTA* params) override;
    void onDestroy(HWND window) override;
    void onCommand(HWND window, int id, HWND control, int code) override;
    void onVScroll(HWND window, HWND trackbar, int code, int position) override;
    void onPaint(HWND window) override;

    // Reads a target face; false after telling the user why (the target then stays).
    bool loadTarget(HWND window, std::string path);
    // The face as it is becomes the anchor and every weight goes back to 0.
    void reanchor();

    const QanCoeffSet& anchorFace() const { return anchor_; }
    const QanCoeffSet& targetFace() const { return target_; }
    int position(int block) const { return positions_[static_cast<size_t>(block)]; }
    bool hasPreviews() const { return !previews_[0].empty(); }

private:
    QanCompSamC& face() const;
    void layoutControls(HWND window) override;
    void layoutTrackbars(int labelTop, int bottom);
    void layoutMarks(HWND window, int trackbarTop, int trackbarHeight, int left, int right);
    void setUpControls(HWND window);
    void rebuildPreviews(HWND window);
    void applyBlend();
    void moveTrackbar(int index, int position);

    QanCoeffSet anchor_;
    QanCoeffSet target_;
    std::array<int, 4> positions_{};
    bool syncLock_ = true;
    bool asymmetricSyncLock_ = true;
    // Whether the model has named asymmetric shape and colour controls, as when the page opened.
    std::array<bool, 2> asymmetric_{};
    std::array<MorvaneDib, 3> previews_;
    std::array<RECT, 3> previewBoxes_{};
    std::array<std::wstring, 11> labels_;
    MorvaneFolderSetting openFolder_;
};
