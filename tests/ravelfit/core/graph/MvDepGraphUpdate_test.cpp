/*
 * Tests how a dependency graph brings a target node up to date: which links run, how often, on
 * which threads, and what happens on failure, cancellation and cycles. Operations are plain
 * functions that record each run in a mutex-guarded map keyed by the link's first sink, so tests
 * can count runs per link and in total. Most tests run with no pool and with pools of 1, 2 and 8
 * workers; without a pool, links run on the calling thread. A randomised test compares values and
 * exact run counts with a simple recursive sequential model.
 */
#include "ravelfit/core/graph/MvDepGraph.h"

#include "../CheckIds.h"
#include "SumPlusOne.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Sources = std::vector<const MvVariant*>;
using Sinks = std::vector<MvVariant*>;

// Operations are plain functions, so what they report goes through globals.
std::mutex runsMutex;
// Keyed by a link's first sink, as graph.value returns it, so one key stands for one link.
std::map<const MvVariant*, int> runsByFirstSink;

int runsOf(const MvVariant* firstSink)
{
    std::lock_guard<std::mutex> lock(runsMutex);
    // operator[] inserts 0 for a link that never ran, so unknown keys read as zero runs.
    return runsByFirstSink[firstSink];
}

int totalRuns()
{
    std::lock_guard<std::mutex> lock(runsMutex);
    int total = 0;
    for (const auto& entry : runsByFirstSink)
        total += entry.second;
    return total;
}

void resetRuns()
{
    std::lock_guard<std::mutex> lock(runsMutex);
    runsByFirstSink.clear();
}

// Every sink gets the sum of the sources plus one; each run is counted by its first sink.
void sumPlusOne(const Sources& sources, const Sinks& sinks)
{
    graphtest::sumPlusOne(sources, sinks);
    std::lock_guard<std::mutex> lock(runsMutex);
    ++runsByFirstSink[sinks.front()];
}

void throwMvException(const Sources&, const Sinks&)
{
    throw MvException("Bad value", "7");
}
void throwOtherMvException(const Sources&, const Sinks&)
{
    throw MvException("Other failure");
}
void throwStandard(const Sources&, const Sinks&)
{
    throw std::out_of_range("index 12");
}
void throwUnknown(const Sources&, const Sinks&)
{
    throw 42;
}
void writeWrongType(const Sources&, const Sinks& sinks)
{
    // The sinks hold doubles, so this fails with the variant's incompatible-type exception.
    mvRef<std::vector<double>>(sinks.front()).clear();
}

std::atomic<int> cancelPolls{0};
// Any call cancels; the counter shows how many times the graph polled.
std::int32_t cancelAtFirstPoll()
{
    ++cancelPolls;
    return 1;
}

std::int32_t throwingCancel()
{
    throw MvException("Poll failed");
}

const std::string context = "A computation within an MvDepGraph has generated an exception updating node : ";

// Cancellation is caught first, so it is reported as "cancelled" rather than by its text.
std::string updateFailure(MvDepGraph& graph, std::uint32_t target)
{
    try {
        graph.update(target);
    } catch (const MvExceptionUserCancel&) {
        return "cancelled";
    } catch (const MvException& e) {
        return e.text();
    }
    return "no exception";
}

// The parameter is the worker count handed to poolOf.
class GraphPools : public ::testing::TestWithParam<std::uint32_t> {};

// input -> link -> node -> link -> ... : the node numbers, input first.
std::vector<std::uint32_t> addChain(MvDepGraph& graph, int links)
{
    // The input holds 1.0 and each link adds one, so node k of the chain ends at 1 + k.
    std::vector<std::uint32_t> nodes{graph.addNode(1.0)};
    for (int l = 0; l < links; ++l) {
        nodes.push_back(graph.addNode(0.0));
        graph.addLink(&sumPlusOne, mvIndexList(nodes[l]), mvIndexList(nodes[l + 1]));
    }
    return nodes;
}

