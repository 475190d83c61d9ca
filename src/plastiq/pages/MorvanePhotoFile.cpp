/*
 * Loads a photograph the user chose and, when it can't be loaded, builds a sentence saying why:
 * the file can't be opened, a reader's own last-error text, or a general note on the readable
 * formats. The last-error store is cleared before the read so that only this read's error can be
 * reported.
 */
#include "plastiq/pages/MorvanePhotoFile.h"

#include "common/LastError.h"
#include "plastiq/image/QimImageFile.h"
#include "plastiq/util/QutStrings.h"
#include "platform/win/ScopedKernelHandle.h"

#include <windows.h>

namespace {

bool canOpen(const std::wstring& path)
{
    const ScopedKernelHandle file(
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    return static_cast<bool>(file);
}

// Checks run from the most basic cause to the least: an unopenable file first, then a reader's
// stated error, then the general format message.
std::wstring reasonOfFailure(const std::wstring& path)
{
    if (!canOpen(path))
        return L"The file cannot be opened.";
    // The TGA reader says what is wrong; the system's decoders say nothing.
    std::string text;
    if (!lastErrorText(text))
        return qutToWide(text) + L".";
    return L"The file is not an image in a format that can be read (BMP, JPEG, TGA or TIFF).";
}

} // namespace

bool morvaneLoadPhoto(const std::wstring& path, QimRgbaImage& image, std::wstring& whyNot)
{
    lastErrorClear();
    QimRgbaImage read;
    if (!qimLoadImageAny(path, read)) {
        whyNot = reasonOfFailure(path);
        // Clearing after the reason is built leaves the store clear for the caller, as the header
        // promises.
        lastErrorClear();
        return false;
    }
    if (read.width() <= 0 || read.height() <= 0) {
        whyNot = L"The image has no pixels.";
        return false;
    }
    // The output is assigned only once both checks pass, so a failed or empty read leaves `image`
    // as it was.
    image = read;
    return true;
}
