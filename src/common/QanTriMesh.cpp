/*
 * Counts the mesh-proper vertices as the smallest of the vertex count and each target morph's
 * baseIndex.
 */
#include "common/QanTriMesh.h"

#include <algorithm>

unsigned QanTriMesh::baseVertexCount() const
{
    auto count = static_cast<unsigned>(vertices.size());
    for (const QanTriTargetMorph& morph : targetMorphs)
        count = std::min(count, static_cast<unsigned>(morph.baseIndex));
    return count;
}