// A pool of that many workers; none, for 0: the graph then runs its links on the updating thread.
std::unique_ptr<MvThreadPool> poolOf(std::uint32_t workers)
{
    return workers == 0 ? nullptr : std::make_unique<MvThreadPool>(workers);
}

// input -> left -> a;  input -> right -> b;  a, b -> sumPlusOne -> target
struct Diamond {
    // Members are initialised in declaration order, so the graph and its four nodes exist before
    // this body adds the links.
    Diamond(std::uint32_t workers, MvDepGraph::Operation left, MvDepGraph::Operation right) : graph(poolOf(workers))
    {
        graph.addLink(left, mvIndexList(input), mvIndexList(a));
        graph.addLink(right, mvIndexList(input), mvIndexList(b));
        graph.addLink(&sumPlusOne, mvIndexList(a, b), mvIndexList(target));
    }
    MvDepGraph graph;
    std::uint32_t input = graph.addNode(0.0);
    std::uint32_t a = graph.addNode(0.0);
    std::uint32_t b = graph.addNode(0.0);
    std::uint32_t target = graph.addNode(0.0);
};

// Every TEST_P runs with no pool and with 1, 2 and 8 workers.
INSTANTIATE_TEST_SUITE_P(Workers, GraphPools, ::testing::Values(0u, 1u, 2u, 8u));

TEST(MvDepGraphUpdate, CleanOrInputTargetRunsNothing)
{
    resetRuns();
    MvDepGraph graph(2);
    const std::vector<std::uint32_t> nodes = addChain(graph, 1);

    // An input has no producing link, so nothing runs and its dirty flag stays set.
    graph.update(nodes[0]);
    EXPECT_TRUE(graph.isDirty(nodes[0]));
    EXPECT_EQ(0, totalRuns());
    graph.update(nodes[1]);
    // The second update finds the node clean and runs nothing.
    graph.update(nodes[1]);
    EXPECT_EQ(1, runsOf(graph.value(nodes[1])));
    EXPECT_EQ(1, totalRuns());
}

TEST_P(GraphPools, ChainRunsEachLinkOnceInOrder)
{
    resetRuns();
    MvDepGraph graph(poolOf(GetParam()));
    const std::vector<std::uint32_t> nodes = addChain(graph, 2);
    const std::uint32_t x = nodes[1];
    const std::uint32_t target = nodes[2];

    // valueRef updates before reading: 1 + 1 + 1 = 3.
    EXPECT_EQ(3.0, graph.valueRef<double>(target));
    EXPECT_FALSE(graph.isDirty(x));
    EXPECT_FALSE(graph.isDirty(target));
    mvRef<double>(graph.inputValue(nodes[0])) = 10.0;
    // The write through inputValue dirties the chain: 10 + 1 + 1 = 12, and each link has now run
    // twice.
    EXPECT_EQ(12.0, graph.valueRef<double>(target));
    EXPECT_EQ(2, runsOf(graph.value(x)));
    EXPECT_EQ(2, runsOf(graph.value(target)));
}

TEST_P(GraphPools, DiamondJoinRunsExactlyOncePerUpdate)
{
    resetRuns();
    Diamond diamond(GetParam(), &sumPlusOne, &sumPlusOne);
    MvDepGraph& graph = diamond.graph;

    // Each round a = b = rep + 1 and target = 2 rep + 3; the join, fed by two links that may
    // finish on different threads, must run exactly once per round.
    const int repetitions = 1000;
    for (int rep = 0; rep < repetitions; ++rep) {
        mvRef<double>(graph.inputValue(diamond.input)) = rep;
        ASSERT_EQ(2.0 * rep + 3.0, graph.valueRef<double>(diamond.target)) << "repetition " << rep;
    }
    EXPECT_EQ(repetitions, runsOf(graph.value(diamond.target)));
    EXPECT_EQ(repetitions, runsOf(graph.value(diamond.a)));
    EXPECT_EQ(repetitions, runsOf(graph.value(diamond.b)));
}

