/*
 * Tests QanCornerTable. It maps each corner key to an index into a list of distinct keys, so that
 * equal keys share one index. Distinct keys are numbered in the order they are first seen. Judging
 * by the cases, a key's parts are vertex, texture coordinate and facet normal, with -1 meaning
 * none.
 */
#include "plastiq/view/QanCornerArray.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// distinct is the expected count of unique keys, and indices holds the expected slot of each key.
struct CornerCase {
    const char* name;
    std::vector<QanCornerKey> keys;
    size_t distinct;
    std::vector<uint32_t> indices;
};

// Two triangles (0, 1, 2) and (2, 3, 0) sharing an edge.
const CornerCase cornerCases[] = {
    {"a vertex with one texture coordinate is one corner",
     {{0, 0, -1}, {1, 1, -1}, {2, 2, -1}, {2, 2, -1}, {3, 3, -1}, {0, 0, -1}},
     4,
     {0, 1, 2, 2, 3, 0}},
    {"a vertex with a texture coordinate in each facet is a corner in each",
     {{0, 0, -1}, {1, 1, -1}, {2, 2, -1}, {2, 5, -1}, {3, 4, -1}, {0, 3, -1}},
     6,
     {0, 1, 2, 3, 4, 5}},
    {"a vertex seen again with its first texture coordinate finds that corner",
     {{0, 0, -1}, {1, 1, -1}, {2, 2, -1}, {2, 5, -1}, {3, 4, -1}, {0, 0, -1}},
     5,
     {0, 1, 2, 3, 4, 0}},
    {"corners that carry their facet's normal are never shared",
     {{0, -1, 0}, {1, -1, 0}, {2, -1, 0}, {2, -1, 1}, {3, -1, 1}, {0, -1, 1}},
     6,
     {0, 1, 2, 3, 4, 5}},
};

} // namespace

TEST(QanCornerTable, SharesExactlyTheCornersThatAgreeInEveryPart)
{
    QanCornerTable table;
    // Each case after the one before, and again after the last: a table rebuilt from other
    // keys keeps nothing of them.
    for (int round = 0; round < 2; ++round)
        for (const CornerCase& c : cornerCases) {
            SCOPED_TRACE(c.name);
            // update replaces the whole table, so the second round shows that nothing from the
            // previous case survives.
            table.update(c.keys);
            EXPECT_EQ(table.distinct().size(), c.distinct);
            EXPECT_EQ(table.indices(), c.indices);
            for (size_t i = 0; i < c.keys.size(); ++i)
                EXPECT_EQ(table.distinct()[table.indices()[i]], c.keys[i]) << "corner " << i;
        }
}
