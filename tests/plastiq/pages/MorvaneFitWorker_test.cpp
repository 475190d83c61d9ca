// The Likento worker: the fit runs off the calling thread on the packed records, and its code and
// result are there when the end-of-fit message arrives.

#include "plastiq/pages/MorvaneFitCancel.h"
#include "plastiq/pages/MorvaneFitWorker.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// What fakeFit saw, kept in a global because a plain function pointer carries no context. The -1
// defaults keep an unset value apart from a real 0.
struct Received {
    DWORD threadId = 0;
    int count = 0;
    std::vector<int> widths;
    int preserve = -1;
    int sideOff = -1;
    int cancelSeen = 0;
};
Received received;
int codeToReturn = 0;

// Has the fitter's signature: it notes its thread and arguments, then blocks until Cancel before
// it returns the chosen code.
int32_t fakeFit(int32_t count, const MvppImage* images, int32_t preserve, int32_t sideOff, MvppFitResult* result)
{
    received.threadId = GetCurrentThreadId();
    received.count = count;
    for (int i = 0; i < count; ++i)
        received.widths.push_back(images[i].width);
    received.preserve = preserve;
    received.sideOff = sideOff;
    // Waits for the user's Cancel as the fitter polls between its steps.
    for (int i = 0; i < 2000 && morvaneFitCancelCallback(0) == 0; ++i)
        Sleep(1);
    // If 2000 polls of about a millisecond pass with no Cancel, this stays 0 and the check on
    // cancelSeen fails.
    received.cancelSeen = morvaneFitCancelCallback(0);
    // 77 marks the result, so the test can see that it reaches the worker's result().
    result->geometryBasisId = 77;
    return codeToReturn;
}

TEST(MorvaneFitWorker, RunsTheFitOnItsOwnThreadAndPostsTheEnd)
{
    for (const int code : {0, -7, -4}) {
        received = {};
        codeToReturn = code;
        MorvanePhotoSet set;
        set.photos[0] = QimRgbaImage(40, 30, 0.0);
        set.points[0] = likentoPlaceTemplate(LikentoKind::frontal, 40, 30);
        set.photos[2] = QimRgbaImage(42, 30, 0.0);
        set.points[2] = likentoPlaceTemplate(LikentoKind::rightProfile, 42, 30);
        MorvaneFitInput input;
        morvanePackFitInput(set, input);
        const HWND page = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        // The cancel flag is shared and stays set from the previous round, so it is cleared before
        // each start.
        morvaneClearFitCancel();
        MorvaneFitWorker worker;
        ASSERT_TRUE(worker.start(fakeFit, &input, 1, 0, page));
        // fakeFit cannot return before the Cancel requested below, so the worker must still report
        // -10 here.
        EXPECT_EQ(worker.resultCode(), -10);
        // The request is made on this thread, and fakeFit's polls on the worker thread must see
        // it.
        morvaneRequestFitCancel(nullptr);
        MSG message{};
        // Pumps until the end-of-fit message arrives. That message is not dispatched, so message
        // still holds its window for the check below.
        while (GetMessageW(&message, nullptr, 0, 0) > 0 && message.message != morvaneMsgFitFinished)
            DispatchMessageW(&message);
        EXPECT_EQ(message.hwnd, page);
        EXPECT_EQ(worker.resultCode(), code);
        EXPECT_EQ(worker.result().geometryBasisId, 77u);
        worker.endThread();
        EXPECT_FALSE(worker.running());
        EXPECT_NE(received.threadId, GetCurrentThreadId());
        // Only slots 0 and 2 are loaded, so two records arrive, 40 and 42 wide, with no gap
        // between them.
        EXPECT_EQ(received.count, 2);
        EXPECT_EQ(received.widths, (std::vector<int>{40, 42}));
        EXPECT_EQ(received.preserve, 1);
        EXPECT_EQ(received.sideOff, 0);
        EXPECT_EQ(received.cancelSeen, 1);
        DestroyWindow(page);
    }
    // Leaves the shared cancel flag clear for later tests.
    morvaneClearFitCancel();
}

} // namespace
