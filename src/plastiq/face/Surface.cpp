/*
 * Holds a mesh's model positions, the render vertices derived from them, and the facets, textures,
 * morphs, marks and surface points that go with them. loadMesh is the entry point: it keeps the
 * base positions and splits off extra target-morph vertices. It then rebuilds the render vertices
 * through setGeometry, which drops facets that index past them, and takes the texture coordinates
 * and morphs. applyMorphTargets rebuilds the render positions from positions_ plus weighted
 * morphs, and every such change ends in computeNormals, which counts meshChanges_. Elsewhere quads
 * appear as two triangles through facetOf, and the texture is composed from an untouched base copy
 * plus optional overlays.
 */
#include "plastiq/face/Surface.h"

#include "common/FilePaths.h"
#include "plastiq/util/InternalError.h"
#include "common/LastError.h"
#include "common/PowerOfTwo.h"
#include "common/TriFile.h"
#include "plastiq/face/FaceLog.h"
#include "plastiq/face/Vec3.h"
#include "plastiq/face/WorkPhases.h"
#include "plastiq/image/QimImageFile.h"
#include "plastiq/image/QimImgOps.h"
#include "plastiq/util/QutFolders.h"
#include "plastiq/util/QutStrings.h"

#include <algorithm>
#include <cstring>

namespace ids = internal_error_ids;

namespace {

// Indexed by corner, so each corner reports its own id.
const InternalErrorId kTriangleCornerIds[3] = {ids::surfaceTriangleCorner0, ids::surfaceTriangleCorner1,
                                               ids::surfaceTriangleCorner2};
const InternalErrorId kQuadCornerIds[4] = {ids::surfaceQuadCorner0, ids::surfaceQuadCorner1, ids::surfaceQuadCorner2,
                                           ids::surfaceQuadCorner3};

// Reports every corner outside [0, count) and drops the facets that have one, so that no later
// drawing, picking or morphing indexes past the vertices.
template <size_t N>
void dropFacetsOutside(std::vector<std::array<int32_t, N>>& facets, int count, const InternalErrorId (&cornerIds)[N])
{
    const auto outside = [&](const std::array<int32_t, N>& facet) {
        bool bad = false;
        for (size_t corner = 0; corner < N; ++corner)
            bad |= !internalCheck(facet[corner] >= 0 && facet[corner] < count, cornerIds[corner]);
        return bad;
    };
    facets.erase(std::remove_if(facets.begin(), facets.end(), outside), facets.end());
}

// A unit normal divided by the winding sign; zero for a degenerate facet.
QanVec3f unitNormal(const QanVec3f& n, float sign)
{
    const float length = qanLength(n);
    // Dividing by length times sign negates the normal when the winding is flipped (sign -1).
    return length != 0.0f ? (1.0f / (length * sign)) * n : QanVec3f{};
}

// Newell's rule over the cycle a, b, c, d, a.
QanVec3f newellNormal(const std::array<QanVec3f, 4>& p)
{
    // Sums over the four edges. For a planar quad the result's length is twice the area, and for a
    // bent quad it gives an averaged direction.
    QanVec3f n{};
    for (size_t i = 0; i < 4; ++i) {
        const QanVec3f& a = p[i];
        const QanVec3f& b = p[(i + 1) % 4];
        n[0] += (a[1] - b[1]) * (a[2] + b[2]);
        n[1] += (a[2] - b[2]) * (a[0] + b[0]);
        n[2] += (a[0] - b[0]) * (a[1] + b[1]);
    }
    return n;
}

std::wstring morphName(bool wide, const std::wstring& wideName, const std::string& name)
{
    // Wide names are kept as they are and narrow ones are widened, so every morph key is a wide
    // string.
    return wide ? wideName : qutToWide(name);
}

// An image whose sides are powers of two; loading through qimLoadImage.
bool isPowerOfTwoImage(const QimRgbaImage& image)
{
    return image.width() > 0 && image.height() > 0 && qutIsPowerOf2(unsigned(image.width())) &&
           qutIsPowerOf2(unsigned(image.height()));
}

// Overlays that cannot be used are skipped silently: their load errors must not stand.
bool loadQuietly(const std::string& path, QimRgbaImage& image)
{
    std::string detail;
    // Only an error that the failed load itself set is cleared; an error already pending before
    // the load is kept.
    const bool errorBefore = lastErrorGet(detail) != LE_NONE;
    const bool loaded = qimLoadImage(path, image);
    if (!loaded && !errorBefore)
        lastErrorClear();
    return loaded;
}

// Facet f of the triangles followed by the quads, each quad split into (q0, q1, q2) and
// (q2, q3, q0); the same numbering serves the vertex and the texture-coordinate facets.
std::array<int32_t, 3> facetOf(int f, const std::vector<QanTriangle>& triangles, const std::vector<QanQuad>& quads)
{
    const int triangleCount = int(triangles.size());
    if (f < triangleCount)
        return triangles[size_t(f)];
    // Example with 3 triangles: f = 3 and f = 4 are the two halves of quad 0, and f = 5 is the
    // first half of quad 1.
    const QanQuad& q = quads[size_t(f - triangleCount) / 2];
    return (f - triangleCount) % 2 == 0 ? std::array<int32_t, 3>{q[0], q[1], q[2]}
                                        : std::array<int32_t, 3>{q[2], q[3], q[0]};
}

} // namespace

