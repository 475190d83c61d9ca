#pragma once
// One mesh part of the face model: vertices, triangles and quads, texture coordinates and images,
// named morph targets, neck-seam indices and the points and vertices the user marked. The
// companions (morph synthesis, topology, drawing) derive from it virtually and share one copy.
//
// Facets: with T triangles and Q quads a surface has T + 2Q facets. Facet f < T is triangle f;
// facet T + 2k is the half (q0, q1, q2) of quad k and T + 2k + 1 its half (q2, q3, q0).

#include "plastiq/face/KeywordFile.h"
#include "plastiq/face/SurfaceTypes.h"
#include "plastiq/image/QimImgT.h"
#include "plastiq/util/QutMatrixVT.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class QanSurfaceC {
public:
    QanSurfaceC() = default;
    QanSurfaceC(const QanSurfaceC&) = delete;
    QanSurfaceC& operator=(const QanSurfaceC&) = delete;
    virtual ~QanSurfaceC() = default;

    // Reads SEAMNECKIDX into the neck seam; always true.
    virtual bool readKeywords(const QutKeywordFileC& keywords);
    virtual void writeKeywords(QutKeywordFileC& keywords) const;
    // Reads a TRI file; false with the reader's last error, the surface unchanged.
    virtual bool loadMesh(const std::string& file);
    // Reads the texture image and lists the overlays beside it; needs texture coordinates.
    virtual bool loadTexture(const std::string& file);
    virtual void textureChanged() {}
    virtual void uploadTexture() {}
    // Composites the named overlays over the texture.
    virtual void setOverlays(const std::vector<std::string>& names);

    int vertexCount() const { return int(renderVertices_.size()); }
    int extraVertexCount() const { return int(extraVertices_.size()); }
    int triangleCount() const { return int(triangles_.size()); }
    int quadCount() const { return int(quads_.size()); }
    int facetCount() const { return triangleCount() + 2 * quadCount(); }
    // False (after an internal error) for a surface without vertices.
    bool boundingBox(QanVec3f& min, QanVec3f& max) const;
    // The three vertex indices of facet f (f must be a facet).
    std::array<int32_t, 3> facetCorners(int f) const;
    // The indices into texCoords() of the facet's corners, in the order of facetCorners.
    std::array<int32_t, 3> facetTexCorners(int f) const;
    std::array<QanUv, 3> facetTexCoords(int f) const;
    const QanVec3f& facetNormal(int f) const;
    // w0 P0 + w1 P1 + w2 P2 over the render positions of facet f's corners.
    QanVec3f facetPoint(int f, float w0, float w1, float w2) const;
    // Rescales the texture coordinates for a texture of w x h texels; the first call flips v.
    void setTextureSize(int w, int h);
    void composeTexture();
    // Rebuilds the render vertices from a position list and recomputes the normals.
    void setGeometry(const std::vector<QanVec3f>& points);
    void computeNormals();
    void applyMorphTargets();
    void setWinding(bool flipped);
    void markVertex(int v);
    void popMarkedVertex();
    void addSurfacePoint(const QanSurfacePoint& point);
    void popSurfacePoint();
    void morphTargetNames(std::vector<std::wstring>& names) const;
    bool morphTargetValue(const std::wstring& name, float& value) const;
    bool setMorphTargetValue(const std::wstring& name, float value);
    void resetMorphTargets();
    // Seam welding gives vertices on both sides of a seam one shared normal.
    void setRenderNormal(int v, const QanVec3f& normal)
    {
        renderVertices_[size_t(v)].normal = normal;
        ++meshChanges_;
    }
    // Counts the changes of what drawing reads: render vertices, facets, facet normals and
    // texture coordinates. The same count means the same arrays, so a drawing need not compare them.
    uint64_t meshChangeCount() const { return meshChanges_; }
    // Counts the changes of the facets and their texture corners alone, which a change of shape
    // leaves as they are; each is a mesh change too.
    uint64_t facetChangeCount() const { return facetChanges_; }

    const std::vector<QanRenderVertex>& renderVertices() const { return renderVertices_; }
    const std::vector<QanVec3f>& positions() const { return positions_; }
    const std::vector<QanTriangle>& triangles() const { return triangles_; }
    const std::vector<QanVec3f>& triangleNormals() const { return triangleNormals_; }
    const std::vector<QanQuad>& quads() const { return quads_; }
    const std::vector<QanVec3f>& quadNormals() const { return quadNormals_; }
    const std::vector<QanUv>& texCoords() const { return texCoords_; }
    const std::vector<QanTriangle>& texTriangles() const { return texTriangles_; }
    const std::vector<QanQuad>& texQuads() const { return texQuads_; }
    const QimRgbaImage& baseTexture() const { return baseTexture_; }
    const QimRgbaImage& texture() const { return texture_; }
    const QanVec3f& centroid() const { return centroid_; }
    const std::vector<int32_t>& neckSeam() const { return neckSeam_; }
    const QanTexCoordGrid& texCoordGrid() const { return texCoordGrid_; }
    const std::vector<QanVec3f>& extraVertices() const { return extraVertices_; }
    const std::map<std::wstring, QanMorphTarget>& morphTargets() const { return morphTargets_; }
    const std::string& textureBaseName() const { return textureBaseName_; }
    const std::vector<std::string>& overlayNames() const { return overlayNames_; }
    const QimRgbaImage& overlayImage() const { return overlayImage_; }
    const std::vector<QanSurfacePoint>& surfacePoints() const { return surfacePoints_; }
    const std::vector<int32_t>& markedVertices() const { return markedVertices_; }
    bool windingFlipped() const { return windingFlipped_; }

