/*
 * Builds a QanSurface from a TRI file. qanLoadSurface reads the mesh into a local, converts its
 * triangles and vertices into Parts, logs a summary line, chooses the texture lists by the file's
 * kind of coordinates and copies the surface points. It then moves the vertices into the fitting
 * frame and only then constructs the surface. The file's quads are not carried over. After
 * loading, the surface answers its queries by indexing a caller-supplied vertex list with its
 * stored triangles.
 */
#include "ravelfit/model/QanSurface.h"

#include "common/TriFile.h"
#include "ravelfit/core/diagnostics/MvAssert.h"
#include "ravelfit/core/diagnostics/MvOut.h"

#include <utility>

namespace {

MvTriIndices toIndices(const std::array<int32_t, 3>& t)
{
    // The TRI reader has checked every index against its count, so none is negative.
    return MvTriIndices(uint32_t(t[0]), uint32_t(t[1]), uint32_t(t[2]));
}

// Converts each triple in order, so triangle t of the file stays triangle t, which is the
// numbering surface points' facet indices are read against.
std::vector<MvTriIndices> toIndexList(const std::vector<std::array<int32_t, 3>>& list)
{
    std::vector<MvTriIndices> out;
    out.reserve(list.size());
    for (const auto& t : list)
        out.push_back(toIndices(t));
    return out;
}

// The stored v runs down the texture image, the file's up.
std::vector<MvVec2f> toTextureRows(const std::vector<std::array<float, 2>>& coordinates)
{
    std::vector<MvVec2f> out;
    out.reserve(coordinates.size());
    for (const auto& uv : coordinates)
        out.emplace_back(uv[0], 1.0f - uv[1]);
    return out;
}

// Splits the vertex count at baseVertexCount: 1200 vertices with 1000 base logs "1000 model, 200
// stat morphs". The line stops after the TexCoords label, and takeTexture completes it, so it must
// run right after.
void writeSummary(const std::string& path, const QanTriMesh& mesh)
{
    const unsigned total = unsigned(mesh.vertices.size());
    const unsigned base = mesh.baseVertexCount();
    mvout << mvNewline << path << " - "
          << " Verts: " << total << " (" << base << " model, " << total - base << " stat morphs)"
          << " Tris: " << unsigned(mesh.triangles.size()) << " Quads: " << unsigned(mesh.quads.size())
          << " TexCoords: ";
}

// The texture lists by the file's kind of coordinates: none, one per vertex (the triangles
// double as texture triangles) or indexed per facet (texture quads are dropped with the quads).
void takeTexture(const QanTriMesh& mesh, QanSurface::Parts& parts)
{
    // With no coordinates both texture lists stay empty, which the constructor's check accepts.
    if (mesh.textureCoordinates.empty()) {
        mvout << "None\n";
        return;
    }
    // No index lists means one coordinate per vertex: the triangles' own vertex indices then index
    // texCoords, so the two counts must agree.
    if (mesh.triangleTextureIndices.empty() && mesh.quadTextureIndices.empty()) {
        mvAssert(mesh.textureCoordinates.size() == parts.vertices.size(), mvid::surfacePerVertexTexCoords);
        parts.texCoords = toTextureRows(mesh.textureCoordinates);
        parts.texTriangles = parts.triangles;
        mvout << "Per vertex\n";
        return;
    }
    // Per facet, only the triangle texture indices are read, so the constructor can require one
    // texture triangle per triangle.
    parts.texCoords = toTextureRows(mesh.textureCoordinates);
    parts.texTriangles = toIndexList(mesh.triangleTextureIndices);
    mvout << unsigned(parts.texCoords.size()) << " (per facet)";
}

// Centres on the mean vertex, scales and turns into the fitting model's frame.
void moveToFrame(std::vector<MvVec3f>& vertices)
{
    // An empty list is left alone, which also keeps the mean from dividing by a zero count.
    if (vertices.empty())
        return;
    // The sums are kept in double so that adding many float coordinates loses less precision.
    double sum[3] = {0.0, 0.0, 0.0};
    for (const MvVec3f& v : vertices)
        for (int k = 0; k < 3; ++k)
            sum[k] += v.m[k];
    const double n = double(vertices.size());
    const MvVec3f mean(float(sum[0] / n), float(sum[1] / n), float(sum[2] / n));
    for (MvVec3f& v : vertices)
        v = QanSurface::turnToFrame((v - mean) * QanSurface::frameScale);
}

MvVec3f weightedCorners(const MvTriIndices& t, float w0, float w1, float w2, const std::vector<MvVec3f>& vertices)
{
    return vertices[t.m[0]] * w0 + vertices[t.m[1]] * w1 + vertices[t.m[2]] * w2;
}

} // namespace

