/*
 * Tests the dependency graph's bookkeeping. It checks that nodes start dirty, that input changes
 * and added sources or links dirty what depends on them, the format of node labels, and the
 * upstream and downstream marking of nodes and links. It also checks that several graphs can share
 * one thread pool and that any of them may be destroyed first. Most cases build a fixed five-node
 * graph and compare dirty flags node by node.
 */
#include "ravelfit/core/graph/MvDepGraph.h"

#include "../CheckIds.h"
#include "SumPlusOne.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using graphtest::sumPlusOne;

// A non-null callback that never cancels, accepted where null is refused.
std::int32_t neverCancel()
{
    return 0;
}

// Dirty flags of nodes 0 to nodeCount - 1 in id order, so whole states compare in one check.
std::vector<bool> dirtyFlags(const MvDepGraph& graph, std::uint32_t nodeCount)
{
    std::vector<bool> flags;
    for (std::uint32_t n = 0; n < nodeCount; ++n)
        flags.push_back(graph.isDirty(n));
    return flags;
}

// i, j -> A -> x;  x, x -> B -> y, z
struct SmallGraph {
    // Members initialise in order, so i, j, x, y and z become nodes 0 to 4 before both links are
    // added.
    MvDepGraph graph{1};
    std::uint32_t i = graph.addNode(1.0);
    std::uint32_t j = graph.addNode(2.0, "j");
    std::uint32_t x = graph.addNode(0.0);
    std::uint32_t y = graph.addNode(0.0);
    std::uint32_t z = graph.addNode(0.0);
    std::uint32_t a = graph.addLink(&sumPlusOne, mvIndexList(i, j), mvIndexList(x));
    std::uint32_t b = graph.addLink(&sumPlusOne, mvIndexList(x, x), mvIndexList(y, z));
};

TEST(MvDepGraph, NodesHoldCopiesAndStartDirty)
{
    SmallGraph g;
    EXPECT_EQ((std::vector<bool>(5, true)), dirtyFlags(g.graph, 5));
    // x = 1 + 2 + 1 = 4 and y = z = 4 + 4 + 1 = 9 with x counted twice; the read cleans all five
    // nodes, inputs included.
    EXPECT_EQ(9.0, g.graph.valueRef<double>(g.z));
    EXPECT_EQ((std::vector<bool>(5, false)), dirtyFlags(g.graph, 5));
    // Without a name the label is the number alone; with a name it is number, colon, name and _0.
    EXPECT_EQ("1: j_0", MvDepGraph::nodeLabel(MvDepGraph::NodeData("j", MvVariant(2.0)), 1));
    EXPECT_EQ("4", MvDepGraph::nodeLabel(MvDepGraph::NodeData("", MvVariant(2.0)), 4));
}

TEST(MvDepGraph, ChangingAnInputDirtiesExactlyItsDependants)
{
    SmallGraph g;
    g.graph.update(g.z);
    mvRef<double>(g.graph.inputValue(g.j)) = 5.0;
    // j and everything below it go dirty, while i stays clean.
    EXPECT_EQ((std::vector<bool>{false, true, true, true, true}), dirtyFlags(g.graph, 5));
    // x = 1 + 5 + 1 = 7, y = 7 + 7 + 1 = 15.
    EXPECT_EQ(15.0, g.graph.valueRef<double>(g.y));

    // The out-parameter forms do the same.
    MvVariant* input = nullptr;
    // Taking the pointer alone dirties i and its dependants before any write; j stays clean.
    g.graph.inputValue(g.i, input);
    EXPECT_EQ((std::vector<bool>{true, false, true, true, true}), dirtyFlags(g.graph, 5));
    mvRef<double>(input) = 3.0;
    MvVariant* z = nullptr;
    g.graph.value(g.z, z);
    EXPECT_EQ(g.graph.value(g.z), z);
    // x = 3 + 5 + 1 = 9, z = 9 + 9 + 1 = 19.
    EXPECT_EQ(19.0, mvVal<double>(z));
    EXPECT_EQ((std::vector<bool>(5, false)), dirtyFlags(g.graph, 5));

    // A produced node cannot be taken as an input, and a null cancel function is refused.
    expectInternalError([&] { g.graph.inputValue(g.x); }, mvid::depGraphInputProduced);
    expectInternalError([&] { g.graph.setCancelFunc(nullptr); }, mvid::depGraphNullCancelFunc);
    g.graph.setCancelFunc(&neverCancel);
}

