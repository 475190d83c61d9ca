// The fitting library's graph of computed values: nodes hold values, links compute sink
// nodes from source nodes, and asking for a node recomputes only what is out of date.
#pragma once

#include "ravelfit/core/maths/MvValidVal.h"
#include "ravelfit/core/graph/MvCancelCheck.h"
#include "ravelfit/core/graph/MvLinkGraph.h"
#include "ravelfit/core/graph/MvRecursiveMutex.h"
#include "ravelfit/core/graph/MvThreadPool.h"
#include "ravelfit/core/graph/MvVariant.h"

#include <boost/shared_ptr.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MvCalculationCompleteState;

using MvIndexList = std::vector<std::uint32_t>;

MvIndexList mvIndexList(std::uint32_t a);
MvIndexList mvIndexList(std::uint32_t a, std::uint32_t b);
MvIndexList mvIndexList(std::uint32_t a, std::uint32_t b, std::uint32_t c);

// Built once, then used for many rounds of setting inputs and asking for results. Building,
// setDirty and inputValue run on the caller's thread and never overlap an update. The graph
// must be acyclic: nothing checks it, and an update never runs the links of a cycle.
class MvDepGraph {
public:
    struct NodeData {
        NodeData(const std::string& name, MvVariant value);
        NodeData(const NodeData& other);
        NodeData(NodeData&& other) noexcept;

        std::string name;
        std::uint32_t ordinal = 0;
        MvVariant value;
        // Cleared by the worker that ran the node's link and read by the workers claiming
        // its readers, so it is atomic.
        std::atomic<bool> dirty{true};
    };

    // Reads the sources' values (in the link's source order) and writes the sinks' values
    // (in sink order) through mvRef and mvVal; reports failure by throwing.
    using Operation = void (*)(const std::vector<const MvVariant*>& sources, const std::vector<MvVariant*>& sinks);

    // What a depth-first marking reached, indexed by node and by link number.
    struct Marks {
        std::vector<bool> nodes;
        std::vector<bool> links;
    };

    // The graph's own pool has one worker per processor, or the given number.
    MvDepGraph();
    explicit MvDepGraph(std::uint32_t workerCount);
    // Runs its links on the caller's pool, which must outlive it: the graphs of one fit share
    // one pool. An update waits until the pool is idle, so no task of the graph outlives it.
    explicit MvDepGraph(MvThreadPool& pool);
    // Runs its links on the given pool, which it owns, or, without one, on the thread that
    // updates it: for links of microseconds, which a thread wake-up would cost many times over.
    explicit MvDepGraph(std::unique_ptr<MvThreadPool> ownPool);
    MvDepGraph(const MvDepGraph&) = delete;
    MvDepGraph& operator=(const MvDepGraph&) = delete;
    ~MvDepGraph();

    // A new dirty input node holding a copy of the value.
    template <class T>
    std::uint32_t addNode(const T& value, const std::string& name = std::string())
    {
        return graph_.addNode(NodeData(name, MvVariant(value)));
    }
    // A new link producing the sinks; they and everything downstream become dirty.
    std::uint32_t addLink(Operation operation, const MvIndexList& sources, const MvIndexList& sinks);
    // Adds a source to the link that produces the node and marks that link's sinks dirty.
    void addSource(std::uint32_t node, std::uint32_t newSource);

    // Marks the node and everything downstream dirty; stops at a node already dirty.
    void setDirty(std::uint32_t node);
    void setSinksDirty(std::uint32_t link);
    bool isDirty(std::uint32_t node) const;

    void setCancelFunc(MvCancelFunc cancelFunc);

    // The value of an input node, to be written through MvVariant::ref; the node and its
    // dependants are marked dirty first.
    MvVariant* inputValue(std::uint32_t node);
    void inputValue(std::uint32_t node, MvVariant*& value);
    // The value of the node after bringing it up to date.
    MvVariant* value(std::uint32_t node);
    void value(std::uint32_t node, MvVariant*& value);
    template <class T>
    T& valueRef(std::uint32_t node)
    {
        return value(node)->ref<T>();
    }

    // Computes the dirty links upstream of the target on the pool, each as soon as its
    // sources are clean, and blocks until the target is clean. Rethrows the first failure
    // of a link as MvException (with the label of its first sink); throws
    // MvExceptionUserCancel when the cancel callback asks to stop.
    void update(std::uint32_t target);

    Marks markDownstream(std::uint32_t node) const;
    Marks markUpstream(std::uint32_t node) const;

    // The number alone, or "number: name_ordinal" for a named node.
    static std::string nodeLabel(const NodeData& data, std::uint32_t number);

private:
    // One per link for one update: the link is needed and not yet posted.
    struct NodeScheduleInfo {
        bool pending = false;
        // Guards pending while finishing tasks race to claim the link.
        boost::shared_ptr<MvRecursiveMutex> mutex;
    };
    // The records one update shares with its tasks; they live on the updating stack.
    struct UpdateRun;

    bool collectLinks(std::uint32_t node, std::vector<NodeScheduleInfo>& schedule, std::vector<std::uint32_t>& ready);
    MvTask linkTask(UpdateRun& run, std::uint32_t link);
    void runOnCallerThread(UpdateRun& run);
    void calcLinkTask(UpdateRun& run, std::uint32_t link);
    void claimReadyReaders(UpdateRun& run, std::uint32_t link);
    void calcLink(std::uint32_t link);
    bool sourcesClean(std::uint32_t link) const;
    void markDownstreamFrom(std::uint32_t node, Marks& marks) const;
    void markUpstreamFrom(std::uint32_t node, Marks& marks) const;
    Marks emptyMarks() const;

    MvLinkGraph<NodeData, Operation> graph_;
    MvValidVal<MvCancelFunc> cancelFunc_;
    // Declared last, so destroyed first: it runs and joins every task before the records go.
    // Empty when the graph borrows its pool or has none.
    std::unique_ptr<MvThreadPool> ownPool_;
    // Null: links run on the updating thread.
    MvThreadPool* pool_;
};
