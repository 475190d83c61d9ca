/*
 * Reads the screen's bits per pixel through a replaceable function pointer, which starts as a
 * reader of the window's client DC. The setter swaps in a new reader and returns the old one so
 * that a test can put it back.
 */
#include "plastiq/shell/MorvaneScreenDepth.h"

#include "platform/win/ScopedDc.h"

namespace {

int deviceColourDepth(HWND window)
{
    // The scoped DC is released when the function returns.
    const ScopedWindowDc dc = ScopedWindowDc::client(window);
    return GetDeviceCaps(dc.get(), BITSPIXEL);
}

MorvaneScreenDepthReader currentReader = deviceColourDepth;

} // namespace

int morvaneScreenColourDepth(HWND window)
{
    return currentReader(window);
}

MorvaneScreenDepthReader morvaneSetScreenDepthReader(MorvaneScreenDepthReader reader)
{
    const MorvaneScreenDepthReader previous = currentReader;
    currentReader = reader != nullptr ? reader : deviceColourDepth;
    return previous;
}
