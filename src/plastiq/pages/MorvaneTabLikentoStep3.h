#pragma once
// Step 3 of the Likento wizard, once per loaded photograph: the user places the feature points
// of the guide picture on the photograph, moving one point or all of them with the left button
// and scaling all of them with the right. A face that fills little of the photograph gets a
// second, zoomed look (the refinement view) before the wizard moves on.

#include "plastiq/pages/LikentoDrag.h"
#include "plastiq/pages/LikentoView.h"
#include "plastiq/pages/MorvaneDib.h"
#include "plastiq/pages/MorvaneLikentoStepPage.h"
#include "plastiq/pages/MorvanePhotoSet.h"

#include <string>

class MorvaneTabLikentoStep3C : public MorvaneLikentoStepPageC {
public:
    static constexpr int rotateLeftId = 1940;
    static constexpr int rotateRightId = 1941;

    MorvaneTabLikentoStep3C() : MorvaneLikentoStepPageC("MorvaneTabLikentoStep3Class") {}
    ~MorvaneTabLikentoStep3C() override;

    // Which photograph of the set this page marks; set once by the Likento page.
    void setPhoto(LikentoKind kind, MorvanePhotoSet* photos);
    LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    bool createControls(HWND window) override;
    void onDestroy(HWND window) override;
    void layOut(HWND window, int width, int height) override;
    void onPaint(HWND window) override;
    void onCommand(HWND window, int id, HWND control, int code) override;
    virtual void onMouseMove(HWND window, int x, int y, WPARAM buttons);

    bool inRefinement() const { return refining_; }
    bool needsRefinement() const;
    void enterRefinement();
    void leaveRefinement();
    void clearRefinement() { refining_ = false; }
    // Where the photograph and the guide are drawn, relative to the page.
    RECT photoBox() const { return photoBox_; }
    const LikentoViewMapping& photoView() const { return photoView_; }

private:
    QimRgbaImage& photo() { return photos_->photos[slot()]; }
    LikentoPoints& points() { return photos_->points[slot()]; }
    size_t slot() const { return static_cast<size_t>(kind_) - 1; }
    void layout(int width, int height);
    void renderPhoto();
    void renderGuide();
    void rotate(bool clockwise);
    int pointNear(int x, int y) const;
    bool onPicture(int x, int y) const;
    void onLeftButtonDown(HWND window, int x, int y);
    void endLeftDrag();
    void drawCrosses(HDC dc, const RECT& box, const LikentoViewMapping& view, const LikentoPoints& points,
                     int arm) const;

    LikentoKind kind_ = LikentoKind::frontal;
    MorvanePhotoSet* photos_ = nullptr;
    QimRgbaImage guide_;
    MorvaneDib guideDib_;
    MorvaneDib photoDib_;
    bool refining_ = false;
    // Whether a drag is under way, and the pointer's place at its last movement.
    bool dragging_ = false;
    LikentoDrag leftDrag_;
    int anchorX_ = 0;
    int anchorY_ = 0;
    HWND title_ = nullptr;
    HWND text_ = nullptr;
    HWND rotateLeft_ = nullptr;
    HWND rotateRight_ = nullptr;
    RECT photoBox_{};
    RECT guideBox_{};
    LikentoViewMapping photoView_;
    LikentoViewMapping guideView_;
};
