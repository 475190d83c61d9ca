/*
 * Writes a QanTriMesh as a binary TRI file. qanWriteTriFile opens the file, requires every name to
 * have the same width and the morph lists to fit the base/extra vertex split, then hands the mesh
 * to TriDataWriter. The writer fixes the base vertex count and the texture mode once at
 * construction. It emits the header, geometry, labels, texture, delta morphs and target morphs in
 * that order, and the chain stops at the first failed write. Vertices past the base count appear
 * in the header as extras, which the target morphs must own.
 */
#include "ravelfit/model/QanWriteTriFile.h"

#include "common/LastError.h"
#include "common/QutBinaryFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace {

constexpr int32_t flagTextureCoordinates = 1;
constexpr int32_t flagWideNames = 2;

enum class TextureMode { none, perVertex, perFacet };

// Per vertex needs exactly one coordinate per base vertex and no index lists. Per facet needs
// index lists matching both the triangle and quad counts. Anything else writes no texture; for
// example, 500 coordinates for 400 base vertices with no indices, on a mesh that has triangles.
TextureMode textureMode(const QanTriMesh& mesh, std::size_t base)
{
    const bool noIndices = mesh.triangleTextureIndices.empty() && mesh.quadTextureIndices.empty();
    if (mesh.textureCoordinates.size() == base && noIndices)
        return TextureMode::perVertex;
    if (!mesh.textureCoordinates.empty() && mesh.triangleTextureIndices.size() == mesh.triangles.size() &&
        mesh.quadTextureIndices.size() == mesh.quads.size())
        return TextureMode::perFacet;
    return TextureMode::none;
}

// The width of every name, when all agree: labelled vertices, surface points, delta morphs and
// target morphs in that order. Empty when two differ; false when there are no names at all.
std::optional<bool> commonNameWidth(const QanTriMesh& mesh)
{
    std::optional<bool> first;
    bool mixed = false;
    // first records the width of the first name seen, and mixed stays true once any later name
    // disagrees with it.
    const auto visit = [&](bool wide) {
        if (!first)
            first = wide;
        mixed = mixed || *first != wide;
    };
    for (const auto& r : mesh.labelledVertices)
        visit(r.wide);
    for (const auto& r : mesh.surfacePoints)
        visit(r.wide);
    for (const auto& r : mesh.deltaMorphs)
        visit(r.wide);
    for (const auto& r : mesh.targetMorphs)
        visit(r.wide);
    if (mixed)
        return std::nullopt;
    // A mesh with no names at all is written narrow.
    return first.value_or(false);
}

// Each target morph's index count adds to the total: two morphs of 30 and 20 indices match only 50
// extra vertices.
bool targetMorphsOwnExtras(const QanTriMesh& mesh, std::size_t extra)
{
    std::size_t owned = 0;
    for (const QanTriTargetMorph& morph : mesh.targetMorphs)
        owned += morph.vertexIndices.size();
    return owned == extra;
}

// Only the first base deltas of each morph are written, so longer lists pass this check.
bool deltaMorphsCoverBase(const QanTriMesh& mesh, std::size_t base)
{
    return std::all_of(mesh.deltaMorphs.begin(), mesh.deltaMorphs.end(),
                       [base](const QanTriDeltaMorph& m) { return m.deltas.size() >= base; });
}

class TriDataWriter {
public:
    // base_ is clamped to the vertex count, so the extra count cannot wrap below zero. mode_ is
    // declared after base_, so it is initialised after it and can read it.
    TriDataWriter(QutBinaryFileC& file, const QanTriMesh& mesh, bool wide)
        : file_(file), mesh_(mesh), wide_(wide),
          base_(std::min<std::size_t>(mesh.baseVertexCount(), mesh.vertices.size())), mode_(textureMode(mesh, base_))
    {}

    bool write()
    {
        return writeHeader() && writeGeometry() && writeLabels() && writeTexture() && writeDeltaMorphs() &&
               writeTargetMorphs();
    }

private:
    template <typename T>
    bool put(const T& value)
    {
        return file_.write(&value, sizeof(T), 1);
    }

    template <typename T>
    bool putAll(const std::vector<T>& items)
    {
        // An empty vector writes nothing and counts as success.
        return items.empty() || file_.write(items.data(), sizeof(T), items.size());
    }

    bool putName(bool wide, const std::string& name, const std::wstring& wideName)
    {
        // The length counts the terminating null, which is written too: "abc" gives length 4 and 4
        // bytes, or 8 bytes when wide.
        if (wide) {
            static_assert(sizeof(wchar_t) == 2, "wide names are UTF-16");
            return put(int32_t(wideName.size() + 1)) && file_.write(wideName.c_str(), 2, wideName.size() + 1);
        }
        return put(int32_t(name.size() + 1)) && file_.write(name.c_str(), 1, name.size() + 1);
    }