std::mutex threadsMutex;
// Distinct ids of the threads that ran recordThread.
std::set<std::thread::id> linkThreads;

void recordThread(const Sources& sources, const Sinks& sinks)
{
    graphtest::sumPlusOne(sources, sinks);
    std::lock_guard<std::mutex> lock(threadsMutex);
    linkThreads.insert(std::this_thread::get_id());
}

// Without a pool every link of a diamond runs on the thread that asks for the target.
TEST(MvDepGraphUpdate, WithoutAPoolLinksRunOnTheUpdatingThread)
{
    linkThreads.clear();
    Diamond diamond(0, &recordThread, &recordThread);
    mvRef<double>(diamond.graph.inputValue(diamond.input)) = 2.0;
    // a = b = 2 + 1 = 3, target = 3 + 3 + 1 = 7.
    EXPECT_EQ(diamond.graph.valueRef<double>(diamond.target), 7.0);
    EXPECT_EQ(linkThreads, std::set<std::thread::id>{std::this_thread::get_id()});
}

TEST(MvDepGraphUpdate, FirstFailureIsRethrownWithTheNodeLabel)
{
    // Standard, unknown, null-operation and type-mismatch failures each reach the caller as
    // MvException text, shown in the third field.
    const struct {
        MvDepGraph::Operation operation;
        const char* name;
        std::string failure;
    } cases[] = {
        {&throwMvException, "", "Bad value : 7"},
        {&throwMvException, "shape", "Bad value : 7"},
        {&throwStandard, "", "Standard library exception : index 12"},
        {&throwUnknown, "", "Unknown exception type"},
        {nullptr, "", internalErrorText(mvid::depGraphNullOperation)},
        {&writeWrongType, "",
         std::string("Variant incompatible type dereference from/to : ") + typeid(double).name() + " / " +
             typeid(std::vector<double>).name()},
    };
    for (const auto& c : cases) {
        resetRuns();
        // input -> A -> x;  x -> failing -> y, z;  z -> D -> target
        MvDepGraph graph(2);
        const std::uint32_t input = graph.addNode(1.0);
        const std::uint32_t x = graph.addNode(0.0);
        const std::uint32_t y = graph.addNode(0.0, c.name);
        const std::uint32_t z = graph.addNode(0.0);
        const std::uint32_t target = graph.addNode(0.0);
        graph.addLink(&sumPlusOne, mvIndexList(input), mvIndexList(x));
        graph.addLink(c.operation, mvIndexList(x), mvIndexList(y, z));
        graph.addLink(&sumPlusOne, mvIndexList(z), mvIndexList(target));

        // The label names y, the failing link's first sink, even though z is the one the target
        // needs; a named node shows as number, name and _0.
        const std::string label = *c.name ? std::to_string(y) + ": " + c.name + "_0" : std::to_string(y);
        EXPECT_EQ(context + label + "\n" + c.failure, updateFailure(graph, target));
        // What ran before the failure is kept; the failed link's sinks and beyond stay dirty.
        EXPECT_FALSE(graph.isDirty(x));
        EXPECT_TRUE(graph.isDirty(y));
        EXPECT_TRUE(graph.isDirty(target));
        // Only link A ran; D never started because z was never produced.
        EXPECT_EQ(1, totalRuns());
    }
}

TEST_P(GraphPools, OnlyTheFirstOfSeveralFailuresIsKept)
{
    // Both branches fail and which comes first depends on timing, so either message is accepted,
    // but never the two combined.
    Diamond diamond(GetParam(), &throwMvException, &throwOtherMvException);
    // Both failing links stay dirty, so every update runs them again.
    for (int rep = 0; rep < 50; ++rep) {
        const std::string failure = updateFailure(diamond.graph, diamond.target);
        EXPECT_TRUE(failure == context + std::to_string(diamond.a) + "\nBad value : 7" ||
                    failure == context + std::to_string(diamond.b) + "\nOther failure")
            << failure;
    }
}

