#pragma once
// A scene of two layers and stray triangles for the renderer's nearest-hit tests.

#include "SceneMesh.h"

#include <algorithm>
#include <cmath>
#include <random>

// Two bumpy sheets over the image, one behind the other, and a few large slanted triangles
// through both, with the triangle list shuffled: the near and the far layers interleave in
// index order, so that a near triangle often has a higher index than a far one. Each triangle
// has texture coordinates of its own, so triangles that meet at one depth (around a shared
// corner) give different samples there. The camera is the identity with P = identity: a
// vertex (x, y, z) lands at clip (x, y). The sheets span -reach .. reach in x and y; at reach 1
// their corners lie on every render's pixel corners, and their edges run through pixel corners
// and centres.
struct LayeredScene : SceneMesh {
    explicit LayeredScene(std::uint32_t seed, float reach = 0.9f)
    {
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> bump(-0.3f, 0.3f);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        const unsigned side = 9;
        for (float layerDepth : {-2.0f, -3.0f}) {
            const auto first = std::uint32_t(vertices.size());
            for (unsigned j = 0; j < side; ++j)
                for (unsigned i = 0; i < side; ++i)
                    addVertex(MvVec3f(-reach + 2.0f * reach * float(i) / float(side - 1),
                                      -reach + 2.0f * reach * float(j) / float(side - 1), layerDepth + bump(random)),
                              random);
            for (unsigned j = 0; j + 1 < side; ++j)
                for (unsigned i = 0; i + 1 < side; ++i) {
                    const std::uint32_t a = first + j * side + i;
                    triangles.emplace_back(a, a + 1, a + side);
                    triangles.emplace_back(a + 1, a + side + 1, a + side);
                }
        }
        for (unsigned k = 0; k < 6; ++k) {
            const auto first = std::uint32_t(vertices.size());
            for (unsigned c = 0; c < 3; ++c)
                addVertex(MvVec3f(unit(random), unit(random), -2.5f + unit(random)), random);
            triangles.emplace_back(first, first + 1, first + 2);
        }
        std::shuffle(triangles.begin(), triangles.end(), random);
        std::uniform_real_distribution<float> texture(0.0f, 1.0f);
        for (std::uint32_t t = 0; t < triangles.size(); ++t) {
            uvTriangles.emplace_back(3 * t, 3 * t + 1, 3 * t + 2);
            for (unsigned c = 0; c < 3; ++c)
                uvs.emplace_back(texture(random), texture(random));
        }
    }

    void addVertex(const MvVec3f& p, std::mt19937& random)
    {
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        vertices.push_back(p);
        MvVec3f n(unit(random), unit(random), 1.0f);
        normals.push_back(n / std::sqrt(n.mag2()));
    }
};
