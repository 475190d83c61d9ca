/*
 * Tests the grid-file loader against files built by makeGrid. Each file has an eight-byte
 * signature whose sixth byte is a mode digit, little-endian width and height, and zero padding to
 * a 64-byte header, then one pair of floats per cell. A valid file loads as height rows by width
 * columns. Each malformed variant must fail with its own last-error code and leave the grid at its
 * previous 1 x 1 size.
 */
#include "plastiq/image/QimQimFile.h"

#include "FileFixtures.h"
#include "common/LastError.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A grid file whose header says width x height, followed by `cells` cells where cell
// i holds (i, -i).
Bytes makeGrid(int32_t width, int32_t height, size_t cells, char mode = '0')
{
    // Byte 5 is the mode digit; width and height follow at offsets 8 and 12.
    Bytes b = {'Q', 'I', 'M', 'F', 'F', uint8_t(mode), '0', '1'};
    appendLe32(b, uint32_t(width));
    appendLe32(b, uint32_t(height));
    b.resize(64, 0);
    for (size_t i = 0; i < cells; ++i) {
        const float uv[2] = {float(i), -float(i)};
        uint8_t bytes[8];
        // The floats are copied in the host's byte order, eight bytes per cell.
        std::memcpy(bytes, uv, 8);
        b.insert(b.end(), bytes, bytes + 8);
    }
    return b;
}

Bytes truncated(Bytes bytes, size_t size)
{
    bytes.resize(size);
    return bytes;
}

using QimQimFileTest = LastErrorTest;

TEST_F(QimQimFileTest, ReadsRowsOfCells)
{
    ASSERT_TRUE(writeFile("grid.qim", makeGrid(3, 2, 6)));
    EXPECT_TRUE(qimIsQimFile("grid.qim"));
    QimTexCoordGrid grid;
    ASSERT_TRUE(qimLoadQimFile("grid.qim", grid));
    ASSERT_EQ(grid.rows(), 2u);
    ASSERT_EQ(grid.cols(), 3u);
    // Cells fill rows left to right: (1, 2) is cell 1 x 3 + 2 = 5, and (1, 0) is cell 3, whose
    // second value is -3.
    EXPECT_EQ(grid(1, 2)[0], 5.0f);
    EXPECT_EQ(grid(1, 0)[1], -3.0f);
}

struct BadGrid {
    const char* name;
    Bytes file;
    LastErrorCode code;
};

class QimQimMalformed : public QimQimFileTest, public ::testing::WithParamInterface<BadGrid> {};

TEST_P(QimQimMalformed, FailsAndLeavesTheGrid)
{
    const BadGrid& c = GetParam();
    const std::string path = std::string(c.name) + ".qim";
    ASSERT_TRUE(writeFile(path, c.file));
    QimTexCoordGrid grid(1, 1);
    EXPECT_FALSE(qimLoadQimFile(path, grid));
    std::string detail;
    EXPECT_EQ(lastErrorGet(detail), c.code);
    EXPECT_EQ(grid.rows(), 1u);
}

// Besides the short files, a 0x7FFFFFFF-square grid with one cell must also come back as
// LE_FILE_CORRUPT, and only mode '1' gives LE_FILE_NOT_READABLE.
INSTANTIATE_TEST_SUITE_P(Table, QimQimMalformed,
                         ::testing::Values(BadGrid{"CellsShort", makeGrid(3, 2, 5), LE_FILE_CORRUPT},
                                           BadGrid{"HeaderShort", truncated(makeGrid(3, 2, 0), 40), LE_FILE_CORRUPT},
                                           BadGrid{"Scrambled", makeGrid(3, 2, 6, '1'), LE_FILE_NOT_READABLE},
                                           BadGrid{"OtherSignature", Bytes(72, 'X'), LE_FILE_TYPE},
                                           BadGrid{"ZeroWidth", makeGrid(0, 2, 0), LE_FILE_CORRUPT},
                                           BadGrid{"NegativeHeight", makeGrid(3, -2, 6), LE_FILE_CORRUPT},
                                           BadGrid{"HugeGrid", makeGrid(0x7FFFFFFF, 0x7FFFFFFF, 1), LE_FILE_CORRUPT}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QimQimFileTest, TypeTestIgnoresTheModeDigit)
{
    // The type test checks the signature only, so mode '1', which loading rejects, still passes. A
    // missing file fails and sets LE_FILE_NOT_READABLE.
    ASSERT_TRUE(writeFile("scrambled.qim", makeGrid(1, 1, 1, '1')));
    EXPECT_TRUE(qimIsQimFile("scrambled.qim"));
    EXPECT_FALSE(qimIsQimFile("missing.qim"));
    std::string detail;
    EXPECT_EQ(lastErrorGet(detail), LE_FILE_NOT_READABLE);
}

} // namespace
