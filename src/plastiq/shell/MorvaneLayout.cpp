/*
 * Keeps the layout class and the UI character set in file-scope variables read and written through
 * accessor functions. Setting the character set also passes it on to the page fonts.
 */
#include "plastiq/shell/MorvaneLayout.h"

#include "plastiq/layout/PageFonts.h"

namespace {

// The small layout is three quarters of the large one in every field, for example 16 to 12 and 680
// to 510.
constexpr MorvaneLayoutClass largeLayout{16, {400, 400}, {400, 192}, {544, 680}};
constexpr MorvaneLayoutClass smallLayout{12, {300, 300}, {300, 144}, {408, 510}};

MorvaneLayoutClass currentLayout = largeLayout;
// The character set is 0 until morvaneSetUiCharSet is called.
unsigned char currentCharSet = 0;

} // namespace

std::optional<MorvaneLayoutClass> morvaneLayoutForWorkAreaWidth(int width)
{
    // Example: a width of 1024 gives the large layout, 800 the small one, 640 none.
    if (width > 800)
        return largeLayout;
    if (width > 640)
        return smallLayout;
    return std::nullopt;
}

const MorvaneLayoutClass& morvaneLayout()
{
    return currentLayout;
}
void morvaneSetLayout(const MorvaneLayoutClass& layout)
{
    currentLayout = layout;
}

unsigned char morvaneUiCharSet()
{
    return currentCharSet;
}
void morvaneSetUiCharSet(unsigned char charSet)
{
    currentCharSet = charSet;
    // The editing pages make their fonts with it too.
    morvaneSetPageCharSet(charSet);
}
