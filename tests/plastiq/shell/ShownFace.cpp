/*
 * Recognises the drawn face in pictures of the view and polls the screen until one appears.
 * showsFace asks for skin in the middle square from middleOf and for one skin-free colour at all
 * four corners. waitForFace takes a screenPicture every pollMs, up to settleMs counted in sleeps
 * only, until a picture shows the face, differs from `unlike` and equals the one before it.
 * viewOnceItShows leaves the polling to waitUntil with the caller's test.
 */
#include "ShownFace.h"

#include "ProgramWindows.h"
#include "ScreenPictures.h"

namespace {

constexpr DWORD settleMs = 15000;
constexpr DWORD pollMs = 100;

} // namespace

RECT middleOf(const QimRgbaImage& picture)
{
    const int w = picture.width(), h = picture.height();
    // For a 100 by 100 picture this is {40, 40, 60, 60}, a 20 by 20 square; integer division
    // rounds each edge down.
    return {2 * w / 5, 2 * h / 5, 3 * w / 5, 3 * h / 5};
}

bool showsFace(const QimRgbaImage& picture)
{
    if (picture.width() < 50 || picture.height() < 50)
        return false;
    if (skinShare(picture, middleOf(picture)) < 0.8)
        return false;
    // The other three corners are compared with this one, so one background colour is needed at
    // all four.
    const QimRgba8 corner = picture.pixel(2, 2);
    const POINT corners[] = {
        {2, 2}, {picture.width() - 3, 2}, {2, picture.height() - 3}, {picture.width() - 3, picture.height() - 3}};
    for (const POINT& at : corners) {
        if (!(picture.pixel(at.x, at.y) == corner))
            return false;
        if (skinShare(picture, {at.x - 1, at.y - 1, at.x + 2, at.y + 2}) > 0.0)
            return false;
    }
    return true;
}

QimRgbaImage waitForFace(HWND display, const QimRgbaImage* unlike)
{
    QimRgbaImage picture, previous;
    for (DWORD waited = 0; waited < settleMs; waited += pollMs) {
        previous = picture;
        picture = screenPicture(display);
        const bool different = unlike == nullptr || meanDifference(picture, *unlike).value_or(255.0) > 1.0;
        // On the first poll previous is empty, the sizes differ and meanDifference gives nothing,
        // which never equals 0.0: at least two polls are needed. A picture whose size differs from
        // `unlike` counts as different through value_or(255.0).
        const bool settled = meanDifference(picture, previous) == 0.0;
        if (showsFace(picture) && different && settled)
            return picture;
        Sleep(pollMs);
    }
    // After 150 polls without success the last picture is returned as is, so the caller still has
    // to check it.
    return picture;
}

QimRgbaImage viewOnceItShows(HWND display, const std::function<bool(const QimRgbaImage&)>& wanted, DWORD deadlineMs)
{
    QimRgbaImage shown;
    waitUntil(
        [&] {
            // shown keeps the last picture the test was asked about, which is what is returned
            // when the deadline passes.
            shown = screenPicture(display);
            return wanted(shown);
        },
        deadlineMs);
    return shown;
}