// Always succeeds; a missing neck seam only skips the log line.
bool QanSurfaceC::readKeywords(const QutKeywordFileC& keywords)
{
    if (keywords.getSeamNeckIdx(neckSeam_))
        qanFaceLog("Head Seam Indices Loaded\n");
    return true;
}

void QanSurfaceC::writeKeywords(QutKeywordFileC& keywords) const
{
    // An empty neck seam is not written.
    if (!neckSeam_.empty())
        keywords.setSeamNeckIdx(neckSeam_);
}

bool QanSurfaceC::loadMesh(const std::string& file)
{
    QanTriMesh mesh;
    if (!qanReadTriFile(file, mesh))
        return false;
    triangles_ = mesh.triangles;
    quads_ = mesh.quads;
    extraVerticesLoaded_.clear();
    extraVertices_.clear();

    const int total = int(mesh.vertices.size());
    // Clamped so base never exceeds the vertex count.
    const int base = int(std::min<unsigned>(mesh.baseVertexCount(), unsigned(total)));
    // With target morphs, the vertices from base onward are the morphs' target positions. They
    // stay out of the render mesh and are kept in extraVertices_, with the loaded copy in
    // extraVerticesLoaded_.
    if (!mesh.targetMorphs.empty()) {
        positions_.assign(mesh.vertices.begin(), mesh.vertices.begin() + base);
        extraVerticesLoaded_.assign(mesh.vertices.begin() + base, mesh.vertices.end());
        extraVertices_ = extraVerticesLoaded_;
    } else {
        positions_ = mesh.vertices;
    }
    // Runs before takeTexCoords and takeMorphTargets, which compare their counts with
    // vertexCount().
    setGeometry(positions_);

    std::string summary = file + " - " + " Verts: " + std::to_string(total) + " (" + std::to_string(base) + " model, " +
                          std::to_string(total - base) + " stat morphs)" +
                          " Tris: " + std::to_string(triangles_.size()) + " Quads: " + std::to_string(quads_.size()) +
                          " TexCoords: ";
    takeTexCoords(mesh, summary);
    qanFaceLog(summary);
    computeNormals();
    takeMorphTargets(mesh, total);

    surfacePoints_.clear();
    // Surface points that name a facet outside the mesh are dropped.
    for (const QanTriSurfacePoint& p : mesh.surfacePoints)
        if (facetInRange(p.facetIndex))
            surfacePoints_.push_back({p.facetIndex, p.position[0], p.position[1], p.position[2], p.name});
    return true;
}

