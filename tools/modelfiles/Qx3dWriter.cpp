/*
 * Produces keyword files in two steps. qx3dText builds the whole text as UTF-16, and encodeQx3d
 * turns it into bytes in one of three encodings. writeQx3dFile chains the two steps and writes the
 * result.
 */
#include "Qx3dWriter.h"

namespace modelfiles {

std::u16string qx3dText(const std::vector<std::pair<std::string, std::u16string>>& entries)
{
    std::u16string text = u"QX3D0001\r\n";
    for (const auto& [key, value] : entries) {
        // Each char of the key becomes one UTF-16 unit. A single space separates the key from its
        // value, and the value is appended unchanged.
        text.append(key.begin(), key.end());
        text += u' ';
        text += value;
        text += u"\r\n";
    }
    return text;
}

Bytes encodeQx3d(const std::u16string& text, Qx3dEncoding encoding)
{
    LeBytes out;
    switch (encoding) {
    case Qx3dEncoding::Narrow:
        for (char16_t unit : text)
            out.u8(static_cast<uint8_t>(unit & 0xFFu));
        break;
    case Qx3dEncoding::Utf16Le:
        // The mark FF FE is followed by each unit low byte first through u16.
        out.u8(0xFF);
        out.u8(0xFE);
        for (char16_t unit : text)
            out.u16(static_cast<uint16_t>(unit));
        break;
    case Qx3dEncoding::Utf16Be:
        // The mark FE FF is followed by each unit high byte first. This is done by hand because
        // LeBytes only writes little-endian.
        out.u8(0xFE);
        out.u8(0xFF);
        for (char16_t unit : text) {
            out.u8(static_cast<uint8_t>(unit >> 8));
            out.u8(static_cast<uint8_t>(unit & 0xFFu));
        }
        break;
    }
    return out.take();
}

bool writeQx3dFile(const std::string& path, const std::vector<std::pair<std::string, std::u16string>>& entries,
                   Qx3dEncoding encoding)
{
    return writeFileBytes(path, encodeQx3d(qx3dText(entries), encoding));
}

} // namespace modelfiles
