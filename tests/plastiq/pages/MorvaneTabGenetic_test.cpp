// The Genetic page in the stand-in main window: variations made with the buttons and the
// randomness controls, read back from the pictures on the buttons and from the face.

#include "TabHostTest.h"

#include "../shell/ScreenPictures.h"
#include "EditTyping.h"
#include "MessagePump.h"
#include "platform/win/ScopedDc.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The picture a button shows, as 32-bit pixels of its width x height; empty without one.
std::vector<uint32_t> buttonPicture(HWND button)
{
    auto* bitmap = reinterpret_cast<HBITMAP>(SendMessageW(button, BM_GETIMAGE, IMAGE_BITMAP, 0));
    BITMAP info{};
    if (bitmap == nullptr || GetObjectW(bitmap, sizeof info, &info) == 0)
        return {};
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = info.bmWidth;
    header.biHeight = -info.bmHeight;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    std::vector<uint32_t> pixels(static_cast<size_t>(info.bmWidth) * static_cast<size_t>(info.bmHeight));
    const ScopedWindowDc screen = ScopedWindowDc::client(nullptr);
    GetDIBits(screen.get(), bitmap, 0, static_cast<UINT>(info.bmHeight), pixels.data(),
              reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS);
    return pixels;
}

size_t distinctColours(const std::vector<uint32_t>& pixels)
{
    std::vector<uint32_t> sorted(pixels);
    std::sort(sorted.begin(), sorted.end());
    return static_cast<size_t>(std::unique(sorted.begin(), sorted.end()) - sorted.begin());
}

bool finite(const QanCoeffSet& coeffs)
{
    for (int b = 0; b < 4; ++b)
        for (uint32_t r = 0; r < coeffs.block(b).rows(); ++r)
            if (!std::isfinite(coeffs.block(b)(r, 0)))
                return false;
    return true;
}

// A host of its own: the face's pictures are drawn in this host's view only.
class GeneticPageTest : public TabHostTest {};

} // namespace

TEST_F(GeneticPageTest, WithoutRandomnessMakesEightCopiesAndAChoiceIsOneUndoStep)
{
    face_->setSliderValue(0, 0, 0, 3.0f);
    const QanCoeffSet start = face_->coeffs();
    host_->selectTab(tabGenetic);
    MorvaneTabGeneticC& genetic = host_->tabs.geneticPage();
    HWND centre = item(genetic, MorvaneTabGeneticC::firstCellId + MorvaneTabGeneticC::centreCell);
    const std::vector<uint32_t> centrePicture = buttonPicture(centre);
    ASSERT_FALSE(centrePicture.empty());
    EXPECT_GT(distinctColours(centrePicture), 50u) << "the picture shows the face, not a plain area";
    EXPECT_TRUE(buttonPicture(item(genetic, MorvaneTabGeneticC::firstCellId)).empty());

    // Randomness 0, typed, generates at once: every cell holds the face and shows its picture.
    typeInto(item(genetic, MorvaneTabGeneticC::randomnessEditId), "0");
    EXPECT_EQ(trackbarPosition(item(genetic, MorvaneTabGeneticC::randomnessTrackbarId)), 0);
    for (int k = 0; k < MorvaneTabGeneticC::cellCount; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(genetic.cellFace(k) == start);
        EXPECT_EQ(buttonPicture(item(genetic, MorvaneTabGeneticC::firstCellId + k)), centrePicture);
    }
    // The pictures went to the back buffer only; the face stays and nothing is an undo step.
    EXPECT_TRUE(face_->coeffs() == start);
    EXPECT_TRUE(host_->steps.empty());

    // Half the range with the trackbar's keys: the outer faces vary, the centre keeps the face.
    HWND trackbar = item(genetic, MorvaneTabGeneticC::randomnessTrackbarId);
    for (int i = 0; i < 5; ++i)
        pressKey(trackbar, VK_NEXT);
    EXPECT_EQ(windowText(item(genetic, MorvaneTabGeneticC::randomnessEditId)), "0.50");
    click(item(genetic, MorvaneTabGeneticC::generateId));
    EXPECT_TRUE(genetic.cellFace(MorvaneTabGeneticC::centreCell) == start);
    EXPECT_FALSE(genetic.cellFace(0) == start);
    EXPECT_FALSE(genetic.cellFace(0) == genetic.cellFace(8));
    EXPECT_NE(buttonPicture(item(genetic, MorvaneTabGeneticC::firstCellId)), centrePicture);
    EXPECT_TRUE(saveWindowPicture(host_->handle(), "genetic-generated-unit16.bmp"));

    const QimRgbaImage before = host_->viewer.frame();
    click(item(genetic, MorvaneTabGeneticC::firstCellId));
    const QanCoeffSet chosen = genetic.cellFace(0);
    EXPECT_TRUE(face_->coeffs() == chosen);
    ASSERT_EQ(host_->steps.size(), 1u);
    EXPECT_EQ(host_->pushes.back().tag, -1);
    EXPECT_GT(differingPixels(before, host_->viewer.frame()), 500);

    // The next variations are made around the chosen face, which the centre now shows.
    click(item(genetic, MorvaneTabGeneticC::generateId));
    EXPECT_TRUE(genetic.cellFace(MorvaneTabGeneticC::centreCell) == chosen);
    EXPECT_TRUE(face_->coeffs() == chosen);

    ASSERT_TRUE(host_->undo());
    EXPECT_TRUE(face_->coeffs() == start);
}

TEST_F(GeneticPageTest, TypedRandomnessIsHeldToItsRangeAndNonNumbersRefused)
{
    host_->selectTab(tabGenetic);
    MorvaneTabGeneticC& genetic = host_->tabs.geneticPage();
    HWND edit = item(genetic, MorvaneTabGeneticC::randomnessEditId);
    HWND trackbar = item(genetic, MorvaneTabGeneticC::randomnessTrackbarId);
    struct Case {
        const char* text;
        float randomness;
        const char* shown;
        int position;
    };
    const Case cases[] = {
        {"0.25", 0.25f, "0.25", 25}, {"2.5", 1.0f, "1.00", 100}, {"nan", 1.0f, "1.00", 100}, {"-1", 0.0f, "0.00", 0},
        {"inf", 0.0f, "0.00", 0},    {"1e38", 0.0f, "0.00", 0},  {"many", 0.0f, "0.00", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        typeInto(edit, c.text);
        EXPECT_FLOAT_EQ(genetic.randomness(), c.randomness);
        EXPECT_EQ(windowText(edit), c.shown);
        EXPECT_EQ(trackbarPosition(trackbar), c.position);
        EXPECT_TRUE(finite(genetic.cellFace(0)));
    }
    // The value typed last is committed when the focus leaves the box, without generating.
    const QanCoeffSet generated = genetic.cellFace(0);
    typeOver(edit, "0.7");
    SetFocus(trackbar);
    pumpMessages();
    EXPECT_FLOAT_EQ(genetic.randomness(), 0.7f);
    EXPECT_EQ(trackbarPosition(trackbar), 70);
    EXPECT_TRUE(genetic.cellFace(0) == generated);
    typeInto(edit, "0.3");
    // Tab leads from the box to Generate.
    pressKey(edit, VK_TAB);
    EXPECT_EQ(GetFocus(), item(genetic, MorvaneTabGeneticC::generateId));
}
