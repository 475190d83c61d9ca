/*
 * Checks that MvLinkGraph numbers nodes and links in the order they are added, keeps one producing
 * link per sink, and lists a link among a source's readers once per occurrence. It also checks
 * that bad numbers, a missing producer and a second producer raise internal errors with the
 * expected ids.
 */
#include "ravelfit/core/graph/MvLinkGraph.h"

#include "../CheckIds.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Graph = MvLinkGraph<int, char>;
using Numbers = std::vector<std::uint32_t>;

TEST(MvLinkGraph, LinksRecordProducersAndEveryReadingOccurrence)
{
    Graph graph;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(static_cast<std::uint32_t>(i), graph.addNode(10 * i));
    // Node 0 occurs twice among the sources, so its readers list link 0 twice.
    EXPECT_EQ(0u, graph.addLink('a', {0, 1, 0}, {2}));
    EXPECT_EQ(1u, graph.addLink('b', {2}, {3}));

    EXPECT_EQ((Numbers{0, 0}), graph.node(0).readers);
    EXPECT_EQ((Numbers{0}), graph.node(1).readers);
    EXPECT_EQ(0u, graph.producingLink(2));
    EXPECT_EQ(1u, graph.producingLink(3));
    EXPECT_FALSE(graph.node(0).producer.valid());
    EXPECT_EQ(30, graph.node(3).data);

    // addSource appends: link 1's sources become {2, 1}, and node 1's readers gain link 1 after
    // link 0.
    graph.addSource(1, 1);
    EXPECT_EQ((Numbers{2, 1}), graph.link(1).sources);
    EXPECT_EQ((Numbers{0, 1}), graph.node(1).readers);
}

TEST(MvLinkGraph, RefusesBadNumbersAndASecondProducer)
{
    Graph graph;
    graph.addNode(0);
    graph.addNode(1);
    graph.addNode(2);
    graph.addLink('a', {0}, {1});

    expectInternalError([&] { graph.addLink('x', {0}, {}); }, mvid::linkGraphNoSinks);
    expectInternalError([&] { graph.addLink('x', {0}, {7}); }, mvid::linkGraphSinkRange);
    expectInternalError([&] { graph.addLink('x', {7}, {2}); }, mvid::linkGraphSourceRange);
    expectInternalError([&] { graph.addSource(3, 0); }, mvid::linkGraphAddSourceNode);
    expectInternalError([&] { graph.addSource(0, 9); }, mvid::linkGraphAddSourceLink);
    expectInternalError([&] { graph.producingLink(3); }, mvid::linkGraphProducerNode);
    // Node 0 is only ever a source, so asking for its producer trips the unset-sentinel check.
    expectInternalError([&] { graph.producingLink(0); }, mvid::validValSentinelUnset);

    Graph collision;
    for (int i = 0; i < 4; ++i)
        collision.addNode(i);
    collision.addLink('a', {0}, {3});
    try {
        collision.addLink('b', {1}, {2, 3});
        ADD_FAILURE() << "a second producer was accepted";
    } catch (const MvException& e) {
        EXPECT_EQ("A MvLinkGraph node cannot be a sink for more than 1 link : 3", e.text());
    }
    // The refused link leaves node 3 with link 0 as its producer.
    EXPECT_EQ(0u, collision.producingLink(3));
}

} // namespace
