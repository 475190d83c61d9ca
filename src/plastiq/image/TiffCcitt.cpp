/*
 * Decodes one row of modified Huffman (TIFF compression 2) data into packed 1-bit pixels. The T.4
 * tables are turned once into hash maps keyed by code length and bits. BitSource hands out the
 * stream's bits most significant first, readRun grows a code one bit at a time until the colour's
 * map matches, and decodeCcittRow alternates white and black runs, setting the bits of one colour.
 * Each row gets a fresh BitSource, so unused bits of the row's last byte are dropped and the next
 * row starts on a byte boundary.
 */
#include "plastiq/image/TiffCcitt.h"

#include <unordered_map>

namespace plastiq::image::detail {

namespace {

// {run, bit length, code} of the ITU-T T.4 modified Huffman tables.
const std::vector<CcittCode> kWhiteCodes = {
    {0, 8, 0x35},     {1, 6, 0x7},      {2, 4, 0x7},      {3, 4, 0x8},      {4, 4, 0xB},      {5, 4, 0xC},
    {6, 4, 0xE},      {7, 4, 0xF},      {8, 5, 0x13},     {9, 5, 0x14},     {10, 5, 0x7},     {11, 5, 0x8},
    {12, 6, 0x8},     {13, 6, 0x3},     {14, 6, 0x34},    {15, 6, 0x35},    {16, 6, 0x2A},    {17, 6, 0x2B},
    {18, 7, 0x27},    {19, 7, 0xC},     {20, 7, 0x8},     {21, 7, 0x17},    {22, 7, 0x3},     {23, 7, 0x4},
    {24, 7, 0x28},    {25, 7, 0x2B},    {26, 7, 0x13},    {27, 7, 0x24},    {28, 7, 0x18},    {29, 8, 0x2},
    {30, 8, 0x3},     {31, 8, 0x1A},    {32, 8, 0x1B},    {33, 8, 0x12},    {34, 8, 0x13},    {35, 8, 0x14},
    {36, 8, 0x15},    {37, 8, 0x16},    {38, 8, 0x17},    {39, 8, 0x28},    {40, 8, 0x29},    {41, 8, 0x2A},
    {42, 8, 0x2B},    {43, 8, 0x2C},    {44, 8, 0x2D},    {45, 8, 0x4},     {46, 8, 0x5},     {47, 8, 0xA},
    {48, 8, 0xB},     {49, 8, 0x52},    {50, 8, 0x53},    {51, 8, 0x54},    {52, 8, 0x55},    {53, 8, 0x24},
    {54, 8, 0x25},    {55, 8, 0x58},    {56, 8, 0x59},    {57, 8, 0x5A},    {58, 8, 0x5B},    {59, 8, 0x4A},
    {60, 8, 0x4B},    {61, 8, 0x32},    {62, 8, 0x33},    {63, 8, 0x34},    {64, 5, 0x1B},    {128, 5, 0x12},
    {192, 6, 0x17},   {256, 7, 0x37},   {320, 8, 0x36},   {384, 8, 0x37},   {448, 8, 0x64},   {512, 8, 0x65},
    {576, 8, 0x68},   {640, 8, 0x67},   {704, 9, 0xCC},   {768, 9, 0xCD},   {832, 9, 0xD2},   {896, 9, 0xD3},
    {960, 9, 0xD4},   {1024, 9, 0xD5},  {1088, 9, 0xD6},  {1152, 9, 0xD7},  {1216, 9, 0xD8},  {1280, 9, 0xD9},
    {1344, 9, 0xDA},  {1408, 9, 0xDB},  {1472, 9, 0x98},  {1536, 9, 0x99},  {1600, 9, 0x9A},  {1664, 6, 0x18},
    {1728, 9, 0x9B},  {1792, 11, 0x8},  {1856, 11, 0xC},  {1920, 11, 0xD},  {1984, 12, 0x12}, {2048, 12, 0x13},
    {2112, 12, 0x14}, {2176, 12, 0x15}, {2240, 12, 0x16}, {2304, 12, 0x17}, {2368, 12, 0x1C}, {2432, 12, 0x1D},
    {2496, 12, 0x1E}, {2560, 12, 0x1F},
};

// Same form as the white table; the header calls the entries from 1792 up shared between the
// colours.
const std::vector<CcittCode> kBlackCodes = {
    {0, 10, 0x37},    {1, 3, 0x2},      {2, 2, 0x3},      {3, 2, 0x2},      {4, 3, 0x3},      {5, 4, 0x3},
    {6, 4, 0x2},      {7, 5, 0x3},      {8, 6, 0x5},      {9, 6, 0x4},      {10, 7, 0x4},     {11, 7, 0x5},
    {12, 7, 0x7},     {13, 8, 0x4},     {14, 8, 0x7},     {15, 9, 0x18},    {16, 10, 0x17},   {17, 10, 0x18},
    {18, 10, 0x8},    {19, 11, 0x67},   {20, 11, 0x68},   {21, 11, 0x6C},   {22, 11, 0x37},   {23, 11, 0x28},
    {24, 11, 0x17},   {25, 11, 0x18},   {26, 12, 0xCA},   {27, 12, 0xCB},   {28, 12, 0xCC},   {29, 12, 0xCD},
    {30, 12, 0x68},   {31, 12, 0x69},   {32, 12, 0x6A},   {33, 12, 0x6B},   {34, 12, 0xD2},   {35, 12, 0xD3},
    {36, 12, 0xD4},   {37, 12, 0xD5},   {38, 12, 0xD6},   {39, 12, 0xD7},   {40, 12, 0x6C},   {41, 12, 0x6D},
    {42, 12, 0xDA},   {43, 12, 0xDB},   {44, 12, 0x54},   {45, 12, 0x55},   {46, 12, 0x56},   {47, 12, 0x57},
    {48, 12, 0x64},   {49, 12, 0x65},   {50, 12, 0x52},   {51, 12, 0x53},   {52, 12, 0x24},   {53, 12, 0x37},
    {54, 12, 0x38},   {55, 12, 0x27},   {56, 12, 0x28},   {57, 12, 0x58},   {58, 12, 0x59},   {59, 12, 0x2B},
    {60, 12, 0x2C},   {61, 12, 0x5A},   {62, 12, 0x66},   {63, 12, 0x67},   {64, 10, 0xF},    {128, 12, 0xC8},
    {192, 12, 0xC9},  {256, 12, 0x5B},  {320, 12, 0x33},  {384, 12, 0x34},  {448, 12, 0x35},  {512, 13, 0x6C},
    {576, 13, 0x6D},  {640, 13, 0x4A},  {704, 13, 0x4B},  {768, 13, 0x4C},  {832, 13, 0x4D},  {896, 13, 0x72},
    {960, 13, 0x73},  {1024, 13, 0x74}, {1088, 13, 0x75}, {1152, 13, 0x76}, {1216, 13, 0x77}, {1280, 13, 0x52},
    {1344, 13, 0x53}, {1408, 13, 0x54}, {1472, 13, 0x55}, {1536, 13, 0x5A}, {1600, 13, 0x5B}, {1664, 13, 0x64},
    {1728, 13, 0x65}, {1792, 11, 0x8},  {1856, 11, 0xC},  {1920, 11, 0xD},  {1984, 12, 0x12}, {2048, 12, 0x13},
    {2112, 12, 0x14}, {2176, 12, 0x15}, {2240, 12, 0x16}, {2304, 12, 0x17}, {2368, 12, 0x1C}, {2432, 12, 0x1D},
    {2496, 12, 0x1E}, {2560, 12, 0x1F},
};

// The longest code (black make-up runs of 512 and more) has 13 bits.
constexpr int kLongestCode = 13;

using CodeMap = std::unordered_map<uint32_t, uint16_t>;

// Puts the length above the bits so codes with equal values but different lengths stay distinct:
// length 3 with bits 0b101 gives 0x30005.
uint32_t keyOf(int length, uint32_t bits)
{
    return uint32_t(length) << 16 | bits;
}

// With emplace, a repeated key would keep its first run.
CodeMap mapOf(const std::vector<CcittCode>& codes)
{
    CodeMap map;
    for (const CcittCode& c : codes)
        map.emplace(keyOf(c.length, c.bits), c.run);
    return map;
}

// Function-local statics, built on the first call and shared by every later row; index 1 is black.
const CodeMap& codeMap(bool black)
{
    static const CodeMap maps[2] = {mapOf(kWhiteCodes), mapOf(kBlackCodes)};
    return maps[black ? 1 : 0];
}

// current_ holds the last byte read and left_ how many of its bits are still unread, so bit 7 of
// each byte comes out first.
class BitSource {
public:
    explicit BitSource(TiffStream& stream) : stream_(stream) {}