TEST(MvDepGraph, AddingSourcesAndProducersDirtiesWhatTheyFeed)
{
    SmallGraph g;
    const std::uint32_t k = g.graph.addNode(10.0);
    const std::uint32_t w = g.graph.addNode(3.0);
    const std::uint32_t v = g.graph.addNode(0.0);
    g.graph.addLink(&sumPlusOne, mvIndexList(w), mvIndexList(v));
    g.graph.update(g.z);
    g.graph.update(v);

    // A new source of x's link: x and its dependants must be recomputed.
    g.graph.addSource(g.x, k);
    // x, y and z go dirty, as does k, which was never updated; w and v were updated and stay
    // clean.
    EXPECT_EQ((std::vector<bool>{false, false, true, true, true, true, false, false}), dirtyFlags(g.graph, 8));
    // x = 1 + 2 + 10 + 1 = 14, z = 14 + 14 + 1 = 29.
    EXPECT_EQ(29.0, g.graph.valueRef<double>(g.z));

    // w was an input that an update has taken into account; producing it now dirties v too.
    g.graph.addLink(&sumPlusOne, mvIndexList(g.z), mvIndexList(w));
    EXPECT_TRUE(g.graph.isDirty(w));
    EXPECT_TRUE(g.graph.isDirty(v));
    // w = 29 + 1 = 30, v = 30 + 1 = 31.
    EXPECT_EQ(31.0, g.graph.valueRef<double>(v));
}

TEST(MvDepGraph, MarkingVisitsEachNodeAndLinkOnce)
{
    // i -> A -> a;  i -> B -> b, c;  a, b, a -> C -> t
    MvDepGraph graph(1);
    const std::uint32_t i = graph.addNode(0.0);
    const std::uint32_t a = graph.addNode(0.0);
    const std::uint32_t b = graph.addNode(0.0);
    const std::uint32_t c = graph.addNode(0.0);
    const std::uint32_t t = graph.addNode(0.0);
    graph.addLink(&sumPlusOne, mvIndexList(i), mvIndexList(a));
    graph.addLink(&sumPlusOne, mvIndexList(i), mvIndexList(b, c));
    // a appears twice in C's sources, yet marking must still visit it once.
    graph.addLink(&sumPlusOne, mvIndexList(a, b, a), mvIndexList(t));

    const struct {
        bool downstream;
        std::uint32_t from;
        std::vector<bool> nodes;
        std::vector<bool> links;
    } cases[] = {
        {true, i, {true, true, true, true, true}, {true, true, true}},
        {true, a, {false, true, false, false, true}, {false, false, true}},
        {true, c, {false, false, false, true, false}, {false, false, false}},
        {false, t, {true, true, true, true, true}, {true, true, true}},
        {false, b, {true, false, true, true, false}, {false, true, false}},
        {false, i, {true, false, false, false, false}, {false, false, false}},
    };
    // Downstream marks the node, all it feeds and the links between. Upstream marks the node, its
    // producing link with all of that link's sinks, and all that feeds it. So from b, link B marks
    // c as well, and from c downstream nothing follows.
    for (const auto& expected : cases) {
        const MvDepGraph::Marks marks =
            expected.downstream ? graph.markDownstream(expected.from) : graph.markUpstream(expected.from);
        EXPECT_EQ(expected.nodes, marks.nodes) << "from node " << expected.from;
        EXPECT_EQ(expected.links, marks.links) << "from node " << expected.from;
    }
}

} // namespace

// The graphs of one fit run on the fit's one pool: each update leaves the pool idle, so a graph
// may go while the pool and the other graphs stay.
TEST(MvDepGraph, GraphsBorrowingOnePoolUpdateInTurnAndMayGoFirst)
{
    // Both graphs borrow this pool, which must outlive them.
    MvThreadPool pool(2);
    MvDepGraph kept(pool);
    const std::uint32_t a = kept.addNode(1.0);
    const std::uint32_t b = kept.addNode(0.0);
    kept.addLink(&sumPlusOne, mvIndexList(a, a), mvIndexList(b));
    {
        MvDepGraph gone(pool);
        const std::uint32_t x = gone.addNode(2.0);
        const std::uint32_t y = gone.addNode(0.0);
        gone.addLink(&sumPlusOne, mvIndexList(x), mvIndexList(y));
        EXPECT_EQ(3.0, mvVal<double>(gone.value(y)));
        // 1 + 1 + 1 = 3.
        EXPECT_EQ(3.0, mvVal<double>(kept.value(b)));
    }
    mvRef<double>(kept.inputValue(a)) = 5.0;
    // 5 + 5 + 1 = 11, computed after the other graph using the pool was destroyed.
    EXPECT_EQ(11.0, mvVal<double>(kept.value(b)));
    // Destroying a borrowing graph leaves the pool's 2 workers in place.
    EXPECT_EQ(2u, pool.size());
}
