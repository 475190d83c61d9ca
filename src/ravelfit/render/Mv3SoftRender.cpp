/*
 * Renders a mesh into a square image through the adaptive sampler, shading the nearest surface
 * point under each sample with a single point light. The first two overloads hand a ray caster
 * over the projected mesh to sampleImage. The third drives sampleImagePoints with one of two point
 * sources that share one interface of corner, root, centre, edges and quarter. RecordingPoints
 * looks every point up and stores its surface in the record: a grid of corners, one root square
 * per pixel, and four squares appended for each split. ReplayingPoints later shades those stored
 * surfaces with another texture or light, and casts rays live only where the new colours split a
 * square that was never split while recording.
 */
#include "ravelfit/render/Mv3SoftRender.h"

#include "ravelfit/core/diagnostics/MvException.h"
#include "ravelfit/render/RayCaster.h"
#include "ravelfit/render/Shader.h"
#include "ravelfit/render/detail/AdaptiveSampling.h"

namespace {

// The threshold 32 of the adaptive sampler: alpha steps of 255 at the silhouette split a
// pixel three levels deep.
const int renderPrecision = 4;

// Exactly light 0 of lights 0..2 must be enabled. Its homogeneous position is divided by w to give
// a camera-space point: (2, 4, 6, 2) becomes (1, 2, 3).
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

using Colour = QimRgbaT<float>;

Colour shadePoint(const Shader& shader, const MvSampleRecord::Point& point)
{
    // A miss yields Colour(0.0f) without calling the shader, so the stored surface of a missed
    // point is never read.
    if (!point.hit)
        return Colour(0.0f);
    return shader.shade(point.surface.position, point.surface.normal, point.surface.uv);
}

// Looks every point up in the mesh and keeps it in the record, in the sampler's order.
class RecordingPoints {
public:
    using Node = std::uint32_t;

    RecordingPoints(const MvCameraMesh& mesh, const Shader& shader, MvSampleRecord& record, unsigned side)
        : mesh_(mesh), shader_(shader), record_(record), side_(side)
    {
        // With side 128 this gives 129 x 129 = 16641 corners and 128 x 128 = 16384 root squares.
        // The squares split later are appended after the roots.
        record.corners.resize(std::size_t(side + 1) * (side + 1));
        record.squares.resize(std::size_t(side) * side);
    }
    Colour corner(unsigned i, unsigned j, float x, float y)
    {
        // Corners are stored row by row, (side + 1) per row.
        return look(record_.corners[std::size_t(j) * (side_ + 1) + i], x, y);
    }
    Node root(unsigned i, unsigned j)
    {
        const Node n = j * side_ + i;
        // A root starts unsplit until edges links its quarters.
        record_.squares[n].quarters = MvSampleRecord::none;
        return n;
    }
    Colour centre(Node n, float x, float y) { return look(record_.squares[n].centre, x, y); }
    // Looks up all four edge points before the resize below, because the resize may reallocate
    // squares and invalidate the reference to squares[n]. The four children are appended next to
    // each other, so quarter(n, k) is first + k.
    void edges(Node n, const float (&x)[4], const float (&y)[4], Colour (&out)[4])
    {
        for (unsigned k = 0; k < 4; ++k)
            out[k] = look(record_.squares[n].edges[k], x[k], y[k]);
        const std::uint32_t first = std::uint32_t(record_.squares.size());
        record_.squares.resize(first + 4);
        for (unsigned k = 0; k < 4; ++k)
            record_.squares[first + k].quarters = MvSampleRecord::none;
        record_.squares[n].quarters = first;
    }
    Node quarter(Node n, unsigned k) const { return record_.squares[n].quarters + k; }

private:
    Colour look(MvSampleRecord::Point& point, float x, float y)
    {
        // Stores the hit flag and the surface, so that a replay can shade this point without
        // looking it up again.
        point.hit = mesh_.nearest(x, y, point.surface);
        return shadePoint(shader_, point);
    }

    const MvCameraMesh& mesh_;
    const Shader& shader_;
    MvSampleRecord& record_;
    unsigned side_;
};

// Shades the points a record holds; looks up only those the record lacks, where these colours
// split a square that the recorded render did not split.
class ReplayingPoints {
public:
    using Node = std::uint32_t;

    ReplayingPoints(const MvCameraMesh& mesh, const Shader& shader, const MvSampleRecord& record, unsigned side)
        : live_(mesh, shader), shader_(shader), record_(record), side_(side)
    {}
    // The coordinates go unused: the stored corner for (i, j) is shaded instead.
    Colour corner(unsigned i, unsigned j, float, float) const
    {
        return shadePoint(shader_, record_.corners[std::size_t(j) * (side_ + 1) + i]);
    }
    Node root(unsigned i, unsigned j) const { return j * side_ + i; }
    Colour centre(Node n, float x, float y) const
    {
        // none marks a square the recording never split, so its centre is cast live.
        return n == MvSampleRecord::none ? live_.sample(x, y) : shadePoint(shader_, record_.squares[n].centre);
    }
    void edges(Node n, const float (&x)[4], const float (&y)[4], Colour (&out)[4]) const
    {
        // Stored edges exist only where the recording split this very square.
        const bool recorded = n != MvSampleRecord::none && record_.squares[n].quarters != MvSampleRecord::none;
        for (unsigned k = 0; k < 4; ++k)
            out[k] = recorded ? shadePoint(shader_, record_.squares[n].edges[k]) : live_.sample(x[k], y[k]);
    }
    Node quarter(Node n, unsigned k) const
    {
        // Passing none down means every descendant of an unrecorded square is also cast live.
        if (n == MvSampleRecord::none || record_.squares[n].quarters == MvSampleRecord::none)
            return MvSampleRecord::none;
        return record_.squares[n].quarters + k;
    }

private:
    RayCaster<Shader> live_;
    const Shader& shader_;
    const MvSampleRecord& record_;
    unsigned side_;
};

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
    // Levels 0..3 give sides 512, 256, 128 and 64.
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

void mv3SoftRender(unsigned level, const MvCameraMesh& projected, MvSampleRecord& record,
                   const QimImgT<QimRgbaT<float>>& texture, const QmoShadeParams& shading,
                   QimImgT<QimRgbaT<float>>& out)
{
    mvCheckInternal(level < 4, mvid::softRenderLevel);
    const Shader shader = makeShader(texture, shading);
    const unsigned side = mvRenderSide(level);
    out.resize(side, side);
    // A level that matches is taken as this mesh's record; the caller clears the record whenever
    // it projects the mesh anew.
    if (record.level == level) {
        ReplayingPoints points(projected, shader, record, side);
        mvsampling::sampleImagePoints(out, points, renderPrecision);
        return;
    }
    // A render that throws leaves the record empty rather than half written.
    record.clear();
    RecordingPoints points(projected, shader, record, side);
    mvsampling::sampleImagePoints(out, points, renderPrecision);
    // The level is written only after sampling has returned.
    record.level = level;
}
