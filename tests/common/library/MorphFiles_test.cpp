// The morph readers in the library: plain files only, texture planes read into library images.
#include "common/EgmFile.h"
#include "common/EgtFile.h"

#include "common/LastError.h"
#include "modelfiles/EgmWriter.h"
#include "modelfiles/EgtWriter.h"
#include "ravelfit/core/image/QimImg.h"

#include <gtest/gtest.h>

namespace {

// A two-by-three texture morph with one symmetric record goes out and comes back as three library
// images, each three wide and two high and filled row by row. The sixth value, 6, lands at column
// 2 of row 1, and the second plane holds -7 in every pixel.
TEST(LibraryMorphFilesTest, TexturePlanesFillLibraryImages)
{
    modelfiles::EgtContent egt;
    egt.basisId = 81;
    egt.rows = 2;
    egt.cols = 3;
    egt.symmetric = {
        {0.25f, {std::vector<int8_t>{1, 2, 3, 4, 5, 6}, std::vector<int8_t>(6, -7), std::vector<int8_t>(6, 0)}}};
    ASSERT_TRUE(modelfiles::writeEgtFile("qd.egt", egt));
    lastErrorClear();
    int32_t id = 0;
    std::vector<QanEgtMorphT<QimImgT<signed char>>> sym, asym;
    ASSERT_TRUE(qanReadEgtFile("qd.egt", id, sym, asym));
    EXPECT_EQ(id, 81);
    ASSERT_EQ(sym.size(), 1u);
    const QimImgT<signed char>& red = sym[0].planes[0];
    EXPECT_EQ(red.width(), 3u);
    EXPECT_EQ(red.height(), 2u);
    EXPECT_EQ(red.at(2, 1), 6);
    EXPECT_EQ(sym[0].planes[1].at(0, 0), -7);
    EXPECT_EQ(sym[0].scale, 0.25f);
}

TEST(LibraryMorphFilesTest, ScrambledFilesAreNotReadable)
{
    modelfiles::EgmContent egm;
    egm.vertexCount = 1;
    egm.symmetric = {{1.0f, {{1, 2, 3}}}};
    modelfiles::Bytes bytes = modelfiles::encodeEgm(egm);
    // Setting the sixth byte of the encoded morph to '1' gives a file the reader refuses as not
    // readable, with the path as detail, while qanIsEgmFile still takes it for a morph file.
    bytes[5] = '1';
    ASSERT_TRUE(modelfiles::writeFileBytes("qd.egm", bytes));
    lastErrorClear();
    int32_t id = 0;
    std::vector<QanGeometryMorph> sym, asym;
    EXPECT_FALSE(qanReadEgmFile("qd.egm", id, sym, asym));
    std::string detail;
    EXPECT_EQ(lastErrorGet(detail), LE_FILE_NOT_READABLE);
    EXPECT_EQ(detail, "qd.egm");
    EXPECT_TRUE(qanIsEgmFile("qd.egm"));
    lastErrorClear();
}

} // namespace