    // The next bit, or -1 at the end of the file.
    int next()
    {
        if (left_ == 0) {
            current_ = stream_.readByte();
            if (current_ < 0)
                return -1;
            left_ = 8;
        }
        --left_;
        return (current_ >> left_) & 1;
    }

private:
    TiffStream& stream_;
    int current_ = 0;
    int left_ = 0;
};

// The run of the next code of the colour, or -1 when no code matches.
int readRun(BitSource& bits, bool black)
{
    const CodeMap& map = codeMap(black);
    uint32_t code = 0;
    // Returns at the first length whose accumulated bits form a key of the colour's map; the end
    // of the file mid-code, or no match within 13 bits, gives -1.
    for (int length = 1; length <= kLongestCode; ++length) {
        const int bit = bits.next();
        if (bit < 0)
            return -1;
        code = code << 1 | uint32_t(bit);
        const auto found = map.find(keyOf(length, code));
        if (found != map.end())
            return found->second;
    }
    return -1;
}

// Bits are numbered most significant first within each byte: x = 10 sets 0x20 in row[1].
void setBits(std::vector<uint8_t>& row, uint32_t from, uint32_t count)
{
    for (uint32_t x = from; x < from + count; ++x)
        row[x / 8] = static_cast<uint8_t>(row[x / 8] | (0x80 >> (x % 8)));
}

} // namespace

const std::vector<CcittCode>& ccittCodes(bool black)
{
    return black ? kBlackCodes : kWhiteCodes;
}

bool decodeCcittRow(TiffStream& stream, uint32_t width, bool whiteIsOne, std::vector<uint8_t>& row)
{
    // The row needs (width + 7) / 8 bytes, e.g. 2 for width 10; the fill comes first so even a
    // failed row holds no stale pixels.
    std::fill(row.begin(), row.end(), 0);
    if (row.size() < (uint64_t(width) + 7) / 8)
        return false;
    BitSource bits(stream);
    uint32_t column = 0;
    bool black = false;
    bool makeUpPending = false;
    // The loop goes on past the row's end while a make-up run is pending, since its terminating
    // code still belongs to this row. A white run of 70 is a make-up 64, which keeps the colour,
    // then a terminating 6.
    while (column < width || makeUpPending) {
        const int run = readRun(bits, black);
        if (run < 0)
            break;
        // Checked before setBits, so a run past the row writes nothing; column never exceeds
        // width, so width - column cannot wrap.
        if (uint32_t(run) > width - column)
            return false;
        // With whiteIsOne false black runs become 1 bits, with it true white runs do; the other
        // colour stays 0 from the fill.
        if (black != whiteIsOne)
            setBits(row, column, uint32_t(run));
        column += uint32_t(run);
        makeUpPending = run >= 64;
        if (!makeUpPending)
            black = !black;
    }
    // A missing or unmatched code breaks out above; success needs exactly width pixels and no
    // make-up run still awaiting its terminating code.
    return column == width && !makeUpPending;
}

} // namespace plastiq::image::detail