void QanSurfaceC::takeTexCoords(const QanTriMesh& mesh, std::string& summary)
{
    // Coordinates of an earlier mesh would not fit this one's facets.
    ++meshChanges_;
    ++facetChanges_;
    texCoords_.clear();
    texTriangles_.clear();
    texQuads_.clear();
    if (mesh.textureCoordinates.empty()) {
        summary += "None\n";
        return;
    }
    // Separate texture indices mean the coordinates are per facet corner, so they are kept as
    // loaded.
    if (!mesh.triangleTextureIndices.empty() || !mesh.quadTextureIndices.empty()) {
        texCoords_ = mesh.textureCoordinates;
        texTriangles_ = mesh.triangleTextureIndices;
        texQuads_ = mesh.quadTextureIndices;
        summary += std::to_string(texCoords_.size()) + " (per facet)\n";
        return;
    }
    // Otherwise one coordinate per vertex is expected, and the vertex facets double as texture
    // facets.
    if (internalCheck(int(mesh.textureCoordinates.size()) == vertexCount(), ids::surfaceTexCoordCount)) {
        texCoords_ = mesh.textureCoordinates;
        texTriangles_ = triangles_;
        texQuads_ = quads_;
    }
    summary += "Per vertex\n";
}

// Delta morphs need one delta per model vertex. A target morph names model vertices to move and a
// run of extra vertices that starts at baseIndex in the file's numbering, inside [count,
// totalVertices). The first morph that fails its check ends its list, so none after it are taken.
// Example: count 100, total 150 and baseIndex 120 with 10 vertices store baseIndex 20, which reads
// extraVertices_[20..29].
void QanSurfaceC::takeMorphTargets(const QanTriMesh& mesh, int totalVertices)
{
    morphTargets_.clear();
    const int count = vertexCount();
    for (const QanTriDeltaMorph& morph : mesh.deltaMorphs) {
        if (int(morph.deltas.size()) != count)
            break;
        QanMorphTarget target;
        target.kind = QAN_DELTA_MORPH;
        target.deltas = morph.deltas;
        // A repeated name replaces the earlier morph.
        morphTargets_[morphName(morph.wide, morph.wideName, morph.name)] = std::move(target);
    }
    for (const QanTriTargetMorph& morph : mesh.targetMorphs) {
        const int64_t b = morph.baseIndex;
        const bool fits = b >= count && b < totalVertices && b + int64_t(morph.vertexIndices.size()) <= totalVertices &&
                          std::all_of(morph.vertexIndices.begin(), morph.vertexIndices.end(),
                                      [count](int32_t v) { return v >= 0 && v < count; });
        if (!fits)
            break;
        QanMorphTarget target;
        target.kind = QAN_TARGET_MORPH;
        target.baseIndex = int32_t(b - count);
        target.vertices = morph.vertexIndices;
        morphTargets_[morphName(morph.wide, morph.wideName, morph.name)] = std::move(target);
    }
}

bool QanSurfaceC::loadTexture(const std::string& file)
{
    // Without coordinates the texture could not be mapped, so the image is not even read.
    if (texCoords_.empty()) {
        lastErrorSet(LE_ERROR,
                     "Skipped reading BMP file: " + file + " Current model doesn't have texture coordinates.");
        return false;
    }
    if (!qimLoadImage(file, texture_))
        return false;
    if (!isPowerOfTwoImage(texture_)) {
        texture_ = QimRgbaImage();
        baseTexture_ = QimRgbaImage();
        qanFaceLog("BMP File " + file + " not a power of 2 in dimension.\n");
        return false;
    }
    // A private copy that overlays are composed onto later, leaving the base itself unchanged.
    baseTexture_ = texture_.deepCopy();
    texCoordGrid_ = QanTexCoordGrid();
    listOverlays(file);
    return true;
}

// Overlays lie beside the texture as <texture>_ovi_<name>.jpg (colour) and _ova_ (alpha).
void QanSurfaceC::listOverlays(const std::string& file)
{
    std::string dir, base, ext;
    if (!qutSplitPath(file, dir, base, ext))
        return;
    textureBaseName_ = dir + base;
    std::vector<std::string> names;
    qutListFiles(textureBaseName_ + "_ovi_*.jpg", names);
    // 5 is the length of "_ovi_". Names are cut after base and that infix, which assumes they come
    // without their folder: base skin and skin_ovi_freckles.jpg give the overlay freckles.
    const size_t prefix = base.size() + 5;
    for (const std::string& name : names) {
        if (name.size() <= prefix)
            continue;
        std::string rest = name.substr(prefix);
        // A name that holds a path separator or a colon is reported and skipped.
        if (!internalCheck(rest.find_first_of("/\\:") == std::string::npos, ids::surfaceOverlayNameFolder))
            continue;
        const size_t dot = rest.rfind('.');
        overlayNames_.push_back(dot == std::string::npos ? rest : rest.substr(0, dot));
    }
}

