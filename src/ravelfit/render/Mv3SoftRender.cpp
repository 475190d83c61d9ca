#include "ravelfit/render/Mv3SoftRender.h"

#include "ravelfit/core/diagnostics/MvException.h"
#include "ravelfit/render/RayCaster.h"
#include "ravelfit/render/Shader.h"
#include "ravelfit/render/detail/AdaptiveSampling.h"

namespace {

// The threshold 32 of the adaptive sampler: alpha steps of 255 at the silhouette split a
// pixel three levels deep.
const int renderPrecision = 4;

Shader makeShader(const QimImgT<QimRgbaT<float>>& texture, const QmoShadeParams& shading)
{
    const QmoShadeParams::Light& light = shading.lights[0];
    mvCheckInternal(light.enabled && !shading.lights[1].enabled && !shading.lights[2].enabled, mvid::softRenderLights);
    const float w = light.position[3];
    mvCheckInternal(w > 0.0f, mvid::softRenderLightW);
    return Shader{&texture, MvVec3f(shading.ambient[0], shading.ambient[1], shading.ambient[2]),
                  MvVec3f(light.colour[0], light.colour[1], light.colour[2]),
                  MvVec3f(light.position[0] / w, light.position[1] / w, light.position[2] / w)};
}

void renderProjected(unsigned level, const MvCameraMesh& projected, const Shader& shader, QimImgT<QimRgbaT<float>>& out)
{
    const unsigned side = mvRenderSide(level);
    out.resize(side, side);
    mvsampling::sampleImage(out, RayCaster<Shader>(projected, shader), renderPrecision);
}

} // namespace

void mv3SoftRender(unsigned level, const std::vector<MvVec3f>& normals, const MvRenderMesh& mesh,
                   const std::vector<MvVec3f>& vertices, const QimImgT<QimRgbaT<float>>& texture,
                   const QmoShadeParams& shading, QimImgT<QimRgbaT<float>>& out, MvMat4f V, MvMat4f P)
{
    mvCheckInternal(level < 4, mvid::softRenderLevel);
    const Shader shader = makeShader(texture, shading);
    const MvCameraMesh projected(normals, mesh, vertices, V, P);
    renderProjected(level, projected, shader, out);
}

void mv3SoftRender(unsigned level, const MvCameraMesh& projected, const QimImgT<QimRgbaT<float>>& texture,
                   const QmoShadeParams& shading, QimImgT<QimRgbaT<float>>& out)
{
    mvCheckInternal(level < 4, mvid::softRenderLevel);
    renderProjected(level, projected, makeShader(texture, shading), out);
}
