/*
 * Tests the TIFF reader and writer with files assembled in memory by TiffBuilder, which lays out a
 * header, the strips and one directory and fills in strip offsets and byte counts. Tests set tags
 * on a builder, add strips packed by packRows or hand-written compressed bytes, write the result,
 * load it and compare pixels with the samples that produced them. Malformed files come from
 * greyTiff with one tag changed or from withEntryCount patching a built file, and loadFails checks
 * that each load fails, leaves the image as it was and reports an error code, which it then
 * clears. Saved files are checked by reading directory entries back with entryValue and by loading
 * them again.
 */
#include "plastiq/image/QimTiffFile.h"

#include "FileFixtures.h"
#include "common/LastError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// Field type codes for directory entries: a SHORT takes 2 bytes, a LONG 4 and a RATIONAL two
// LONGs.
constexpr uint16_t kShort = 3;
constexpr uint16_t kLong = 4;
constexpr uint16_t kRational = 5;

// One directory entry before layout; a RATIONAL's values are numerator and denominator pairs, so
// its count is half their number.
struct Tag {
    uint16_t tag;
    uint16_t type;
    std::vector<uint32_t> values;
};

// A one-directory TIFF: header, the strips from offset 8, the directory, then the
// values that do not fit in their entries. Strip offsets and byte counts are added.
class TiffBuilder {
public:
    // Width and height go in as tags 256 and 257 of type LONG; a test may replace them with set.
    TiffBuilder(bool bigEndian, uint32_t width, uint32_t height) : bigEndian_(bigEndian)
    {
        set(256, kLong, {width});
        set(257, kLong, {height});
    }
    // Removes any entry with the same tag before appending, so each tag appears once; order does
    // not matter because build sorts by tag.
    TiffBuilder& set(uint16_t tag, uint16_t type, std::vector<uint32_t> values)
    {
        tags_.erase(std::remove_if(tags_.begin(), tags_.end(), [&](const Tag& t) { return t.tag == tag; }),
                    tags_.end());
        tags_.push_back({tag, type, std::move(values)});
        return *this;
    }
    // Removes a tag, so that a test can build a file lacking it.
    TiffBuilder& drop(uint16_t tag)
    {
        tags_.erase(std::remove_if(tags_.begin(), tags_.end(), [&](const Tag& t) { return t.tag == tag; }),
                    tags_.end());
        return *this;
    }
    // Each call adds one strip; build stores them in call order.
    TiffBuilder& strip(Bytes data)
    {
        strips_.push_back(std::move(data));
        return *this;
    }

