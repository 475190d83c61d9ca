// Built into the tests of both deliverables: the shared headers mean one thing, so the EGT
// reader's record comes out the same whichever deliverable's model-file opening is linked.
#include "common/EgtFile.h"

#include "common/LastError.h"
#include "modelfiles/EgtWriter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A plane type of the test's own: the reader fills any type with resize and rowPtr.
struct RowsPlane {
    unsigned width = 0;
    std::vector<std::vector<signed char>> rows;
    void resize(unsigned w, unsigned h)
    {
        width = w;
        rows.assign(h, std::vector<signed char>(w, 0));
    }
    signed char* rowPtr(unsigned row) { return rows[row].data(); }
};

modelfiles::EgtContent twoByThree()
{
    modelfiles::EgtContent egt;
    egt.basisId = 81;
    egt.rows = 2;
    egt.cols = 3;
    egt.symmetric = {
        {0.25f, {std::vector<int8_t>{1, 2, 3, 4, 5, 6}, std::vector<int8_t>(6, -7), std::vector<int8_t>(6, 0)}}};
    egt.asymmetric = {{-2.0f, {std::vector<int8_t>(6, 127), std::vector<int8_t>(6, -128), std::vector<int8_t>(6, 9)}}};
    return egt;
}

TEST(EgtRecord, ReadsTheSameRecordIntoEveryPlaneType)
{
    ASSERT_TRUE(modelfiles::writeEgtFile("record.egt", twoByThree()));
    lastErrorClear();

    int32_t id = 0;
    std::vector<QanEgtMorph> sym, asym;
    ASSERT_TRUE(qanReadEgtFile("record.egt", id, sym, asym));
    EXPECT_EQ(id, 81);
    ASSERT_EQ(sym.size(), 1u);
    ASSERT_EQ(asym.size(), 1u);
    EXPECT_EQ(sym[0].scale, 0.25f);
    EXPECT_EQ(asym[0].scale, -2.0f);
    EXPECT_EQ(sym[0].planes[0].width(), 3u);
    EXPECT_EQ(sym[0].planes[0].height(), 2u);
    const signed char red[] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(std::memcmp(sym[0].planes[0].data(), red, sizeof red), 0);
    EXPECT_EQ(asym[0].planes[1].rowPtr(1)[2], -128);

    int32_t otherId = 0;
    std::vector<QanEgtMorphT<RowsPlane>> otherSym, otherAsym;
    ASSERT_TRUE(qanReadEgtFile("record.egt", otherId, otherSym, otherAsym));
    EXPECT_EQ(otherId, 81);
    ASSERT_EQ(otherSym.size(), 1u);
    EXPECT_EQ(otherSym[0].planes[0].rows[1], (std::vector<signed char>{4, 5, 6}));
    EXPECT_EQ(otherAsym[0].planes[2].rows[0], (std::vector<signed char>{9, 9, 9}));
    EXPECT_FALSE(lastErrorIsSet());
}

TEST(EgtRecord, AShortFileSetsTheBasisIdAndEmptiesTheArrays)
{
    modelfiles::EgtContent egt = twoByThree();
    modelfiles::Bytes bytes = modelfiles::encodeEgt(egt);
    bytes.resize(bytes.size() - 1);
    ASSERT_TRUE(modelfiles::writeFileBytes("short.egt", bytes));
    lastErrorClear();

    int32_t id = 0;
    std::vector<QanEgtMorph> sym(2), asym(3);
    EXPECT_FALSE(qanReadEgtFile("short.egt", id, sym, asym));
    EXPECT_EQ(id, 81);
    EXPECT_TRUE(sym.empty());
    EXPECT_TRUE(asym.empty());
    EXPECT_TRUE(lastErrorIsSet());
    lastErrorClear();
}

} // namespace