TEST_P(GraphPools, CancelAtTheFirstPollStopsAfterTheRunningLink)
{
    resetRuns();
    MvDepGraph graph(poolOf(GetParam()));
    const std::vector<std::uint32_t> nodes = addChain(graph, 3);
    const std::uint32_t x = nodes[1];
    const std::uint32_t y = nodes[2];
    const std::uint32_t target = nodes[3];
    // This callback cancels on its first poll.
    graph.setCancelFunc(&cancelAtFirstPoll);

    cancelPolls = 0;
    // One poll per update, after the first link has run, so x is clean while y and target stay
    // dirty.
    EXPECT_EQ("cancelled", updateFailure(graph, target));
    EXPECT_EQ(1, cancelPolls.load());
    EXPECT_FALSE(graph.isDirty(x));
    EXPECT_TRUE(graph.isDirty(y));
    EXPECT_TRUE(graph.isDirty(target));

    // Each update polls afresh: the next one cancels after the next link.
    EXPECT_EQ("cancelled", updateFailure(graph, target));
    // x is already clean, so this update starts at y's link, runs it, then polls and cancels.
    EXPECT_EQ(2, cancelPolls.load());
    EXPECT_FALSE(graph.isDirty(y));
    EXPECT_TRUE(graph.isDirty(target));

    // A callback that throws ends the update with its exception instead of leaving it
    // waiting; the link that ran before the poll keeps its result.
    graph.setCancelFunc(&throwingCancel);
    // The last link runs, then the poll throws, and that exception ends the update with target
    // already computed.
    EXPECT_EQ("Poll failed", updateFailure(graph, target));
    EXPECT_FALSE(graph.isDirty(target));
}

TEST_P(GraphPools, UpdateThroughACycleReturnsWithTheTargetDirty)
{
    resetRuns();
    // input -> P -> p;  p, c -> T -> target;  d -> C -> c;  c -> D -> d
    MvDepGraph graph(poolOf(GetParam()));
    const std::uint32_t input = graph.addNode(1.0);
    const std::uint32_t p = graph.addNode(0.0);
    const std::uint32_t c = graph.addNode(0.0);
    const std::uint32_t d = graph.addNode(0.0);
    const std::uint32_t target = graph.addNode(0.0);
    graph.addLink(&sumPlusOne, mvIndexList(input), mvIndexList(p));
    graph.addLink(&sumPlusOne, mvIndexList(p, c), mvIndexList(target));
    graph.addLink(&sumPlusOne, mvIndexList(d), mvIndexList(c));
    graph.addLink(&sumPlusOne, mvIndexList(c), mvIndexList(d));

    // Only the link outside the cycle can run; the update then ends instead of waiting.
    EXPECT_EQ("no exception", updateFailure(graph, target));
    EXPECT_FALSE(graph.isDirty(p));
    EXPECT_TRUE(graph.isDirty(c));
    EXPECT_TRUE(graph.isDirty(target));
    // The update returned without error after running only P.
    EXPECT_EQ(1, totalRuns());
}

