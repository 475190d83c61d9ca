#include "plastiq/view/QanCornerArray.h"

#include <windows.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstddef>

void QanCornerTable::update(const std::vector<QanCornerKey>& keys)
{
    if (keys == keys_ && !keys.empty())
        return;
    keys_ = keys;
    distinct_.clear();
    indices_.clear();
    indices_.reserve(keys.size());
    // The distinct corners of each vertex are chained: first[v] is the newest, next[i] the one
    // before entry i. A corner with a facet normal is never shared.
    int32_t vertices = 0;
    for (const QanCornerKey& key : keys)
        vertices = std::max(vertices, key.vertex + 1);
    std::vector<int32_t> first(static_cast<size_t>(vertices), -1);
    std::vector<int32_t> next;
    for (const QanCornerKey& key : keys) {
        int32_t found = -1;
        if (key.facet < 0)
            for (int32_t i = first[static_cast<size_t>(key.vertex)]; i >= 0 && found < 0;
                 i = next[static_cast<size_t>(i)])
                if (distinct_[static_cast<size_t>(i)] == key)
                    found = i;
        if (found < 0) {
            found = static_cast<int32_t>(distinct_.size());
            distinct_.push_back(key);
            next.push_back(first[static_cast<size_t>(key.vertex)]);
            first[static_cast<size_t>(key.vertex)] = found;
        }
        indices_.push_back(static_cast<uint32_t>(found));
    }
}

void qanDrawCorners(const std::vector<QanCorner>& corners, const std::vector<uint32_t>& indices,
                    QanCornerAttributes attributes)
{
    if (corners.empty() || indices.empty())
        return;
    constexpr GLsizei stride = sizeof(QanCorner);
    const QanCorner& first = corners.front();
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, stride, first.position.data());
    if (attributes.normals) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, stride, first.normal.data());
    }
    if (attributes.texCoords) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, stride, first.texCoord.data());
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, indices.data());
    // The arrays point into memory that changes before the next pass: no other drawing may
    // find them enabled.
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}
