#pragma once

#include "ravelfit/core/maths/MvMatrixC.h"
#include "ravelfit/core/image/QimImg.h"
#include "ravelfit/core/image/QimRgba.h"
#include "ravelfit/render/MvCameraMesh.h"
#include "ravelfit/render/MvRenderMesh.h"
#include "ravelfit/render/MvSampleRecord.h"
#include "ravelfit/render/QmoShadeParams.h"

#include <vector>

// Ray-casts the mesh into a square image of 512 >> level pixels (level 0..3), row 0 at the
// top: every pixel is the adaptive sampler's mean of shaded nearest surface points, colour
// premultiplied by coverage and alpha 255 x coverage. vertices and normals (unit, one per
// vertex) are the synthesised geometry, texture the render texture (colour 0..255, alpha 255).
// Only light 0 of the shading record may be enabled; it is a point light at its position in
// camera coordinates. V takes model points to camera coordinates, P those to clip coordinates
// (x, y in -1..1, y upward). Levels above 3, another light set, a light with w <= 0 and a
// vertex not in front of the camera are internal errors. Keeps no state: renders of different
// images may run at once.
void mv3SoftRender(unsigned level, const std::vector<MvVec3f>& normals, const MvRenderMesh& mesh,
                   const std::vector<MvVec3f>& vertices, const QimImgT<QimRgbaT<float>>& texture,
                   const QmoShadeParams& shading, QimImgT<QimRgbaT<float>>& out, MvMat4f V, MvMat4f P);
// The same render of a mesh already projected for V and P: the image fit renders one geometry
// from one camera with many textures and lights, and projects and hashes it once for them.
void mv3SoftRender(unsigned level, const MvCameraMesh& projected, const QimImgT<QimRgbaT<float>>& texture,
                   const QmoShadeParams& shading, QimImgT<QimRgbaT<float>>& out);
// The same render again, bit for bit, keeping in record the surface point under every sample;
// or, when record already holds the points of this mesh at this level, shading those without
// looking them up: the image fit renders one projected mesh with many textures and lights.
// The caller clears the record whenever it projects the mesh anew.
void mv3SoftRender(unsigned level, const MvCameraMesh& projected, MvSampleRecord& record,
                   const QimImgT<QimRgbaT<float>>& texture, const QmoShadeParams& shading,
                   QimImgT<QimRgbaT<float>>& out);

// Side of the render of a level: 512 >> level.
inline unsigned mvRenderSide(unsigned level)
{
    return 512u >> level;
}
