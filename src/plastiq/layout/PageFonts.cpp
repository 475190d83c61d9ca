/*
 * Keeps the character set for page fonts in a file-local variable set by morvaneSetPageCharSet,
 * and gathers small Win32 helpers for page layout: font creation, work-area width, text measuring,
 * resource strings and control ids.
 */
#include "plastiq/layout/PageFonts.h"

#include "plastiq/util/QutStrings.h"
#include "platform/win/ScopedDc.h"
#include "platform/win/ScopedSelection.h"

namespace {

BYTE uiCharSet = 0;

} // namespace

BYTE morvanePageCharSet()
{
    return uiCharSet;
}

void morvaneSetPageCharSet(BYTE charSet)
{
    uiCharSet = charSet;
}

HFONT morvaneCreatePageFont(int height)
{
    LOGFONTA description{};
    description.lfHeight = height;
    description.lfWeight = 400;
    description.lfCharSet = uiCharSet;
    lstrcpyA(description.lfFaceName, "Arial");
    return CreateFontIndirectA(&description);
}

int morvaneWorkAreaWidth()
{
    RECT area{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area.right - area.left;
}

int morvaneSliderRowFontHeight(int layoutUnit)
{
    // Work areas wider than 820 pixels get a font 2 units smaller: 10 becomes 8.
    return morvaneWorkAreaWidth() > 820 ? layoutUnit - 2 : layoutUnit;
}

int morvaneTextWidth(HWND window, HFONT font, const std::wstring& text)
{
    const ScopedWindowDc dc = ScopedWindowDc::client(window);
    const ScopedSelection selected(dc.get(), font);
    SIZE size{};
    GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

std::wstring morvaneString(HINSTANCE instance, unsigned id)
{
    std::wstring text;
    qutLoadStringResource(instance, id, text);
    return text;
}

HMENU morvaneControlId(int id)
{
    // Win32 takes a child control's id through an HMENU parameter.
    return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id));
}
