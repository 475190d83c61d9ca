/*
 * Reads one TIFF image file directory into a TiffDirectory. readTiffDirectory checks that the
 * whole entry table lies inside the file, reads each 12-byte entry and passes it to the handler
 * chosen by its tag, skipping unknown tags. Handlers check the entry's type and take values either
 * from the entry's four-byte field or by seeking to them and back, so the entry loop keeps its
 * place. Any failing handler fails the whole directory.
 */
#include "plastiq/image/TiffDirectory.h"

#include <cmath>

namespace plastiq::image::detail {

namespace {

// field holds the value itself when it fits in four bytes, otherwise the offset of the values,
// both in the file's byte order.
struct Entry {
    uint16_t tag;
    uint16_t type;
    uint32_t count;
    uint8_t field[4];
};

using TagHandler = bool (*)(TiffStream&, const Entry&, TiffDirectory&);

// Reads `count` values of the entry's type at an offset, then returns to the next entry.
template <typename T>
bool readValuesAt(TiffStream& s, uint32_t offset, uint32_t count, uint16_t type, std::vector<T>& values)
{
    // SHORT items are 2 bytes and anything else is read as a 4-byte LONG; fits bounds count by the
    // file's length before resize allocates.
    const uint64_t itemBytes = type == kTiffTypeShort ? 2 : 4;
    if (!s.fits(offset, count, itemBytes))
        return false;
    // The current position is the next entry, so seeking back lets the caller's loop go on.
    const uint64_t back = s.position();
    if (!s.seek(offset))
        return false;
    values.resize(count);
    for (T& v : values) {
        uint32_t wide = 0;
        uint16_t narrow = 0;
        if (type == kTiffTypeShort ? !s.read16(narrow) : !s.read32(wide))
            return false;
        v = static_cast<T>(type == kTiffTypeShort ? narrow : wide);
    }
    return s.seek(back);
}

bool readScalar(const TiffStream& s, const Entry& e, uint32_t& value)
{
    if (e.type == kTiffTypeShort)
        value = s.short0(e.field);
    else if (e.type == kTiffTypeLong)
        value = s.long0(e.field);
    else
        return false;
    return true;
}

bool readShort(const TiffStream& s, const Entry& e, uint16_t& value)
{
    if (e.type != kTiffTypeShort)
        return false;
    value = s.short0(e.field);
    return true;
}

// SHORT lists: up to two values sit in the entry itself.
bool readShortList(TiffStream& s, const Entry& e, std::vector<uint16_t>& values)
{
    if (e.type != kTiffTypeShort)
        return false;
    // Three or more SHORTs take 6 bytes or more, so the field holds their offset; a count of 0
    // leaves the list empty.
    if (e.count > 2)
        return readValuesAt(s, s.long0(e.field), e.count, e.type, values);
    values.clear();
    if (e.count >= 1)
        values.push_back(s.short0(e.field));
    if (e.count == 2)
        values.push_back(s.short1(e.field));
    return true;
}

// SHORT or LONG lists, inline when they fit in four bytes.
bool readOffsetList(TiffStream& s, const Entry& e, std::vector<uint32_t>& values)
{
    if (e.type != kTiffTypeShort && e.type != kTiffTypeLong)
        return false;
    // Sized in 64 bits so a huge count cannot wrap: 2 LONGs are 8 bytes and come from the offset,
    // while 1 LONG or up to 2 SHORTs come from the field.
    const uint64_t bytes = uint64_t(e.count) * (e.type == kTiffTypeShort ? 2 : 4);
    if (bytes > 4)
        return readValuesAt(s, s.long0(e.field), e.count, e.type, values);
    values.clear();
    if (e.type == kTiffTypeLong && e.count == 1)
        values.push_back(s.long0(e.field));
    if (e.type == kTiffTypeShort && e.count >= 1)
        values.push_back(s.short0(e.field));
    if (e.type == kTiffTypeShort && e.count == 2)
        values.push_back(s.short1(e.field));
    return true;
}

bool readRational(TiffStream& s, const Entry& e, uint32_t (&value)[2])
{
    std::vector<uint32_t> pair;
    // A RATIONAL is 8 bytes, so the field always holds an offset; numerator and denominator are
    // read as two LONGs.
    if (e.type != kTiffTypeRational || !readValuesAt(s, s.long0(e.field), 2, kTiffTypeLong, pair))
        return false;
    value[0] = pair[0];
    value[1] = pair[1];
    return true;
}

bool readColourMap(TiffStream& s, const Entry& e, TiffDirectory& d)
{
    if (e.type != kTiffTypeShort || !readValuesAt(s, s.long0(e.field), e.count, e.type, d.colourMap))
        return false;
    for (uint16_t& v : d.colourMap)
        v = static_cast<uint16_t>(std::floor(v * 255.0 / 65535.0 + 0.5));
    return true;
}

TagHandler handlerFor(uint16_t tag)
{
    // A tag seen twice is handled twice, so the later entry's values replace the earlier ones.
    switch (tag) {
    case 254:
        return [](TiffStream& s, const Entry& e, TiffDirectory& d) {
            // The value is stored before the type check, but a non-LONG type still fails the
            // directory.
            d.subfileType = s.long0(e.field);
            return e.type == kTiffTypeLong;
        };
    case 256:
        return [](TiffStream& s, const Entry& e, TiffDirectory& d) { return readScalar(s, e, d.width); };
    case 257:
        return [](TiffStream& s, const Entry& e, TiffDirectory& d) { return readScalar(s, e, d.height); };
    case 258:
        return [](TiffStream& s, const Entry& e, TiffDirectory& d) { return readShortList(s, e, d.bitsPerSample); };
    case 259:
        return [](TiffStream& s, const Entry& e, TiffDirectory& d) { return readShort(s, e, d.compression); };
    case 262:
        return [](TiffStream& s, const Entry& e, TiffDirectory& d) { return readShort(s, e, d.photometric); };
    case 273:
        return [](TiffStream& s, const Entry& e, TiffDirectory& d) { return readOffsetList(s, e, d.stripOffsets); };
    case 277:
        return [](TiffStream& s, const Entry& e, TiffDirectory& d) { return readShort(s, e, d.samplesPerPixel); };
    case 278:
        return [](TiffStream& s, const Entry& e, TiffDirectory& d) { return readScalar(s, e, d.rowsPerStrip); };
    case 279:
        return [](TiffStream& s, const Entry& e, TiffDirectory& d) { return readOffsetList(s, e, d.stripByteCounts); };
    case 282:
        return [](TiffStream& s, const Entry& e, TiffDirectory& d) { return readRational(s, e, d.xResolution); };
    case 283:
        return [](TiffStream& s, const Entry& e, TiffDirectory& d) { return readRational(s, e, d.yResolution); };
    case 296:
        return [](TiffStream& s, const Entry& e, TiffDirectory& d) { return readShort(s, e, d.resolutionUnit); };
    case 320:
        return readColourMap;
    case 338:
        return [](TiffStream& s, const Entry& e, TiffDirectory& d) { return readShortList(s, e, d.extraSamples); };
    default:
        return nullptr;
    }
}

} // namespace

bool readTiffDirectory(TiffStream& stream, uint32_t offset, TiffDirectory& directory)
{
    uint16_t count = 0;
    // offset + 2 skips the entry count; with 12 bytes per entry, fits rejects a table that would
    // run past the file's end.
    if (!stream.seek(offset) || !stream.read16(count) || !stream.fits(offset + 2ull, count, 12))
        return false;
    for (uint16_t i = 0; i < count; ++i) {
        Entry e{};
        if (!stream.read16(e.tag) || !stream.read16(e.type) || !stream.read32(e.count) || !stream.readBytes(e.field, 4))
            return false;
        const TagHandler handler = handlerFor(e.tag);
        if (handler && !handler(stream, e, directory))
            return false;
    }
    // A directory without bits per sample is read as one bit per sample.
    if (directory.bitsPerSample.empty())
        directory.bitsPerSample = {1};
    // The four bytes after the last entry hold the next directory's offset.
    return stream.read32(directory.nextDirectory);
}

} // namespace plastiq::image::detail
