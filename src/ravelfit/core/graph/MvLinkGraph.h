// The bipartite structure under the dependency graph: nodes, and links that read source
// nodes and write sink nodes. It knows nothing of values or dirtiness.
#pragma once

#include "ravelfit/core/diagnostics/AssertIds.h"
#include "ravelfit/core/diagnostics/MvException.h"
#include "ravelfit/core/maths/MvValidVal.h"

#include <cstdint>
#include <string>
#include <vector>

template <class NodeData, class LinkData>
class MvLinkGraph {
public:
    struct Link {
        std::vector<std::uint32_t> sources; // in the order given; a node may repeat
        std::vector<std::uint32_t> sinks;   // at least one
        LinkData data;
    };
    struct Node {
        MvValidVal<std::uint32_t> producer; // unset for an input node
        std::vector<std::uint32_t> readers; // one entry per occurrence among a link's sources
        NodeData data;
    };

    // Numbers count from 0 in the order of addition; records are never removed.
    std::uint32_t addNode(const NodeData& data)
    {
        nodes_.push_back(Node{MvValidVal<std::uint32_t>(), {}, data});
        return nodeCount() - 1;
    }

    // Makes the new link the producer of each sink and a reader of each source. A failure
    // part-way leaves the link and the entries made before it: such a graph is unusable.
    std::uint32_t addLink(const LinkData& data, const std::vector<std::uint32_t>& sources,
                          const std::vector<std::uint32_t>& sinks)
    {
        mvCheckInternal(!sinks.empty(), mvid::linkGraphNoSinks);
        const std::uint32_t link = linkCount();
        links_.push_back(Link{sources, sinks, data});
        for (std::uint32_t sink : sinks) {
            mvCheckInternal(sink < nodeCount(), mvid::linkGraphSinkRange);
            if (nodes_[sink].producer.valid())
                mvThrow("A MvLinkGraph node cannot be a sink for more than 1 link", std::to_string(sink));
            nodes_[sink].producer = link;
        }
        for (std::uint32_t source : sources) {
            mvCheckInternal(source < nodeCount(), mvid::linkGraphSourceRange);
            nodes_[source].readers.push_back(link);
        }
        return link;
    }

    void addSource(std::uint32_t node, std::uint32_t link)
    {
        mvCheckInternal(node < nodeCount(), mvid::linkGraphAddSourceNode);
        mvCheckInternal(link < linkCount(), mvid::linkGraphAddSourceLink);
        links_[link].sources.push_back(node);
        nodes_[node].readers.push_back(link);
    }

    // Raises the internal error of an unset value for an input node.
    std::uint32_t producingLink(std::uint32_t node) const
    {
        mvCheckInternal(node < nodeCount(), mvid::linkGraphProducerNode);
        return nodes_[node].producer.val();
    }

    std::uint32_t nodeCount() const { return static_cast<std::uint32_t>(nodes_.size()); }
    std::uint32_t linkCount() const { return static_cast<std::uint32_t>(links_.size()); }
    // Unchecked: callers pass numbers that the graph returned.
    const Node& node(std::uint32_t n) const { return nodes_[n]; }
    Node& node(std::uint32_t n) { return nodes_[n]; }
    const Link& link(std::uint32_t l) const { return links_[l]; }

private:
    std::vector<Link> links_;
    std::vector<Node> nodes_;
};