// Rebuilds the overlay from scratch. Each named pair must load, match in size, scale the texture
// by the same whole factor on both axes, and have power-of-two sides. The alpha image goes into
// the colour image's alpha channel. The first usable image becomes the overlay, and later ones are
// combined with it at the larger width. The texture is recomposed even when no name was usable.
void QanSurfaceC::setOverlays(const std::vector<std::string>& names)
{
    overlayImage_ = QimRgbaImage();
    for (const std::string& name : names) {
        QimRgbaImage colour, alpha;
        if (!loadQuietly(textureBaseName_ + "_ovi_" + name + ".jpg", colour) ||
            !loadQuietly(textureBaseName_ + "_ova_" + name + ".jpg", alpha))
            continue;
        const bool usable = colour.width() == alpha.width() && colour.height() == alpha.height() &&
                            texture_.width() > 0 && texture_.height() > 0 &&
                            colour.width() / texture_.width() == colour.height() / texture_.height() &&
                            isPowerOfTwoImage(colour);
        if (!usable)
            continue;
        qimCopyToAlpha(alpha, colour);
        if (!overlayImage_.allocated()) {
            overlayImage_ = colour;
            continue;
        }
        // Both widths are powers of two, so the quotient is a whole factor: 512 against 2048
        // magnifies by 4.
        if (colour.width() < overlayImage_.width())
            colour = colour.magnify(overlayImage_.width() / colour.width());
        else if (overlayImage_.width() < colour.width())
            overlayImage_ = overlayImage_.magnify(colour.width() / overlayImage_.width());
        qimBlendOver(colour, overlayImage_);
    }
    composeTexture();
}

void QanSurfaceC::composeTexture()
{
    if (!baseTexture_.allocated())
        return;
    if (overlayImage_.allocated()) {
        // Overlays are composited over the base into texture_.
        qimCompositeOver(baseTexture_, overlayImage_, texture_);
    } else if (texture_.width() == baseTexture_.width() && texture_.height() == baseTexture_.height() &&
               texture_.allocated() && !texture_.sharesPixelsWith(baseTexture_)) {
        // Each colour change composes a texture of the same size: its memory is reused.
        texture_.copyPixels(baseTexture_);
    } else {
        // A fresh copy is made when the sizes differ, when texture_ is empty, or when it shares
        // the base's pixels, so writing texture_ never changes the base.
        texture_ = baseTexture_.deepCopy();
    }
}

bool QanSurfaceC::prepareCopiedComposition(int width, int height)
{
    // With an overlay present, it returns false and leaves texture_ as it was.
    if (overlayImage_.allocated())
        return false;
    // The texture composed before is reused when it has the size and its own pixels.
    if (texture_.width() != width || texture_.height() != height || !texture_.allocated() ||
        texture_.sharesPixelsWith(baseTexture_))
        texture_ = QimRgbaImage(width, height);
    // Its first write takes the pixels over here, not on two threads at once.
    texture_.writableRow(0);
    return true;
}

void QanSurfaceC::copyComposedRows(const QimRgbaImage& from, int firstRow, int endRow)
{
    // Copies the narrower of the two widths. The caller keeps firstRow up to endRow within both
    // images' heights.
    const size_t bytes = size_t(std::min(from.width(), texture_.width())) * sizeof(QimRgba8);
    for (int y = firstRow; y < endRow; ++y)
        std::memcpy(texture_.writableRow(y), from.row(y), bytes);
}

bool QanSurfaceC::boundingBox(QanVec3f& min, QanVec3f& max) const
{
    // An empty surface has no box, and min and max are left as they were.
    if (!internalCheck(!renderVertices_.empty(), ids::surfaceBoundingBoxEmpty))
        return false;
    min = max = renderVertices_[0].position;
    for (const QanRenderVertex& v : renderVertices_)
        for (int k = 0; k < 3; ++k) {
            min[k] = std::min(min[k], v.position[k]);
            max[k] = std::max(max[k], v.position[k]);
        }
    return true;
}

std::array<int32_t, 3> QanSurfaceC::facetCorners(int f) const
{
    return facetOf(f, triangles_, quads_);
}