// The parts are moved in, then checked: texTriangles must be empty or sized like triangles, so one
// triangle index serves both lists.
QanSurface::QanSurface(Parts parts) : parts_(std::move(parts))
{
    mvAssert(parts_.texTriangles.empty() || parts_.texTriangles.size() == parts_.triangles.size(),
             mvid::surfacePerVertexTexCoords);
}

void QanSurface::facetTexCoords(std::int32_t facet, MvVec2f& t0, MvVec2f& t1, MvVec2f& t2) const
{
    // The facet is cast without a check: the caller must pass a triangle index of a surface that
    // has texture triangles.
    const MvTriIndices& t = parts_.texTriangles[std::size_t(facet)];
    t0 = parts_.texCoords[t.m[0]];
    t1 = parts_.texCoords[t.m[1]];
    t2 = parts_.texCoords[t.m[2]];
}

MvVec3f QanSurface::facetPoint(std::int32_t facet, float w0, float w1, float w2,
                               const std::vector<MvVec3f>& vertices) const
{
    // Widening to 64 bits keeps a negative facet negative, so the lower bound rejects it.
    mvAssert(facet >= 0 && std::int64_t(facet) < std::int64_t(parts_.triangles.size()), mvid::surfaceFacetIndex);
    return weightedCorners(parts_.triangles[std::size_t(facet)], w0, w1, w2, vertices);
}

MvVec3f QanSurface::surfacePointPosition(std::uint32_t index, const std::vector<MvVec3f>& vertices) const
{
    mvAssert(index < parts_.surfacePoints.size(), mvid::surfacePointIndex);
    const QanSurfacePoint& p = parts_.surfacePoints[index];
    // The cast turns a negative facet into a large unsigned value, so this one comparison rejects
    // both negative and too-large facets.
    mvAssert(std::uint32_t(p.facet) < parts_.triangles.size(), mvid::surfacePointFacet);
    return weightedCorners(parts_.triangles[std::uint32_t(p.facet)], p.w0, p.w1, p.w2, vertices);
}

void QanSurface::surfacePointNames(std::vector<std::string>& names) const
{
    names.resize(parts_.surfacePoints.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = parts_.surfacePoints[i].name;
}

bool qanLoadSurface(const std::string& path, QanSurface& surface)
{
    // The file is read into a local mesh, so a failed read returns before the caller's surface is
    // touched.
    QanTriMesh mesh;
    if (!qanReadTriFile(path, mesh))
        return false;

    QanSurface::Parts parts;
    parts.triangles = toIndexList(mesh.triangles);
    parts.vertices.reserve(mesh.vertices.size());
    for (const auto& v : mesh.vertices)
        parts.vertices.emplace_back(v[0], v[1], v[2]);

    writeSummary(path, mesh);
    takeTexture(mesh, parts);

    // Only the narrow name is kept: the fitter finds landmarks by their narrow names.
    for (const QanTriSurfacePoint& p : mesh.surfacePoints)
        parts.surfacePoints.push_back({p.facetIndex, p.position[0], p.position[1], p.position[2], p.name});

    // The frame is applied after the summary and texture steps, which use only counts, indices and
    // coordinates, so the stored vertices are already in the fitting frame.
    moveToFrame(parts.vertices);
    // The caller's surface is assigned only here, so every earlier return leaves it as it was.
    surface = QanSurface(std::move(parts));
    return true;
}