// A random acyclic graph, updated for random targets after random input changes, must match
// a plain sequential evaluation and run exactly the links that were out of date.
TEST_P(GraphPools, RandomGraphsMatchSequentialEvaluation)
{
    // A fixed seed makes any failure reproducible, and the trace prints it with each failure.
    const unsigned seed = 20261214;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    resetRuns();

    MvDepGraph graph(poolOf(GetParam()));
    struct LinkShape {
        std::vector<std::uint32_t> sources;
        std::vector<std::uint32_t> sinks;
    };
    std::vector<LinkShape> links;
    // producer[n] is the link writing node n, or -1 for the 6 inputs; the test relies on addNode
    // numbering nodes 0, 1, 2 in order.
    std::vector<int> producer;
    const int inputs = 6;
    for (int i = 0; i < inputs; ++i) {
        graph.addNode(static_cast<double>(i));
        producer.push_back(-1);
    }
    for (int l = 0; l < 30; ++l) {
        LinkShape shape;
        // Sources are drawn only from nodes made before this link's sinks, so no link can reach
        // itself and the graph stays acyclic; repeated sources may occur.
        const std::uint32_t available = static_cast<std::uint32_t>(producer.size());
        const int sourceCount = 1 + static_cast<int>(random() % 3);
        for (int s = 0; s < sourceCount; ++s)
            shape.sources.push_back(random() % available);
        const int sinkCount = 1 + static_cast<int>(random() % 2);
        for (int s = 0; s < sinkCount; ++s) {
            shape.sinks.push_back(graph.addNode(0.0));
            producer.push_back(l);
        }
        graph.addLink(&sumPlusOne, shape.sources, shape.sinks);
        links.push_back(shape);
    }
    const std::uint32_t nodeCount = static_cast<std::uint32_t>(producer.size());

    std::vector<double> expected(nodeCount, 0.0);
    std::vector<bool> linkDirty(links.size(), true);
    std::vector<int> expectedRuns(links.size(), 0);
    for (int i = 0; i < inputs; ++i)
        expected[i] = i;

    // Recomputes what an update of node n must recompute, counting the runs.
    std::function<void(std::uint32_t)> evaluate = [&](std::uint32_t n) {
        // Models a lazy update: a node whose producer is missing or clean is left alone; otherwise
        // sources are evaluated first and all sinks get 1 + their sum, e.g. sources {2, 2} with
        // node 2 = 2 give 5.
        if (producer[n] < 0 || !linkDirty[producer[n]])
            return;
        const LinkShape& shape = links[producer[n]];
        double sum = 1.0;
        for (std::uint32_t source : shape.sources) {
            evaluate(source);
            sum += expected[source];
        }
        for (std::uint32_t sink : shape.sinks)
            expected[sink] = sum;
        linkDirty[producer[n]] = false;
        ++expectedRuns[producer[n]];
    };
    // Dirties each clean link reading n and recurses through its sinks; a dirty link is skipped,
    // since evaluate only cleans a link after everything above it, so all links below a dirty one
    // are dirty too.
    std::function<void(std::uint32_t)> dirtyFrom = [&](std::uint32_t n) {
        for (std::size_t l = 0; l < links.size(); ++l)
            for (std::uint32_t source : links[l].sources)
                if (source == n && !linkDirty[l]) {
                    linkDirty[l] = true;
                    for (std::uint32_t sink : links[l].sinks)
                        dirtyFrom(sink);
                }
    };

    for (int round = 0; round < 60; ++round) {
        const std::uint32_t input = random() % inputs;
        const double newValue = static_cast<double>(random() % 100);
        mvRef<double>(graph.inputValue(input)) = newValue;
        expected[input] = newValue;
        dirtyFrom(input);

        // Targets are drawn only from produced nodes, from inputs to nodeCount - 1.
        const std::uint32_t target = inputs + random() % (nodeCount - inputs);
        evaluate(target);
        ASSERT_EQ(expected[target], graph.valueRef<double>(target)) << "round " << round << ", node " << target;
    }
    // Bring everything up to date on both sides; then every link has run as often as expected.
    std::vector<const MvVariant*> firstSinks;
    // Evaluating each link's first sink cleans every link in the model, and value() does the same
    // in the graph, so the run counts must then agree link by link.
    for (const LinkShape& shape : links) {
        evaluate(shape.sinks.front());
        firstSinks.push_back(graph.value(shape.sinks.front()));
        EXPECT_EQ(expected[shape.sinks.front()], firstSinks.back()->ref<double>());
    }
    for (std::size_t l = 0; l < links.size(); ++l)
        EXPECT_EQ(expectedRuns[l], runsOf(firstSinks[l])) << "link " << l;
}

} // namespace