std::array<int32_t, 3> QanSurfaceC::facetTexCorners(int f) const
{
    return facetOf(f, texTriangles_, texQuads_);
}

std::array<QanUv, 3> QanSurfaceC::facetTexCoords(int f) const
{
    const std::array<int32_t, 3> corners = facetTexCorners(f);
    return {texCoords_[size_t(corners[0])], texCoords_[size_t(corners[1])], texCoords_[size_t(corners[2])]};
}

const QanVec3f& QanSurfaceC::facetNormal(int f) const
{
    // Both halves of a quad share the quad's normal.
    return f < triangleCount() ? triangleNormals_[size_t(f)] : quadNormals_[size_t(f - triangleCount()) / 2];
}

QanVec3f QanSurfaceC::facetPoint(int f, float w0, float w1, float w2) const
{
    // Returns the origin for an out-of-range facet. The weights are applied as given, so
    // barycentric weights that sum to 1 give a point in the facet's plane.
    if (!internalCheck(facetInRange(f), ids::surfaceFacetPointRange))
        return {};
    const std::array<int32_t, 3> c = facetCorners(f);
    return w0 * renderVertices_[size_t(c[0])].position + w1 * renderVertices_[size_t(c[1])].position +
           w2 * renderVertices_[size_t(c[2])].position;
}

// Scales the texture coordinates by texture size over (w, h). The first call, while texScaleU_ is
// still 0, also flips v; later calls rescale by the change in scale. Example: a 1024 x 1024
// texture and size 512 x 512 turn (0.25, 0.25) into (0.5, 1.5). A later size of 1024 x 1024 gives
// ratio 0.5 and (0.25, 0.75).
void QanSurfaceC::setTextureSize(int w, int h)
{
    const float sU = float(texture_.width()) / float(w);
    const float sV = float(texture_.height()) / float(h);
    if (texScaleU_ == 0.0f) {
        // Images are stored top row first: v is flipped once.
        for (QanUv& uv : texCoords_)
            uv = {sU * uv[0], sV * (1.0f - uv[1])};
    } else {
        const float rU = sU / texScaleU_;
        const float rV = sV / texScaleV_;
        // The scale is unchanged, so there is nothing to redo and no mesh change is counted.
        if (rU == 1.0f && rV == 1.0f)
            return;
        for (QanUv& uv : texCoords_)
            uv = {rU * uv[0], rV * uv[1]};
    }
    texScaleU_ = sU;
    texScaleV_ = sV;
    ++meshChanges_;
}

void QanSurfaceC::setGeometry(const std::vector<QanVec3f>& points)
{
    // Too few points are reported, but the geometry is still set.
    internalCheck(points.size() >= 3, ids::surfaceTooFewVertices);
    renderVertices_.assign(points.size(), QanRenderVertex());
    for (size_t i = 0; i < points.size(); ++i)
        renderVertices_[i].position = points[i];
    dropFacetsOutside(triangles_, vertexCount(), kTriangleCornerIds);
    dropFacetsOutside(quads_, vertexCount(), kQuadCornerIds);
    ++facetChanges_;
    QanVec3f sum{};
    for (const QanVec3f& p : points)
        sum += p;
    // The mean of the points, or the origin when there are none.
    centroid_ = points.empty() ? QanVec3f{} : (1.0f / float(points.size())) * sum;
    computeNormals();
}

void QanSurfaceC::computeNormals()
{
    const QanPhaseScope phase(qanPhaseNormals);
    // Every change of the render vertices' positions ends here.
    ++meshChanges_;
    const float sign = windingFlipped_ ? -1.0f : 1.0f;
    triangleNormals_.resize(triangles_.size());
    quadNormals_.resize(quads_.size());
    // Each vertex normal is the sum of the unit normals of its facets, normalized at the end. A
    // vertex on no facet, or one whose sum cancels, keeps a zero normal.
    for (QanRenderVertex& v : renderVertices_)
        v.normal = {};
    const auto position = [this](int32_t i) -> const QanVec3f& { return renderVertices_[size_t(i)].position; };
    for (size_t t = 0; t < triangles_.size(); ++t) {
        const QanTriangle& tri = triangles_[t];
        const QanVec3f n =
            unitNormal(qanCross(position(tri[1]) - position(tri[0]), position(tri[2]) - position(tri[0])), sign);
        for (int32_t corner : tri)
            renderVertices_[size_t(corner)].normal += n;
        triangleNormals_[t] = n;
    }
    for (size_t q = 0; q < quads_.size(); ++q) {
        const QanQuad& quad = quads_[q];
        const QanVec3f n = unitNormal(
            newellNormal({position(quad[0]), position(quad[1]), position(quad[2]), position(quad[3])}), sign);
        for (int32_t corner : quad)
            renderVertices_[size_t(corner)].normal += n;
        quadNormals_[q] = n;
    }
    for (QanRenderVertex& v : renderVertices_) {
        const float length = qanLength(v.normal);
        if (length > 0.0f)
            v.normal = (1.0f / length) * v.normal;
    }
}

