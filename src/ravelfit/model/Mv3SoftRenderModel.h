#pragma once

#include "ravelfit/model/Mv3LkSam.h"
#include "ravelfit/render/Mv3SoftRender.h"

// The triangles and texture lists of the sampled model's mesh, as the renderer draws them.
inline MvRenderMesh mvRenderMesh(const Mv3LkSam& sam)
{
    const QanSurface& surface = sam.surface();
    return {surface.triangles(), surface.texCoords(), surface.texTriangles()};
}

// Renders the sampled model's mesh with the synthesised vertices and normals (mv3SoftRender).
inline void mv3SoftRender(unsigned level, const std::vector<MvVec3f>& normals, const Mv3LkSam& sam,
                          const std::vector<MvVec3f>& vertices, const QimImgT<QimRgbaT<float>>& texture,
                          const QmoShadeParams& shading, QimImgT<QimRgbaT<float>>& out, MvMat4f V, MvMat4f P)
{
    mv3SoftRender(level, normals, mvRenderMesh(sam), vertices, texture, shading, out, V, P);
}