    // Returns the bytes of the whole file without changing the builder, so a test can set a tag
    // again and rebuild.
    Bytes build() const
    {
        Bytes file;
        file = bigEndian_ ? Bytes{'M', 'M', 0, 42} : Bytes{'I', 'I', 42, 0};
        // The first-directory offset is written as zero and patched once the strips are placed.
        u32(file, 0);
        std::vector<uint32_t> offsets;
        std::vector<uint32_t> counts;
        for (const Bytes& s : strips_) {
            offsets.push_back(uint32_t(file.size()));
            counts.push_back(uint32_t(s.size()));
            file.insert(file.end(), s.begin(), s.end());
            // Pads each strip to an even length so the next strip and the directory start on an
            // even offset.
            if (file.size() % 2)
                file.push_back(0);
        }
        std::vector<Tag> tags = tags_;
        // Offsets (273) and byte counts (279) are added only when the test has not set them, which
        // lets a malformed case supply its own.
        if (!strips_.empty() && !has(273))
            tags.push_back({273, kLong, offsets});
        if (!strips_.empty() && !has(279))
            tags.push_back({279, kLong, counts});
        std::sort(tags.begin(), tags.end(), [](const Tag& a, const Tag& b) { return a.tag < b.tag; });

        const uint32_t directory = uint32_t(file.size());
        putAt(file, 4, directory);
        // Values too large for an entry go after the directory: 2 bytes of entry count, 12 per
        // entry and 4 for the next-directory offset. For greyTiff's six entries at directory 16
        // this is 16 + 2 + 72 + 4 = 94.
        uint32_t overflow = directory + 2 + 12 * uint32_t(tags.size()) + 4;
        Bytes values;
        u16(file, uint32_t(tags.size()));
        for (const Tag& t : tags) {
            u16(file, t.tag);
            u16(file, t.type);
            // For RATIONAL the count is in pairs: values {72, 1} give count 1.
            const uint32_t count = t.type == kRational ? uint32_t(t.values.size() / 2) : uint32_t(t.values.size());
            u32(file, count);
            const size_t bytes = t.values.size() * (t.type == kShort ? 2 : 4);
            // Up to 4 bytes of non-rational values sit in the entry's value field; larger ones,
            // and every rational, go in the values area with their offset in the entry. Three
            // SHORTs take 6 bytes, so bits per sample {8, 8, 8} moves out of the entry.
            Bytes& target = bytes <= 4 && t.type != kRational ? file : values;
            if (&target == &values)
                u32(file, overflow + uint32_t(values.size()));
            for (uint32_t v : t.values)
                t.type == kShort ? u16(target, v) : u32(target, v);
            // Inline values are padded to the 4-byte field, so one SHORT gets two zero bytes.
            for (size_t pad = bytes; &target == &file && pad < 4; ++pad)
                file.push_back(0);
        }
        // A next-directory offset of zero ends the directory chain.
        u32(file, 0);
        // Overflow values are appended in the order their entries were written, matching the
        // offsets computed above.
        file.insert(file.end(), values.begin(), values.end());
        return file;
    }

private:
    bool has(uint16_t tag) const
    {
        return std::any_of(tags_.begin(), tags_.end(), [&](const Tag& t) { return t.tag == tag; });
    }
    // Every number follows the byte order chosen at construction.
    void u16(Bytes& b, uint32_t v) const { bigEndian_ ? appendBe16(b, v) : appendLe16(b, v); }
    void u32(Bytes& b, uint32_t v) const { bigEndian_ ? appendBe32(b, v) : appendLe32(b, v); }
    // Overwrites 4 bytes at a position that must already lie within b, in the file's byte order.
    void putAt(Bytes& b, size_t at, uint32_t v) const
    {
        Bytes tmp;
        u32(tmp, v);
        std::copy(tmp.begin(), tmp.end(), b.begin() + long(at));
    }

    bool bigEndian_;
    std::vector<Tag> tags_;
    std::vector<Bytes> strips_;
};

// Packs samples of `bits` bits per row, most significant first.
Bytes packRows(uint32_t width, uint32_t height, unsigned bits,
               const std::function<unsigned(uint32_t, uint32_t)>& sample)
{
    // Each row starts on a byte boundary, so 7 one-bit samples take 1 byte and 5 two-bit samples
    // take 2.
    const size_t rowBytes = (size_t(width) * bits + 7) / 8;
    Bytes data(rowBytes * height, 0);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const size_t bit = size_t(x) * bits;
            // Shifts each sample into its slot from the most significant end: with 2 bits, x = 1
            // starts at bit 2 and shifts by 8 - 2 - 2 = 4. Samples must be below 2^bits or they
            // spill into their neighbours.
            data[y * rowBytes + bit / 8] |= static_cast<uint8_t>(sample(x, y) << (8 - bits - bit % 8));
        }
    return data;
}

class QimTiffTest : public LastErrorTest {
protected:
    // Writes file under name, expects qimLoadTiff to fail and leave a 1 x 1 image unchanged, then
    // returns the recorded code, optionally with its detail text, and clears it so the next case
    // starts with none recorded.
    static LastErrorCode loadFails(const Bytes& file, const std::string& name, std::string* detail = nullptr)
    {
        EXPECT_TRUE(writeFile(name, file));
        QimRgbaImage image(1, 1, 9.0);
        EXPECT_FALSE(qimLoadTiff(name, image));
        EXPECT_EQ(image.width(), 1) << "a failed load leaves the image";
        std::string text;
        const LastErrorCode code = lastErrorGet(text);
        if (detail)
            *detail = text;
        lastErrorClear();
        return code;
    }
};

// Photometric 0 makes zero white and 1 makes zero black, as the expected values below invert
// samples for 0.
struct GreyCase {
    const char* name;
    unsigned bits;
    uint16_t photometric;
    bool bigEndian;
};

class QimTiffGrey : public QimTiffTest, public ::testing::WithParamInterface<GreyCase> {};

