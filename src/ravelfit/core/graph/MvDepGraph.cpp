/*
 * Builds the graph and keeps its dirty flags. addLink, addSource and inputValue push dirtiness
 * downstream through setDirty and setSinksDirty, which call each other through the links that read
 * each node. value brings a node up to date through update. markDownstream and markUpstream walk
 * the graph depth-first into Marks sized by the current node and link counts.
 */
#include "ravelfit/core/graph/MvDepGraph.h"

#include "ravelfit/core/diagnostics/AssertIds.h"

#include <utility>

MvIndexList mvIndexList(std::uint32_t a)
{
    return MvIndexList{a};
}

MvIndexList mvIndexList(std::uint32_t a, std::uint32_t b)
{
    return MvIndexList{a, b};
}

MvIndexList mvIndexList(std::uint32_t a, std::uint32_t b, std::uint32_t c)
{
    return MvIndexList{a, b, c};
}

MvDepGraph::NodeData::NodeData(const std::string& name, MvVariant value) : name(name), value(std::move(value))
{}

// std::atomic can be neither copied nor moved, so the flag's value is read and stored into the new
// one.
MvDepGraph::NodeData::NodeData(const NodeData& other)
    : name(other.name), ordinal(other.ordinal), value(other.value), dirty(other.dirty.load(std::memory_order_relaxed))
{}

MvDepGraph::NodeData::NodeData(NodeData&& other) noexcept
    : name(std::move(other.name)), ordinal(other.ordinal), value(std::move(other.value)),
      dirty(other.dirty.load(std::memory_order_relaxed))
{}

MvDepGraph::MvDepGraph() : MvDepGraph(0u)
{}

MvDepGraph::MvDepGraph(std::uint32_t workerCount)
    : ownPool_(std::make_unique<MvThreadPool>(workerCount)), pool_(ownPool_.get())
{}

MvDepGraph::MvDepGraph(MvThreadPool& pool) : pool_(&pool)
{}

// A null pool leaves pool_ null, so update runs every link on its own thread.
MvDepGraph::MvDepGraph(std::unique_ptr<MvThreadPool> ownPool) : ownPool_(std::move(ownPool)), pool_(ownPool_.get())
{}

MvDepGraph::~MvDepGraph() = default;

std::uint32_t MvDepGraph::addLink(Operation operation, const MvIndexList& sources, const MvIndexList& sinks)
{
    // A node that is already dirty stops the spread, so only the part not yet dirty is walked.
    const std::uint32_t link = graph_.addLink(operation, sources, sinks);
    setSinksDirty(link);
    return link;
}

void MvDepGraph::addSource(std::uint32_t node, std::uint32_t newSource)
{
    // The new source joins the link that produces node, so node and everything downstream become
    // dirty.
    const std::uint32_t link = graph_.producingLink(node);
    graph_.addSource(newSource, link);
    setSinksDirty(link);
}

// For a→L1→b→L2→c, setDirty(a) marks a, then L1's sink b, then L2's sink c; a second setDirty(a)
// returns at once.
void MvDepGraph::setDirty(std::uint32_t node)
{
    std::atomic<bool>& dirty = graph_.node(node).data.dirty;
    // A dirty node's dependants are dirty already.
    if (dirty.load(std::memory_order_relaxed))
        return;
    dirty.store(true, std::memory_order_relaxed);
    for (std::uint32_t reader : graph_.node(node).readers)
        setSinksDirty(reader);
}

void MvDepGraph::setSinksDirty(std::uint32_t link)
{
    for (std::uint32_t sink : graph_.link(link).sinks)
        setDirty(sink);
}

bool MvDepGraph::isDirty(std::uint32_t node) const
{
    // Acquire pairs with the release store in calcLink, so a clean flag comes with the value
    // written before it.
    return graph_.node(node).data.dirty.load(std::memory_order_acquire);
}

void MvDepGraph::setCancelFunc(MvCancelFunc cancelFunc)
{
    // Without this call cancelFunc_ stays invalid, and every cancel check returns false.
    mvCheckInternal(cancelFunc != nullptr, mvid::depGraphNullCancelFunc);
    cancelFunc_ = cancelFunc;
}

MvVariant* MvDepGraph::inputValue(std::uint32_t node)
{
    // Only a node that no link produces is an input. Marking it dirty before handing out the
    // pointer makes the next update recompute its dependants, even if nothing is written.
    mvCheckInternal(!graph_.node(node).producer.valid(), mvid::depGraphInputProduced);
    setDirty(node);
    return &graph_.node(node).data.value;
}

void MvDepGraph::inputValue(std::uint32_t node, MvVariant*& value)
{
    value = inputValue(node);
}

MvVariant* MvDepGraph::value(std::uint32_t node)
{
    // Returns at once for a clean node or an input node.
    update(node);
    return &graph_.node(node).data.value;
}

void MvDepGraph::value(std::uint32_t node, MvVariant*& value)
{
    value = this->value(node);
}

MvDepGraph::Marks MvDepGraph::emptyMarks() const
{
    return Marks{std::vector<bool>(graph_.nodeCount(), false), std::vector<bool>(graph_.linkCount(), false)};
}

MvDepGraph::Marks MvDepGraph::markDownstream(std::uint32_t node) const
{
    Marks marks = emptyMarks();
    markDownstreamFrom(node, marks);
    return marks;
}

MvDepGraph::Marks MvDepGraph::markUpstream(std::uint32_t node) const
{
    Marks marks = emptyMarks();
    markUpstreamFrom(node, marks);
    return marks;
}

// A link is followed once; downstream marking reaches only the readers' sinks, never their other
// sources.
void MvDepGraph::markDownstreamFrom(std::uint32_t node, Marks& marks) const
{
    marks.nodes[node] = true;
    for (std::uint32_t reader : graph_.node(node).readers) {
        if (marks.links[reader])
            continue;
        marks.links[reader] = true;
        for (std::uint32_t sink : graph_.link(reader).sinks)
            if (!marks.nodes[sink])
                markDownstreamFrom(sink, marks);
    }
}

// For a link L from a and b to c and d, markUpstream(c) marks c, L, d, a and b, then continues
// from a and b.
void MvDepGraph::markUpstreamFrom(std::uint32_t node, Marks& marks) const
{
    marks.nodes[node] = true;
    const MvValidVal<std::uint32_t>& producer = graph_.node(node).producer;
    // Stops at an input node, or at a link already walked whose sinks and sources are marked.
    if (!producer.valid() || marks.links[producer.val()])
        return;
    const MvLinkGraph<NodeData, Operation>::Link& link = graph_.link(producer.val());
    marks.links[producer.val()] = true;
    for (std::uint32_t sink : link.sinks)
        marks.nodes[sink] = true;
    for (std::uint32_t source : link.sources)
        if (!marks.nodes[source])
            markUpstreamFrom(source, marks);
}
