#pragma once
// The Genetic page: Generate makes eight random variations of the current face, shown as
// pictures around the current face in a 3 x 3 grid of buttons; a click on a picture makes that
// face the current one, as one undo step. Randomness scales the variations.

#include "plastiq/face/CoeffSet.h"
#include "plastiq/pages/MorvaneNumberEdit.h"
#include "plastiq/pages/PlacedControlsPage.h"
#include "platform/win/ScopedGdiObject.h"

#include <array>
#include <string>

class QanCompSamC;

class MorvaneTabGeneticC : public MorvanePlacedControlsPageC {
public:
    static constexpr int randomnessTrackbarId = 1303;
    static constexpr int randomnessEditId = 1306;
    static constexpr int generateId = 1307;
    static constexpr int firstCellId = 1308;
    static constexpr int cellCount = 9;
    static constexpr int centreCell = 4;

    MorvaneTabGeneticC();
    ~MorvaneTabGeneticC() override;

    bool onCreate(HWND window, CREATESTRUCTA* params) override;
    void onDestroy(HWND window) override;
    void onCommand(HWND window, int id, HWND control, int code) override;
    void onHScroll(HWND window, HWND trackbar, int code, int position) override;

    float randomness() const { return randomness_; }
    const QanCoeffSet& cellFace(int cell) const { return cells_[static_cast<size_t>(cell)].face; }

private:
    struct Cell {
        QanCoeffSet face;
        ScopedBitmap picture;
    };

    QanCompSamC& face() const;
    void layoutControls(HWND window) override;
    void generate(HWND window);
    void choose(HWND window, int cell);
    void showPicture(int cell);
    HBITMAP pictureOfPresentFace(HWND window) const;
    void setRandomness(float value);
    void releasePictures();
    // True when the typed text changed the randomness.
    bool commitTyped(const std::string& text);

    float randomness_ = 0.3f;
    std::array<Cell, cellCount> cells_;
    MorvaneNumberEditC randomnessEdit_;
    SIZE pictureBox_{};
    std::array<std::wstring, 3> labels_ = {L"", L"Randomness", L"Generate"};
};