// Starts again from the model positions on each call, so morph values are absolute rather than
// cumulative between calls. A target morph at value v moves each listed vertex v of the way to its
// extra vertex: v = 0.5, model 0 and target 2 give 1. A delta morph adds v times each delta, and
// several morphs add together.
void QanSurfaceC::applyMorphTargets()
{
    if (!internalCheck(renderVertices_.size() == positions_.size(), ids::surfaceRenderPositionCounts))
        return;
    for (size_t i = 0; i < positions_.size(); ++i)
        renderVertices_[i].position = positions_[i];
    for (const auto& [name, target] : morphTargets_) {
        const float v = target.value;
        if (v == 0.0f)
            continue;
        if (target.kind == QAN_TARGET_MORPH) {
            for (size_t k = 0; k < target.vertices.size(); ++k) {
                const size_t m = size_t(target.vertices[k]);
                renderVertices_[m].position += v * (extraVertices_[size_t(target.baseIndex) + k] - positions_[m]);
            }
        } else {
            for (size_t j = 0; j < renderVertices_.size() && j < target.deltas.size(); ++j)
                renderVertices_[j].position += v * target.deltas[j];
        }
    }
    computeNormals();
}

void QanSurfaceC::setWinding(bool flipped)
{
    // Normals are recomputed only when the winding really changes.
    if (flipped == windingFlipped_)
        return;
    windingFlipped_ = flipped;
    computeNormals();
}

void QanSurfaceC::markVertex(int v)
{
    if (!internalCheck(v >= 0 && v < vertexCount(), ids::surfaceMarkedVertexRange))
        return;
    // A vertex that is already marked is not added twice.
    if (std::find(markedVertices_.begin(), markedVertices_.end(), v) == markedVertices_.end())
        markedVertices_.push_back(v);
}

void QanSurfaceC::popMarkedVertex()
{
    if (!markedVertices_.empty())
        markedVertices_.pop_back();
}

// Example: facet -1 becomes 4294967295, which is never below the facet count.
void QanSurfaceC::addSurfacePoint(const QanSurfacePoint& point)
{
    // Compared unsigned, so negative facets fail too.
    if (internalCheck(uint32_t(point.facet) < uint32_t(facetCount()), ids::surfaceSurfacePointFacet))
        surfacePoints_.push_back(point);
}

void QanSurfaceC::popSurfacePoint()
{
    if (!surfacePoints_.empty())
        surfacePoints_.pop_back();
}

void QanSurfaceC::morphTargetNames(std::vector<std::wstring>& names) const
{
    // The list is replaced, not appended to, and the names come in the container's order.
    names.clear();
    for (const auto& entry : morphTargets_)
        names.push_back(entry.first);
}

bool QanSurfaceC::morphTargetValue(const std::wstring& name, float& value) const
{
    const auto it = morphTargets_.find(name);
    if (it == morphTargets_.end())
        return false;
    value = it->second.value;
    return true;
}

bool QanSurfaceC::setMorphTargetValue(const std::wstring& name, float value)
{
    const auto it = morphTargets_.find(name);
    if (it == morphTargets_.end())
        return false;
    it->second.value = value;
    // Every change recomputes all morphs and normals.
    applyMorphTargets();
    return true;
}

void QanSurfaceC::resetMorphTargets()
{
    // Every value goes back to 0, so the render positions return to the model positions.
    for (auto& entry : morphTargets_)
        entry.second.value = 0.0f;
    applyMorphTargets();
}
