#pragma once

#include "ravelfit/render/MvCameraMesh.h"
#include "ravelfit/render/MvSampler.h"

// The renderer's sampler: the colour at a point of the unit image square is the shaded
// nearest surface point under it, or (0, 0, 0, 0) off the mesh. Final, so that the adaptive
// sampler's template calls it without a virtual dispatch per sample. The camera mesh is
// borrowed: one projection serves renders with other textures and lights.
template <class ShaderT>
class RayCaster final : public MvSample {
public:
    RayCaster(const MvCameraMesh& mesh, const ShaderT& shader) : mesh_(mesh), shader_(shader) {}

    QimRgbaT<float> sample(float x, float y) const override
    {
        MvSurfaceSample point;
        if (!mesh_.nearest(x, y, point))
            return QimRgbaT<float>(0.0f);
        return shader_.shade(point.position, point.normal, point.uv);
    }

    const MvCameraMesh& cameraMesh() const { return mesh_; }

private:
    const MvCameraMesh& mesh_;
    ShaderT shader_;
};
