/*
 * Writes an RGBA image as a little-endian, uncompressed TIFF: an 8-byte header pointing to a
 * directory at offset 8, the directory block with its out-of-line values right after it, then the
 * pixel strips. The directory lists the strip offsets, so the strips are planned and the directory
 * size is predicted by directoryBlockBytes before the block is built. qimSaveTiff checks the built
 * block against that prediction, and writeStrips checks each strip's file position against the
 * plan.
 */
#include "plastiq/image/QimTiffFile.h"

#include "common/LastError.h"
#include "plastiq/image/QimFileStream.h"
#include "plastiq/image/TiffDirectory.h"

#include <algorithm>
#include <vector>

using namespace plastiq::image::detail;

namespace {

constexpr uint32_t kRowsPerStrip = 8;
constexpr uint32_t kMaxResolution = 180;

using Bytes = std::vector<uint8_t>;

// Little-endian: put32(0x12345678) appends 78 56 34 12.
void put16(Bytes& b, uint32_t v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(Bytes& b, uint32_t v)
{
    put16(b, v);
    put16(b, v >> 16);
}

// Strip geometry of an image in the layout the writer uses.
struct StripPlan {
    uint32_t samples;
    uint32_t rowsPerStrip;
    uint32_t strips;
    // Offsets stay empty here and are filled by qimSaveTiff, because they depend on the directory
    // size.
    std::vector<uint32_t> offsets;
    std::vector<uint32_t> byteCounts;
};

// A strip holds up to 8 rows and the last strip takes what is left; height must be non-zero.
// Example: 100 x 20 RGB gives rowsPerStrip 8, 3 strips and byte counts 2400, 2400, 1200.
StripPlan planStrips(uint32_t width, uint32_t height, uint32_t samples)
{
    StripPlan plan{samples, std::min(kRowsPerStrip, height), 0, {}, {}};
    plan.strips = (height + plan.rowsPerStrip - 1) / plan.rowsPerStrip;
    for (uint32_t i = 0; i < plan.strips; ++i) {
        const uint32_t rows = i + 1 < plan.strips ? plan.rowsPerStrip : height - plan.rowsPerStrip * (plan.strips - 1);
        plan.byteCounts.push_back(samples * width * rows);
    }
    return plan;
}

// The directory block: entry count, entries, next-directory offset, then the overflow
// data. Offsets into the overflow area are computed from the block's start at 8.
class DirectoryWriter {
public:
    // The directory sits at file offset 8, so overflow data starts at 8 + 2-byte count + 12 bytes
    // per entry + 4-byte next-directory offset. entryCount must equal the number of entries added
    // later, or every overflow offset points to the wrong place.
    explicit DirectoryWriter(size_t entryCount) : overflowStart_(8 + 2 + 12 * uint32_t(entryCount) + 4) {}

    // A SHORT value fills the first two bytes of the 4-byte value field, and the rest is padded
    // with zero.
    void inlineShort(uint16_t tag, uint32_t count, uint16_t value)
    {
        entry(tag, kTiffTypeShort, count);
        put16(entries_, value);
        put16(entries_, 0);
    }
    void inlineLong(uint16_t tag, uint32_t value)
    {
        entry(tag, kTiffTypeLong, 1);
        put32(entries_, value);
    }
    // Values up to 65535 are stored as SHORT, larger ones as LONG.
    void scalar(uint16_t tag, uint32_t value)
    {
        if (value <= 0xFFFF)
            inlineShort(tag, 1, static_cast<uint16_t>(value));
        else
            inlineLong(tag, value);
    }
    void shortsInOverflow(uint16_t tag, const std::vector<uint16_t>& values)
    {
        entry(tag, kTiffTypeShort, uint32_t(values.size()));
        put32(entries_, overflowOffset());
        for (uint16_t v : values)
            put16(overflow_, v);
    }
    // A single value fits in the entry's own value field. More values go to the overflow area, and
    // the entry holds their offset.
    void longs(uint16_t tag, const std::vector<uint32_t>& values)
    {
        if (values.size() == 1)
            return inlineLong(tag, values[0]);
        entry(tag, kTiffTypeLong, uint32_t(values.size()));
        put32(entries_, overflowOffset());
        for (uint32_t v : values)
            put32(overflow_, v);
    }
    void rational(uint16_t tag, uint32_t numerator, uint32_t denominator)
    {
        entry(tag, kTiffTypeRational, 1);
        put32(entries_, overflowOffset());
        put32(overflow_, numerator);
        put32(overflow_, denominator);
    }

    // Entries come out in the order they were added. TIFF requires ascending tag order, and
    // buildDirectory adds them that way. The next-directory offset is 0 because this is the only
    // image.
    Bytes block() const
    {
        Bytes b;
        put16(b, count_);
        b.insert(b.end(), entries_.begin(), entries_.end());
        put32(b, 0);
        b.insert(b.end(), overflow_.begin(), overflow_.end());
        return b;
    }

private:
    void entry(uint16_t tag, uint16_t type, uint32_t count)
    {
        put16(entries_, tag);
        put16(entries_, type);
        put32(entries_, count);
        ++count_;
    }
    uint32_t overflowOffset() const { return overflowStart_ + uint32_t(overflow_.size()); }

    uint32_t overflowStart_;
    uint16_t count_ = 0;
    Bytes entries_;
    Bytes overflow_;
};

// Size of the directory block for a plan, so strip offsets are known before writing.
uint32_t directoryBlockBytes(size_t entryCount, const StripPlan& plan)
{
    // Must mirror buildDirectory. The fixed part is 2 + 12 per entry + 4. BitsPerSample takes 2
    // bytes per sample. The strip offset and byte-count lists take 4 bytes per strip only when
    // there is more than one strip, since one value fits inline. The two resolution rationals take
    // 16. Example: 13 entries, 3 samples and 3 strips give 2 + 156 + 4 + 6 + 24 + 16 = 208.
    const uint32_t listBytes = plan.strips > 1 ? 2 * 4 * plan.strips : 0;
    return 2 + 12 * uint32_t(entryCount) + 4 + 2 * plan.samples + listBytes + 16;
}

Bytes buildDirectory(uint32_t width, uint32_t height, bool alpha, const StripPlan& plan)
{
    // 13 tags, plus ExtraSamples when alpha is written.
    const size_t entryCount = alpha ? 14 : 13;
    DirectoryWriter dir(entryCount);
    dir.inlineLong(254, 0);
    dir.scalar(256, width);
    dir.scalar(257, height);
    // Three or four samples of 8 bits each. This list always goes to the overflow area, as
    // directoryBlockBytes assumes.
    dir.shortsInOverflow(258, std::vector<uint16_t>(plan.samples, 8));
    dir.inlineShort(259, 1, kTiffCompressionNone);
    // Photometric 2 is RGB. Tag 296 with value 2 gives the resolution in inches, and tag 338 with
    // value 2 marks the fourth sample as unassociated alpha.
    dir.inlineShort(262, 1, 2);
    dir.longs(273, plan.offsets);
    dir.inlineShort(277, 1, static_cast<uint16_t>(plan.samples));
    dir.inlineLong(278, plan.rowsPerStrip);
    dir.longs(279, plan.byteCounts);
    // The resolution is the width capped at kMaxResolution, e.g. 100 per inch for a 100-pixel-wide
    // image.
    const uint32_t resolution = std::min(width, kMaxResolution);
    dir.rational(282, resolution, 1);
    dir.rational(283, resolution, 1);
    dir.inlineShort(296, 1, 2);
    if (alpha)
        dir.inlineShort(338, 1, 2);
    return dir.block();
}

bool failWith(LastErrorCode code, const std::string& detail)
{
    lastErrorSet(code, detail);
    return false;
}

// The rows in each strip follow from its byte count, e.g. 1200 / 300 gives 4 rows for the last
// strip of a 100-wide RGB image.
bool writeStrips(std::FILE* file, const QimRgbaImage& image, const StripPlan& plan)
{
    Bytes row(size_t(plan.samples) * size_t(image.width()));
    for (uint32_t strip = 0; strip < plan.strips; ++strip) {
        // A position other than the planned offset means the directory or an earlier strip had
        // another size. The save then fails rather than leave offsets that point elsewhere.
        if (_ftelli64(file) != int64_t(plan.offsets[strip]))
            return false;
        const uint32_t first = strip * plan.rowsPerStrip;
        const uint32_t rows = plan.byteCounts[strip] / uint32_t(row.size());
        for (uint32_t y = first; y < first + rows; ++y) {
            const QimRgba8* in = image.row(int(y));
            for (int x = 0; x < image.width(); ++x) {
                uint8_t* out = &row[size_t(x) * plan.samples];
                out[0] = in[x].r;
                out[1] = in[x].g;
                out[2] = in[x].b;
                if (plan.samples == 4)
                    out[3] = in[x].a;
            }
            if (std::fwrite(row.data(), 1, row.size(), file) != row.size())
                return false;
        }
        // A strip with an odd byte count gets one pad byte, so the next strip starts at the even
        // stride qimSaveTiff planned.
        if (plan.byteCounts[strip] % 2 != 0 && std::fputc(0, file) == EOF)
            return false;
    }
    return true;
}

} // namespace

bool qimSaveTiff(const std::string& path, const QimRgbaImage& image)
{
    // Empty images are refused as well, since planStrips needs a non-zero height.
    if (!image.allocated() || image.width() == 0 || image.height() == 0)
        return failWith(LE_ERROR, "No image content to save.\n");
    const bool alpha = qimAlphaMatters(image);
    const auto width = uint32_t(image.width());
    const auto height = uint32_t(image.height());
    StripPlan plan = planStrips(width, height, alpha ? 4 : 3);
    // Offsets step by a full strip rounded up to even; the last strip may be shorter, but nothing
    // follows it. In the 100 x 20 example the directory ends at 8 + 208 = 216, so the strips start
    // at 216, 2616 and 5016.
    const uint64_t fullStrip = uint64_t(plan.samples) * width * plan.rowsPerStrip;
    uint64_t offset = 8 + directoryBlockBytes(alpha ? 14 : 13, plan);
    for (uint32_t i = 0; i < plan.strips; ++i) {
        // TIFF offsets are 32-bit, so an image whose strips would start beyond that fails before
        // the file is opened.
        if (offset > UINT32_MAX)
            return failWith(LE_FILE_WRITE, path);
        plan.offsets.push_back(uint32_t(offset));
        offset += (fullStrip + 1) / 2 * 2;
    }
    const Bytes directory = buildDirectory(width, height, alpha, plan);
    // Checks that the predicted directory size matches the block actually built, since the strip
    // offsets already depend on it.
    if (8 + directory.size() != plan.offsets[0])
        return failWith(LE_FILE_WRITE, path);

    FilePtr file = openFile(path, "wb");
    if (!file)
        return failWith(LE_FILE_NOT_WRITEABLE, path);
    // "II", 42, then 8 as the offset of the first directory.
    const uint8_t header[8] = {'I', 'I', 42, 0, 8, 0, 0, 0};
    const bool written = std::fwrite(header, 1, 8, file.get()) == 8 &&
                         std::fwrite(directory.data(), 1, directory.size(), file.get()) == directory.size() &&
                         writeStrips(file.get(), image, plan);
    if (!closeFile(file) || !written)
        return failWith(LE_FILE_WRITE, path);
    return true;
}