    bool writeHeader()
    {
        const std::size_t extra = mesh_.vertices.size() - base_;
        const bool hasTexture = mode_ != TextureMode::none;
        // Fourteen 32-bit words. The coordinate-count word is nonzero only per facet, since
        // per-vertex coordinates follow from the base count; the last four words are zero.
        const int32_t words[14] = {int32_t(base_),
                                   int32_t(mesh_.triangles.size()),
                                   int32_t(mesh_.quads.size()),
                                   int32_t(mesh_.labelledVertices.size()),
                                   int32_t(mesh_.surfacePoints.size()),
                                   mode_ == TextureMode::perFacet ? int32_t(mesh_.textureCoordinates.size()) : 0,
                                   (hasTexture ? flagTextureCoordinates : 0) | (wide_ ? flagWideNames : 0),
                                   int32_t(mesh_.deltaMorphs.size()),
                                   int32_t(mesh_.targetMorphs.size()),
                                   int32_t(extra),
                                   0,
                                   0,
                                   0,
                                   0};
        return file_.write(words, 4, 14);
    }

    bool writeGeometry() { return putAll(mesh_.vertices) && putAll(mesh_.triangles) && putAll(mesh_.quads); }

    bool writeLabels()
    {
        for (const QanTriLabelledVertex& label : mesh_.labelledVertices)
            if (!put(label.vertexIndex) || !putName(wide_, label.name, label.wideName))
                return false;
        for (const QanTriSurfacePoint& point : mesh_.surfacePoints)
            if (!put(point.facetIndex) || !file_.write(point.position.data(), 4, 3) ||
                !putName(wide_, point.name, point.wideName))
                return false;
        return true;
    }

    bool writeTexture()
    {
        // In this mode the list holds exactly base_ coordinates of 8 bytes each.
        if (mode_ == TextureMode::perVertex)
            return base_ == 0 || file_.write(mesh_.textureCoordinates.data(), 8, base_);
        if (mode_ == TextureMode::perFacet)
            return putAll(mesh_.textureCoordinates) && putAll(mesh_.triangleTextureIndices) &&
                   putAll(mesh_.quadTextureIndices);
        return true;
    }

    // Each morph as its scale and one int16 triple per base vertex: the largest magnitude maps
    // to 32767. A morph that moves nothing is written with scale 0 and zeros rather than the
    // NaNs that dividing by its zero scale would give.
    bool writeDeltaMorphs()
    {
        for (const QanTriDeltaMorph& morph : mesh_.deltaMorphs) {
            float largest = 0.0f;
            // Only base vertices are scanned. A largest magnitude of 0.5 gives scale 0.5/32767, so
            // a delta of -0.25 maps to floor(-16383.5 + 0.5) = -16383.
            for (std::size_t v = 0; v < base_; ++v)
                for (float c : morph.deltas[v])
                    largest = std::max(largest, std::abs(c));
            const float scale = largest * (1.0f / 32767.0f);
            const float inverse = scale > 0.0f ? 1.0f / scale : 0.0f;
            std::vector<std::array<int16_t, 3>> values(base_);
            for (std::size_t v = 0; v < base_; ++v)
                for (int k = 0; k < 3; ++k)
                    values[v][k] = int16_t(std::floor(morph.deltas[v][k] * inverse + 0.5f));
            if (!putName(wide_, morph.name, morph.wideName) || !put(scale) || !putAll(values))
                return false;
        }
        return true;
    }

    bool writeTargetMorphs()
    {
        // Each target morph is written as its name, its index count, then its indices.
        for (const QanTriTargetMorph& morph : mesh_.targetMorphs)
            if (!putName(wide_, morph.name, morph.wideName) || !put(int32_t(morph.vertexIndices.size())) ||
                !putAll(morph.vertexIndices))
                return false;
        return true;
    }

    QutBinaryFileC& file_;
    const QanTriMesh& mesh_;
    const bool wide_;
    const std::size_t base_;
    const TextureMode mode_;
};

} // namespace

bool qanWriteTriFile(const std::string& path, const QanTriMesh& mesh)
{
    // The file object is created with its format tag before the file is opened.
    QutBinaryFileC file("QXTRI003");
    if (!file.openWrite(path))
        return false;
    const std::optional<bool> wide = commonNameWidth(mesh);
    // No common width means the names mix widths, so the save is refused with an error.
    if (!wide) {
        lastErrorSet(LE_ERROR, "TRI data's text strings contains both UNICODE and Non-UNICODE.");
        return false;
    }
    // Checked before the body is written, so a refused mesh leaves no half-written file.
    const std::size_t base = std::min<std::size_t>(mesh.baseVertexCount(), mesh.vertices.size());
    if (!targetMorphsOwnExtras(mesh, mesh.vertices.size() - base) || !deltaMorphsCoverBase(mesh, base)) {
        lastErrorSet(LE_ERROR, "Invalid morph data during TRI file save.");
        return false;
    }
    // The single shared width sets both the header flag and every name the writer emits.
    return TriDataWriter(file, mesh, *wide).write();
}