protected:
    // Direct building of a surface without a mesh file (the marker sphere).
    std::vector<QanRenderVertex>& writableRenderVertices()
    {
        ++meshChanges_;
        return renderVertices_;
    }
    std::vector<QanTriangle>& writableTriangles()
    {
        ++meshChanges_;
        ++facetChanges_;
        return triangles_;
    }
    std::vector<QanVec3f>& writablePositions() { return positions_; }
    std::vector<QanVec3f>& writableExtraVertices() { return extraVertices_; }
    const std::vector<QanVec3f>& extraVerticesLoaded() const { return extraVerticesLoaded_; }
    QimRgbaImage& writableBaseTexture() { return baseTexture_; }
    // Without an overlay the shown texture is a copy of the base, which may then be made in parts
    // of the rows, by two threads at once, from an image that becomes the base afterwards:
    // prepareCopiedComposition gives the shown texture that size and memory of its own (false,
    // changing nothing, when an overlay composes it), copyComposedRows copies rows into it.
    bool prepareCopiedComposition(int width, int height);
    void copyComposedRows(const QimRgbaImage& from, int firstRow, int endRow);
    QanTexCoordGrid& writableTexCoordGrid() { return texCoordGrid_; }
    void clearMarkedVertices() { markedVertices_.clear(); }

private:
    void takeTexCoords(const QanTriMesh& mesh, std::string& summary);
    void takeMorphTargets(const QanTriMesh& mesh, int totalVertices);
    void listOverlays(const std::string& file);
    bool facetInRange(int f) const { return f >= 0 && f < facetCount(); }

    std::vector<QanRenderVertex> renderVertices_;
    std::vector<QanVec3f> positions_;
    std::vector<QanTriangle> triangles_;
    std::vector<QanVec3f> triangleNormals_;
    std::vector<QanQuad> quads_;
    std::vector<QanVec3f> quadNormals_;
    std::vector<QanUv> texCoords_;
    std::vector<QanTriangle> texTriangles_;
    std::vector<QanQuad> texQuads_;
    QimRgbaImage baseTexture_;
    QimRgbaImage texture_;
    float texScaleU_ = 0.0f;
    float texScaleV_ = 0.0f;
    QanVec3f centroid_{};
    std::vector<int32_t> neckSeam_;
    QanTexCoordGrid texCoordGrid_;
    std::vector<QanVec3f> extraVerticesLoaded_;
    std::vector<QanVec3f> extraVertices_;
    std::map<std::wstring, QanMorphTarget> morphTargets_;
    std::string textureBaseName_;
    std::vector<std::string> overlayNames_;
    QimRgbaImage overlayImage_;
    std::vector<QanSurfacePoint> surfacePoints_;
    std::vector<int32_t> markedVertices_;
    bool windingFlipped_ = false;
    uint64_t meshChanges_ = 0;
    uint64_t facetChanges_ = 0;
};