TEST_P(QimTiffGrey, ScalesSamplesToEightBits)
{
    const GreyCase& c = GetParam();
    const unsigned max = (1u << c.bits) - 1;
    // Sample values spread over the whole range; with 1 bit, (x * 3 + y * 5) % 2 alternates along
    // each row.
    auto sample = [&](uint32_t x, uint32_t y) { return (x * 3 + y * 5) % (max + 1); };
    TiffBuilder tiff(c.bigEndian, 7, 3);
    tiff.set(258, kShort, {c.bits}).set(262, kShort, {c.photometric}).strip(packRows(7, 3, c.bits, sample));
    const std::string path = std::string(c.name) + ".tif";
    ASSERT_TRUE(writeFile(path, tiff.build()));
    EXPECT_TRUE(qimIsTiffFile(path));
    QimRgbaImage image;
    ASSERT_TRUE(qimLoadTiff(path, image));
    ASSERT_EQ(image.width(), 7);
    ASSERT_EQ(image.height(), 3);
    for (uint32_t y = 0; y < 3; ++y)
        for (uint32_t x = 0; x < 7; ++x) {
            unsigned v = sample(x, y);
            if (c.photometric == 0)
                v = max - v;
            // Scales to 8 bits by 255 / max, truncating: with 2 bits a sample of 2 gives 2 * 255 /
            // 3 = 170.
            v = v * 255 / max;
            const auto g = static_cast<uint8_t>(v);
            ASSERT_EQ(image.pixel(int(x), int(y)), (QimRgba8{g, g, g, 255})) << "at " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Table, QimTiffGrey,
                         ::testing::Values(GreyCase{"Grey1", 1, 1, false}, GreyCase{"Grey2", 2, 1, false},
                                           GreyCase{"Grey4WhiteIsZero", 4, 0, false}, GreyCase{"Grey8", 8, 1, false},
                                           GreyCase{"Grey8BigEndian", 8, 1, true},
                                           GreyCase{"Grey4BigEndianWhiteIsZero", 4, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QimTiffTest, ReadsRgbRgbaAndSkipsOtherExtraSamples)
{
    // Builds a 3 x 2 chunky 8-bit image with 3 colour samples plus one per extra entry; sample s
    // of pixel (x, y) is 10x + y + 100s, kept to its low 8 bits.
    auto rgbTiff = [](bool bigEndian, std::vector<uint32_t> extra) {
        const uint32_t samples = 3 + uint32_t(extra.size());
        Bytes data;
        for (uint32_t y = 0; y < 2; ++y)
            for (uint32_t x = 0; x < 3; ++x)
                for (uint32_t s = 0; s < samples; ++s)
                    data.push_back(static_cast<uint8_t>(10 * x + y + 100 * s));
        TiffBuilder t(bigEndian, 3, 2);
        // Tag 277 sets the samples per pixel, 262 value 2 selects RGB and 338 lists the extra
        // samples.
        t.set(258, kShort, std::vector<uint32_t>(samples, 8)).set(262, kShort, {2}).set(277, kShort, {samples});
        if (!extra.empty())
            t.set(338, kShort, extra);
        return t.strip(data).build();
    };
    QimRgbaImage image;
    ASSERT_TRUE(writeFile("rgb.tif", rgbTiff(true, {})));
    ASSERT_TRUE(qimLoadTiff("rgb.tif", image));
    EXPECT_EQ(image.pixel(2, 1), (QimRgba8{21, 121, 221, 255}));

    ASSERT_TRUE(writeFile("rgba.tif", rgbTiff(false, {0, 2})));
    ASSERT_TRUE(qimLoadTiff("rgba.tif", image));
    // Extras {0, 2} put the alpha in the fifth sample: 10 + 400 = 410, which wraps to 154 in both
    // the file and the expectation.
    EXPECT_EQ(image.pixel(1, 0), (QimRgba8{10, 110, 210, uint8_t(10 + 400)}))
        << "the unassociated alpha, not the first extra";

    ASSERT_TRUE(writeFile("rgbx.tif", rgbTiff(false, {1})));
    ASSERT_TRUE(qimLoadTiff("rgbx.tif", image));
    // A lone extra of kind 1 is not read as alpha, so the pixel stays opaque.
    EXPECT_EQ(image.pixel(1, 0).a, 255);
}

TEST_F(QimTiffTest, ReadsPaletteImagesScalingTheMapToEightBits)
{
    // 2-bit palette: entry i is red i x 0x5555, green 65535 - ..., blue 0x0101 x 77.
    std::vector<uint32_t> map;
    for (uint32_t i = 0; i < 4; ++i)
        map.push_back(i * 0x5555);
    for (uint32_t i = 0; i < 4; ++i)
        map.push_back(65535 - i * 0x5555);
    for (uint32_t i = 0; i < 4; ++i)
        map.push_back(0x0101 * 77);
    TiffBuilder tiff(false, 5, 2);
    // Tag 320 holds all red values, then all green, then all blue, 2^2 entries each, as 16-bit
    // numbers.
    tiff.set(258, kShort, {2}).set(262, kShort, {3}).set(320, kShort, map);
    tiff.strip(packRows(5, 2, 2, [](uint32_t x, uint32_t y) { return (x + y) % 4; }));
    ASSERT_TRUE(writeFile("palette.tif", tiff.build()));
    QimRgbaImage image;
    ASSERT_TRUE(qimLoadTiff("palette.tif", image));
    // Pixel (2, 1) has index 3: red 0xFFFF gives 255, green 0 gives 0 and blue 0x4D4D gives 77.
    EXPECT_EQ(image.pixel(2, 1), (QimRgba8{255, 0, 77, 255}));
    // Index 1: red 0x5555 gives 85 and green 0xAAAA gives 170.
    EXPECT_EQ(image.pixel(1, 0), (QimRgba8{85, 170, 77, 255}));

    // Dropping the last blue value leaves 11 of the 12 map values the header calls for.
    tiff.set(320, kShort, std::vector<uint32_t>(map.begin(), map.end() - 1));
    ASSERT_TRUE(writeFile("shortmap.tif", tiff.build()));
    EXPECT_FALSE(qimLoadTiff("shortmap.tif", image)) << "the map must hold exactly 3 x 2^bits values";
}

TEST_F(QimTiffTest, ReadsPackBitsAcrossStrips)
{
    // Each row: a no-op packet, 3 repeats of 10, then a literal 1, 2, 3.
    const Bytes row = {0x80, 0xFE, 10, 0x02, 1, 2, 3};
    TiffBuilder tiff(false, 2, 3);
    // Tag 259 value 32773 selects PackBits and 278 puts 2 rows in each strip, so the 3 rows need
    // strips of 2 and 1 rows.
    tiff.set(258, kShort, {8, 8, 8}).set(262, kShort, {2}).set(259, kShort, {32773}).set(278, kLong, {2});
    Bytes twoRows = row;
    twoRows.insert(twoRows.end(), row.begin(), row.end());
    // The first strip holds two rows, so decoding must carry on from one row's packets into the
    // next within a strip.
    tiff.strip(twoRows).strip(row);
    ASSERT_TRUE(writeFile("packbits.tif", tiff.build()));
    QimRgbaImage image;
    ASSERT_TRUE(qimLoadTiff("packbits.tif", image));
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(image.pixel(0, y), (QimRgba8{10, 10, 10, 255}));
        EXPECT_EQ(image.pixel(1, y), (QimRgba8{1, 2, 3, 255}));
    }
}

TEST_F(QimTiffTest, ReadsModifiedHuffmanRows)
{
    // Row 0, 8 wide: white 3 (1000), black 2 (11), white 3 (1000).
    // Row 1: white 0 (00110101), black 8 (000101). Row 2, a make-up code:
    // white 64 (11011) + white 6 (1110) would overshoot, so 70 wide rows are a
    // separate file below.
    const Bytes rows = {0x8E, 0x00, 0x35, 0x14};
    // Both photometric values expect the same pixels, so with this compression white comes out as
    // 255 whichever value is set.
    for (uint16_t photometric : {0, 1}) {
        TiffBuilder tiff(false, 8, 2);
        tiff.set(258, kShort, {1}).set(262, kShort, {photometric}).set(259, kShort, {2}).strip(rows);
        ASSERT_TRUE(writeFile("ccitt.tif", tiff.build()));
        QimRgbaImage image;
        ASSERT_TRUE(qimLoadTiff("ccitt.tif", image)) << "photometric " << photometric;
        const char* expected[2] = {"WWWBBWWW", "BBBBBBBB"};
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(image.pixel(x, y).r, expected[y][x] == 'W' ? 255 : 0)
                    << x << "," << y << " photometric " << photometric;
    }

    TiffBuilder wide(false, 70, 1);
    // 0xDF 0x00 holds 11011 then 1110: white 64 plus white 6 fills all 70 pixels, and the
    // remaining zero bits are padding.
    wide.set(258, kShort, {1}).set(262, kShort, {1}).set(259, kShort, {2}).strip({0xDF, 0x00});
    ASSERT_TRUE(writeFile("ccittwide.tif", wide.build()));
    QimRgbaImage image;
    ASSERT_TRUE(qimLoadTiff("ccittwide.tif", image));
    EXPECT_EQ(image.pixel(69, 0).r, 255);

    // White 0 (00110101), black 640 (0000001001010: black make-up codes from 512 on
    // take 13 bits), black 0 (0000110111).
    TiffBuilder black(false, 640, 1);
    black.set(258, kShort, {1}).set(262, kShort, {1}).set(259, kShort, {2}).strip({0x35, 0x02, 0x50, 0x6E});
    ASSERT_TRUE(writeFile("ccittblack.tif", black.build()));
    ASSERT_TRUE(qimLoadTiff("ccittblack.tif", image));
    // The white run of 0 leaves the first pixel black, and the black runs reach the last.
    EXPECT_EQ(image.pixel(0, 0).r, 0);
    EXPECT_EQ(image.pixel(639, 0).r, 0);
}

// Rebuilds one well-formed 8-bit grey file with one change.
Bytes greyTiff(const std::function<void(TiffBuilder&)>& change)
{
    // Base file: 4 x 2 pixels of 8 bits, photometric 1 and one 8-byte strip of value 77; change
    // runs before build, so it can also override the strip tags.
    TiffBuilder tiff(false, 4, 2);
    tiff.set(258, kShort, {8}).set(262, kShort, {1}).strip(Bytes(8, 77));
    change(tiff);
    return tiff.build();
}

// Overwrites the count of a tag's entry in a little-endian file.
Bytes withEntryCount(Bytes file, uint16_t tag, uint32_t count)
{
    // Reads the directory offset and entry count as little-endian, so the file must come from a
    // little-endian builder.
    const uint32_t directory = file[4] | file[5] << 8 | file[6] << 16 | uint32_t(file[7]) << 24;
    const uint32_t entries = file[directory] | file[directory + 1] << 8;
    for (uint32_t i = 0; i < entries; ++i) {
        const size_t at = directory + 2 + 12 * i;
        if ((file[at] | file[at + 1] << 8) == tag)
            putLe32(file, at + 4, count);
    }
    return file;
}

struct BadTiff {
    const char* name;
    std::function<Bytes()> make;
    LastErrorCode code;
};

class QimTiffMalformed : public QimTiffTest, public ::testing::WithParamInterface<BadTiff> {};

TEST_P(QimTiffMalformed, FailsWithTheFormatError)
{
    const BadTiff& c = GetParam();
    std::string detail;
    const std::string path = std::string(c.name) + ".tif";
    EXPECT_EQ(loadFails(c.make(), path, &detail), c.code);
    if (c.code == LE_FILE_CORRUPT) {
        // For corruption the detail must begin with the path; rfind from position 0 matches only a
        // prefix.
        EXPECT_EQ(detail.rfind(path, 0), 0u) << detail;
    }
}

// Photometric 5 and a missing photometric tag fail with LE_ERROR, while LZW compression (259 value
// 5) and 16-bit samples fail with the recorded code left at LE_NONE.
INSTANTIATE_TEST_SUITE_P(
    Table, QimTiffMalformed,
    ::testing::Values(
        BadTiff{"NotTiff",
                [] {
                    Bytes b = greyTiff([](TiffBuilder&) {});
                    // Byte 2 holds the 42 that marks a TIFF, so changing it is a type error rather
                    // than corruption.
                    b[2] = 43;
                    return b;
                },
                LE_FILE_TYPE},
        BadTiff{"ShortHeader",
                [] {
                    return Bytes{'I', 'I'};
                },
                LE_FILE_CORRUPT},
        BadTiff{"DirectoryBeyondTheFile",
                [] {
                    Bytes b = greyTiff([](TiffBuilder&) {});
                    putLe32(b, 4, 1u << 30);
                    return b;
                },
                LE_FILE_CORRUPT},
        BadTiff{"DirectoryCut",
                [] {
                    Bytes b = greyTiff([](TiffBuilder&) {});
                    // The base file is 94 bytes, with the directory running from 16 to the end, so
                    // dropping 30 bytes cuts into it.
                    b.resize(b.size() - 30);
                    return b;
                },
                LE_FILE_CORRUPT},
        BadTiff{"ZeroWidth", [] { return greyTiff([](TiffBuilder& t) { t.set(256, kShort, {0}); }); }, LE_FILE_CORRUPT},
        BadTiff{"WrongTypeForCompression", [] { return greyTiff([](TiffBuilder& t) { t.set(259, kLong, {1}); }); },
                LE_FILE_CORRUPT},
        BadTiff{"HugeStripCount", [] { return withEntryCount(greyTiff([](TiffBuilder&) {}), 273, 0x40000000); },
                LE_FILE_CORRUPT},
        BadTiff{"HugeBitsCount", [] { return withEntryCount(greyTiff([](TiffBuilder&) {}), 258, 0xFFFF0000u); },
                LE_FILE_CORRUPT},
        BadTiff{"HugeColourMapCount",
                [] {
                    // Six SHORTs do not fit in the entry and sit after the directory; the patched
                    // count then reaches far past them.
                    return withEntryCount(
                        greyTiff([](TiffBuilder& t) { t.set(320, kShort, std::vector<uint32_t>(6, 1)); }), 320,
                        0x7FFFFFFF);
                },
                LE_FILE_CORRUPT},
        BadTiff{"HugeSize",
                [] {
                    return greyTiff(
                        [](TiffBuilder& t) { t.set(256, kLong, {0xFFFFFFFFu}).set(257, kLong, {0xFFFFFFFFu}); });
                },
                LE_FILE_CORRUPT},
        BadTiff{"TruncatedStrip",
                [] { return greyTiff([](TiffBuilder& t) { t.set(279, kLong, {8}).set(273, kLong, {0xFFFF}); }); },
                LE_FILE_CORRUPT},
        BadTiff{"FewerRowsThanTheImage",
                [] { return greyTiff([](TiffBuilder& t) { t.set(257, kLong, {3}).set(278, kLong, {2}); }); },
                LE_FILE_CORRUPT},
        BadTiff{"PackBitsRunPastTheRow",
                [] {
                    TiffBuilder t(false, 2, 1);
                    // 0xFD repeats the next byte 1 + 3 = 4 times, two more than the 2-byte row.
                    t.set(258, kShort, {8}).set(262, kShort, {1}).set(259, kShort, {32773}).strip({0xFD, 5});
                    return t.build();
                },
                LE_FILE_CORRUPT},
        BadTiff{"CcittRunPastTheRow",
                [] {
                    TiffBuilder t(false, 8, 1);
                    t.set(258, kShort, {1}).set(262, kShort, {1}).set(259, kShort, {2}).strip({0x38, 0x00});
                    return t.build();
                },
                LE_FILE_CORRUPT},
        BadTiff{"CcittNoCode",
                [] {
                    TiffBuilder t(false, 8, 1);
                    // Sixteen zero bits match no code, so the decoder cannot start the row.
                    t.set(258, kShort, {1}).set(262, kShort, {1}).set(259, kShort, {2}).strip({0x00, 0x00});
                    return t.build();
                },
                LE_FILE_CORRUPT},
        BadTiff{"Separated", [] { return greyTiff([](TiffBuilder& t) { t.set(262, kShort, {5}); }); }, LE_ERROR},
        BadTiff{"NoPhotometric", [] { return greyTiff([](TiffBuilder& t) { t.drop(262); }); }, LE_ERROR},
        BadTiff{"LzwCompressed", [] { return greyTiff([](TiffBuilder& t) { t.set(259, kShort, {5}); }); }, LE_NONE},
        BadTiff{"SixteenBits", [] { return greyTiff([](TiffBuilder& t) { t.set(258, kShort, {16}); }); }, LE_NONE}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QimTiffTest, TypeTestReportsUnreadableAndShortFiles)
{
    EXPECT_FALSE(qimIsTiffFile("missing.tif"));
    std::string detail;
    EXPECT_EQ(lastErrorGet(detail), LE_FILE_NOT_READABLE);
    lastErrorClear();
    // Three bytes cannot hold the 8-byte header, so the type test records LE_FILE_CORRUPT as well
    // as returning false.
    ASSERT_TRUE(writeFile("short.tif", {'I', 'I', 42}));
    EXPECT_FALSE(qimIsTiffFile("short.tif"));
    EXPECT_EQ(lastErrorGet(detail), LE_FILE_CORRUPT);
}

QimRgbaImage gradient(int width, int height)
{
    // Red and green carry x and y and blue their XOR, each cut to 8 bits, so neighbouring pixels
    // differ; all are opaque.
    QimRgbaImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, {uint8_t(x), uint8_t(y), uint8_t(x ^ y), 255});
    return image;
}

// Finds tag in a little-endian file and returns the raw 4-byte value field, which holds a SHORT or
// LONG directly or the offset of values stored after the directory; count receives the entry's
// count.
uint32_t entryValue(const Bytes& file, uint16_t tag, uint32_t* count = nullptr)
{
    const uint32_t directory = file[4] | file[5] << 8;
    const uint32_t entries = file[directory] | file[directory + 1] << 8;
    for (uint32_t i = 0; i < entries; ++i) {
        const size_t at = directory + 2 + 12 * i;
        if ((file[at] | file[at + 1] << 8) == tag) {
            if (count)
                *count = file[at + 4] | file[at + 5] << 8 | file[at + 6] << 16 | uint32_t(file[at + 7]) << 24;
            return file[at + 8] | file[at + 9] << 8 | file[at + 10] << 16 | uint32_t(file[at + 11]) << 24;
        }
    }
    // Returned when the tag is absent; the saved-file test expects it for tag 338 in images
    // without alpha.
    return 0xDEADBEEF;
}

TEST_F(QimTiffTest, SavedFilesReadBackWithTheirLayout)
{
    struct Case {
        int width;
        int height;
        bool alpha;
        uint32_t resolution;
        uint32_t strips;
    };
    for (const Case& c : {Case{100, 5, false, 100, 1}, Case{300, 20, true, 180, 3}, Case{3, 9, false, 3, 2}}) {
        QimRgbaImage image = gradient(c.width, c.height);
        if (c.alpha)
            image.setPixel(1, 1, {1, 1, 1, 254});
        ASSERT_TRUE(qimSaveTiff("saved.tif", image));
        const Bytes file = readFile("saved.tif");
        uint32_t count = 0;
        // Any pixel with alpha below 255 gives 4 samples per pixel, with 338 value 2 marking the
        // fourth as unassociated alpha.
        EXPECT_EQ(entryValue(file, 277), c.alpha ? 4u : 3u);
        EXPECT_EQ(entryValue(file, 338), c.alpha ? 2u : 0xDEADBEEF);
        entryValue(file, 273, &count);
        EXPECT_EQ(count, c.strips);
        const uint32_t resolutionAt = entryValue(file, 282);
        // Tag 282 is a RATIONAL, so its field is an offset; the low 16 bits of the numerator
        // stored there are compared.
        EXPECT_EQ(file[resolutionAt] | file[resolutionAt + 1] << 8, int(c.resolution));
        if (c.strips == 1) {
            // With a single strip, the byte count fits in the entry itself and the strip's offset
            // must be even.
            EXPECT_EQ(entryValue(file, 279), uint32_t(3 * c.width * c.height)) << "the one count sits in its entry";
            EXPECT_EQ(entryValue(file, 273) % 2, 0u);
        }
        QimRgbaImage back;
        ASSERT_TRUE(qimLoadTiff("saved.tif", back));
        ASSERT_EQ(back.width(), c.width);
        ASSERT_EQ(back.height(), c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                ASSERT_EQ(back.pixel(x, y), image.pixel(x, y)) << x << "," << y;
    }
}

TEST_F(QimTiffTest, SaveRefusesEmptyImagesAndUnwritablePaths)
{
    // A default-constructed image is empty; saving it fails with LE_ERROR and a fixed message.
    EXPECT_FALSE(qimSaveTiff("empty.tif", QimRgbaImage()));
    std::string detail;
    EXPECT_EQ(lastErrorGet(detail), LE_ERROR);
    EXPECT_EQ(detail, "No image content to save.\n");
    lastErrorClear();
    EXPECT_FALSE(qimSaveTiff("no-such-folder/x.tif", gradient(2, 2)));
    EXPECT_EQ(lastErrorGet(detail), LE_FILE_NOT_WRITEABLE);
}

} // namespace
