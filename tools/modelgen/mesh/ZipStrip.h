#pragma once
// The strip of triangles that closes the gap between a ring of vertices and a loop of vertices round it.
#include "HeadMesh.h"

#include <cstddef>
#include <vector>

namespace modelgen {

// Zips `ring` to `outer`, both closed and in the same order round. The walk starts at the edge from the ring's
// first vertex to the loop's last, which lies just before it, and each step adds a triangle that advances along
// either the ring or the loop. `advanceRing(i, j, from)` picks the ring while ring vertex i and loop vertex j
// are both still to pass, `from` being the loop vertex the walk has reached.
template <typename AdvanceRing>
std::vector<Triangle> zipStrip(const std::vector<int>& ring, const std::vector<int>& outer, AdvanceRing advanceRing)
{
    std::vector<Triangle> triangles;
    size_t i = 0, j = 0;
    int from = outer.back();
    while (i < ring.size() || j < outer.size()) {
        const int here = ring[i % ring.size()];
        if (j == outer.size() || (i < ring.size() && advanceRing(i, j, from))) {
            triangles.push_back({here, ring[(i + 1) % ring.size()], from});
            ++i;
        } else {
            triangles.push_back({here, outer[j], from});
            from = outer[j++];
        }
    }
    return triangles;
}

} // namespace modelgen
