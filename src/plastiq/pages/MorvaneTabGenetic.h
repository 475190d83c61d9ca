#pragma once
// The Genetic page: Generate makes eight random variations of the current face, shown as
// pictures around the current face in a 3 x 3 grid of buttons; a click on a picture makes that
// face the current one, as one undo step. Randomness scales the variations.

#include "plastiq/face/CoeffSet.h"
#include "plastiq/pages/PlacedControls.h"
#include "plastiq/view/QanWinPage.h"
#include "platform/win/ScopedGdiObject.h"

#include <array>
#include <string>
#include <vector>

class QanCompSamC;

class MorvaneTabGeneticC : public QanWinViewPageT<QanWinBasicC> {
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
    void onSize(HWND window, UINT type, int cx, int cy) override;

    float randomness() const { return randomness_; }
    const QanCoeffSet& cellFace(int cell) const { return cells_[static_cast<size_t>(cell)].face; }

private:
    struct Cell {
        QanCoeffSet face;
        HBITMAP picture = nullptr; // owned
    };

    QanCompSamC& face() const;
    void layoutControls(HWND window);
    void generate(HWND window);
    void choose(HWND window, int cell);
    void showPicture(int cell);
    HBITMAP pictureOfPresentFace(HWND window) const;
    void setRandomness(float value);
    void releasePictures();
    HWND control(int id) const { return GetDlgItem(hwnd, id); }
    static LRESULT CALLBACK staticEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT editProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
    // True when the typed text changed the randomness.
    bool commitTyped(HWND edit);

    ScopedFont pageFont_;
    float randomness_ = 0.3f;
    std::array<Cell, cellCount> cells_;
    WNDPROC oldEditProc_ = nullptr;
    SIZE pictureBox_{};
    std::array<std::wstring, 3> labels_ = {L"", L"Randomness", L"Generate"};
    std::vector<MorvanePlacedControl> placed_;
};
