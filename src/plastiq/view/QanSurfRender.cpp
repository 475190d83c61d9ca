/*
 * Draws a surface with OpenGL in passes: a wireframe, marker points, a filled surface lit by
 * OpenGL or by a sphere map (optionally textured and blended), and an additive specular pass from
 * a sphere map built here. Filled passes go through sendFacets or drawSphereMapped, which give a
 * QanPassList the inputs that decide the drawing, so an unchanged pass replays a display list.
 * When the pass is sent, its callback builds a QanCornerTable from the facets and fills corners_
 * from it for qanDrawCorners. initGl needs a current context and must run before render, since it
 * creates the textures and reads the maximum texture size that uploads rely on.
 */
#include "plastiq/view/QanSurfRender.h"

#include "plastiq/util/InternalError.h"
#include "plastiq/face/Mat4.h"
#include "plastiq/face/WorkPhases.h"
#include "plastiq/view/QanCornerArray.h"
#include "plastiq/view/QanLightingMap.h"
#include "plastiq/view/QanMipMapBuild.h"

#include <windows.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace ids = internal_error_ids;

namespace {

void checkNoGlError(const InternalErrorId& id)
{
    // glGetError returns and clears one error flag, so an error left pending by earlier code is
    // reported under the given id.
    internalCheck(glGetError() == GL_NO_ERROR, id);
}

// Unlit five-pixel points of one colour.
void drawMarkers(const std::vector<QanVec3f>& points, float r, float g, float b)
{
    // Texturing and lighting are turned off so the markers keep the given colour, whatever pass
    // ran before.
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glColor3f(r, g, b);
    glPointSize(5.0f);
    glBegin(GL_POINTS);
    for (const QanVec3f& point : points)
        glVertex3fv(point.data());
    glEnd();
}

void setMaterial(GLenum faces, GLenum property, float r, float g, float b)
{
    const float colour[4] = {r, g, b, 1.0f};
    glMaterialfv(faces, property, colour);
}

// OpenGL's matrix (columns first) as a rows-first matrix.
void readGlMatrix(GLenum which, float rowsFirst[16])
{
    float columnsFirst[16];
    glGetFloatv(which, columnsFirst);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            rowsFirst[4 * r + c] = columnsFirst[4 * c + r];
}

constexpr int sphereMapSize = 128;

} // namespace

QanSurfRenderC::~QanSurfRenderC()
{
    // -1 marks a texture that was never generated; only generated names are deleted.
    for (int32_t name : {colourTexture_, specularTexture_}) {
        if (name != -1) {
            const GLuint texture = static_cast<GLuint>(name);
            glDeleteTextures(1, &texture);
        }
    }
}

void QanSurfRenderC::bindTexture(int32_t name)
{
    // Binding an unset name is reported and skipped, rather than casting -1 to a large unsigned
    // name.
    if (internalCheck(name != -1, ids::validValueUnset))
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(name));
}

bool QanSurfRenderC::initGl(int32_t lightingTextureName)
{
    checkNoGlError(ids::surfRenderGlErrorBeforeInit);
    lightingTexture_ = lightingTextureName;
    glEnable(GL_TEXTURE_2D);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    // Alignment 8 matches the 8-byte row padding of the images, and GL_MODULATE lets the lit or
    // set colour multiply the texture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

    // The chain is cleared, so below it is non-empty only if textureChanged filled it again.
    textureMipMap_.levels.clear();
    textureChanged();
    if (!textureMipMap_.levels.empty()) {
        if (colourTexture_ == -1) {
            GLuint name = 0;
            glGenTextures(1, &name);
            colourTexture_ = static_cast<int32_t>(name);
            // A new texture object holds no levels yet, so the next upload must define them rather
            // than replace texels.
            uploadedColourShape_ = {};
        }
        qanSetMipMapSampling(static_cast<uint32_t>(colourTexture_));
        uploadTexture();
    }
    // The specular texture is made even without a colour image, since every render draws the
    // specular pass.
    if (specularTexture_ == -1) {
        GLuint name = 0;
        glGenTextures(1, &name);
        specularTexture_ = static_cast<int32_t>(name);
    }
    qanSetMipMapSampling(static_cast<uint32_t>(specularTexture_));
    checkNoGlError(ids::surfRenderGlErrorAfterInit);
    return true;
}

void QanSurfRenderC::buildTextureMipMaps()
{
    const QanPhaseScope phase(qanPhaseMipMaps);
    const QimRgbaImage& image = texture();
    // An image without pixels leaves the chain and the texture size as they were.
    if (image.width() == 0 || image.height() == 0)
        return;
    qanBuildMipMap(image, textureMipMap_);
    if (textureMipMap_.levels.empty())
        return;
    const QimRgbaImage& level0 = textureMipMap_.levels.front();
    // qanBuildMipMap gives level 0 the image's size, but leaves the chain as it was when the image
    // fails its checks, so a smaller level 0 here would be left over from an earlier image.
    internalCheck(level0.width() >= image.width(), ids::surfRenderMipNarrower);
    internalCheck(level0.height() >= image.height(), ids::surfRenderMipLower);
    setTextureSize(level0.width(), level0.height());
}

void QanSurfRenderC::uploadTexture()
{
    const QanPhaseScope phase(qanPhaseMipMaps);
    if (colourTexture_ == -1)
        return;
    // Every colour change uploads a chain of the same sizes: once its levels are defined, only
    // their texels are replaced.
    const UploadedShape shape = {textureMipMap_.levels.empty() ? 0 : textureMipMap_.levels.front().width(),
                                 textureMipMap_.levels.empty() ? 0 : textureMipMap_.levels.front().height(),
                                 maxTextureSize_};
    // Example: two uploads of a 512 x 512 chain with the same maximum make the second only replace
    // texels; a new size or a new maximum defines the levels again, and an empty chain (width 0)
    // always defines them.
    uploadMipLevels(colourTexture_, textureMipMap_, shape == uploadedColourShape_ && shape.width > 0);
    uploadedColourShape_ = shape;
}

void QanSurfRenderC::uploadMipLevels(int32_t name, const QimMipMapT<QimRgba8>& chain, bool levelsDefined)
{
    checkNoGlError(ids::surfRenderGlErrorBeforeUpload);
    if (!internalCheck(name != -1, ids::validValueUnset))
        return;
    qanUploadMipLevels(static_cast<uint32_t>(name), chain, maxTextureSize_, levelsDefined);
}

void QanSurfRenderC::setOverlays(const std::vector<std::string>& names)
{
    // With no overlay shown and none asked for, there is nothing to rebuild or upload.
    if (!overlayImage().allocated() && names.empty())
        return;
    QanSurfaceC::setOverlays(names);
    textureChanged();
    uploadTexture();
}

void QanSurfRenderC::render(bool wireframe, bool textured, bool smooth, bool points, bool sphereLit)
{
    const QanSurfMaterial& material = renderMaterial();
    if (wireframe) {
        glPolygonOffset(1.0f, 1.0f);
        drawWireframe();
        glPolygonOffset(0.0f, 0.0f);
    }
    if (points && !surfacePoints().empty())
        drawSurfacePoints();
    if (!markedVertices().empty())
        drawMarkedVertices();
    // The filled pass lies behind the wire lines.
    if (wireframe)
        glPolygonOffset(2.0f, 2.0f);

    // White ambient and diffuse with no specular: the highlights come from the separate specular
    // pass, and drawLit sets grey for an untextured surface.
    setMaterial(GL_FRONT_AND_BACK, GL_AMBIENT, 1.0f, 1.0f, 1.0f);
    setMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE, 1.0f, 1.0f, 1.0f);
    setMaterial(GL_FRONT_AND_BACK, GL_SPECULAR, 0.0f, 0.0f, 0.0f);

    if (textured) {
        if (material.alphaRender) {
            // Blended facets do not write depth, so a facet drawn earlier does not hide one behind
            // it; the facets are drawn in depth order instead.
            glDepthMask(GL_FALSE);
            sortFacetsByDepth();
            // drawOrder_ is the copy that sendFacets and buildCorners read; without alpha
            // rendering it keeps the last sorted order, which sendFacets then ignores.
            drawOrder_ = sortedFacets_;
        }
        if (material.twoSided) {
            glDisable(GL_CULL_FACE);
            glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
        }
        // Blending is on for the whole textured pass, so texels with full alpha draw as opaque
        // while lower alpha fades the facet.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        drawShaded(smooth, true, sphereLit);
        glDisable(GL_BLEND);
        if (material.twoSided) {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
        }
        if (material.alphaRender)
            glDepthMask(GL_TRUE);
    } else {
        drawShaded(smooth, false, sphereLit);
    }

    // The highlights are added over the shaded surface.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    drawSpecular(smooth);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);

    if (wireframe)
        glPolygonOffset(0.0f, 0.0f);
    checkNoGlError(ids::surfRenderGlErrorAfterRender);
}

void QanSurfRenderC::drawWireframe()
{
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glColor3f(0.0f, 0.0f, 0.4f);
    // Line mode draws each triangle and quad as its outline; every filled pass sets GL_FILL back
    // itself.
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glLineWidth(1.0f);
    const auto& vertices = renderVertices();
    // An edge shared by two facets is drawn twice, once for each facet.
    glBegin(GL_TRIANGLES);
    for (const QanTriangle& t : triangles())
        for (int32_t v : t)
            glVertex3fv(vertices[static_cast<size_t>(v)].position.data());
    glEnd();
    glBegin(GL_QUADS);
    for (const QanQuad& q : quads())
        for (int32_t v : q)
            glVertex3fv(vertices[static_cast<size_t>(v)].position.data());
    glEnd();
}

void QanSurfRenderC::drawSurfacePoints()
{
    std::vector<QanVec3f> points;
    for (const QanSurfacePoint& point : surfacePoints())
        points.push_back(facetPoint(point.facet, point.w0, point.w1, point.w2));
    drawMarkers(points, 1.0f, 0.0f, 1.0f);
}

void QanSurfRenderC::drawMarkedVertices()
{
    std::vector<QanVec3f> points;
    for (int32_t v : markedVertices())
        points.push_back(renderVertices()[static_cast<size_t>(v)].position);
    drawMarkers(points, 0.0f, 1.0f, 0.4f);
}

void QanSurfRenderC::drawShaded(bool smooth, bool textured, bool sphereLit)
{
    // Texturing needs a generated colour texture and texture coordinates; without either, the
    // surface is drawn untextured.
    const bool useTexture = textured && colourTexture_ != -1 && !texCoords().empty();
    // Sphere lighting applies only with smooth shading; flat shading always uses OpenGL lighting.
    if (smooth && sphereLit)
        drawSphereLit(useTexture);
    else
        drawLit(smooth, useTexture);
}

void QanSurfRenderC::drawLit(bool smooth, bool textured)
{
    if (textured) {
        glEnable(GL_TEXTURE_2D);
        bindTexture(colourTexture_);
    } else {
        glDisable(GL_TEXTURE_2D);
        setMaterial(GL_FRONT, GL_DIFFUSE, 0.7f, 0.7f, 0.7f);
        setMaterial(GL_FRONT, GL_AMBIENT, 0.7f, 0.7f, 0.7f);
    }
    glShadeModel(smooth ? GL_SMOOTH : GL_FLAT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_LIGHTING);
    // The lit pass always sends normals, which OpenGL lighting needs.
    sendFacets(smooth, textured, true, litPass);
}

const QanCornerTable& QanSurfRenderC::buildCorners(const CornerKind& kind, Pass pass)
{
    const QanPhaseScope phase(qanPhaseDrawingArrays);
    // Each pass keeps its own table and source, so passes that alternate within a frame do not
    // rebuild each other's tables.
    QanCornerTable& table = cornerTables_[pass];
    // A change of shape leaves the facets, and so the table, as they were; an alpha order is
    // sorted anew for every frame.
    const CornerSource source = {facetChangeCount(), kind};
    // An equal facet change count and corner kind would produce the same keys, so the table is
    // kept as it is.
    if (kind.inAlphaOrder || !(cornerSources_[pass] == source)) {
        const int count = kind.inAlphaOrder ? static_cast<int>(drawOrder_.size()) : facetCount();
        // The facets' corners in drawing order; a flat corner carries its facet's normal.
        cornerKeys_.resize(3 * static_cast<size_t>(count));
        QanCornerKey* key = cornerKeys_.data();
        for (int i = 0; i < count; ++i) {
            const int f = kind.inAlphaOrder ? drawOrder_[static_cast<size_t>(i)] : i;
            const std::array<int32_t, 3> facet = facetCorners(f);
            const std::array<int32_t, 3> texFacet =
                kind.textured ? facetTexCorners(f) : std::array<int32_t, 3>{-1, -1, -1};
            for (size_t k = 0; k < 3; ++k)
                *key++ = {facet[k], texFacet[k], kind.withNormals && !kind.smooth ? f : -1};
        }
        table.update(cornerKeys_);
        cornerSources_[pass] = source;
    }
    const auto& vertices = renderVertices();
    // The attributes are refilled on every call, even when the table is kept, because positions
    // and normals follow shape changes that leave the facets alone.
    corners_.resize(table.distinct().size());
    for (size_t c = 0; c < corners_.size(); ++c) {
        const QanCornerKey& corner = table.distinct()[c];
        const QanRenderVertex& vertex = vertices[static_cast<size_t>(corner.vertex)];
        // A facet corner takes its facet's normal, and a texture coordinate of -1 gives (0, 0).
        corners_[c].normal = corner.facet >= 0 ? facetNormal(corner.facet) : vertex.normal;
        corners_[c].texCoord = corner.texCoord >= 0 ? texCoords()[static_cast<size_t>(corner.texCoord)] : QanUv{};
        corners_[c].position = vertex.position;
    }
    return table;
}

void QanSurfRenderC::sendFacets(bool smooth, bool textured, bool withNormals, Pass pass)
{
    // The alpha order applies only when textured, with alpha rendering on and a sorted order
    // present.
    const bool inAlphaOrder = textured && renderMaterial().alphaRender && !drawOrder_.empty();
    const CornerKind kind = {smooth, textured, withNormals, inAlphaOrder};
    const uint64_t meshChanges = meshChangeCount();
    // The mesh change count, the corner kind and, in alpha order, the facet order are the inputs,
    // so the list is replayed only while all of them stay the same.
    std::vector<QanPassList::Input> inputs = {qanPassValue(meshChanges), qanPassValue(kind)};
    if (inAlphaOrder)
        inputs.push_back(qanPassInput(drawOrder_));
    // This callback runs only when the list is not replayed: it rebuilds the corners and draws
    // them, and QanPassList may record that drawing in its list.
    passes_[pass].draw(inputs, [&] {
        const QanCornerTable& table = buildCorners(kind, pass);
        qanDrawCorners(corners_, table.indices(), {withNormals, textured});
    });
}

void QanSurfRenderC::drawSphereMapped(bool smooth, Pass pass)
{
    glShadeModel(smooth ? GL_SMOOTH : GL_FLAT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_LIGHTING);

    // The texture coordinates follow the view: its matrix is an input of the pass.
    std::vector<float> modelView(16);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView.data());
    const uint64_t meshChanges = meshChangeCount();
    const std::vector<QanPassList::Input> inputs = {qanPassValue(meshChanges), qanPassValue(smooth),
                                                    qanPassInput(modelView)};
    passes_[pass].draw(inputs, [&] { sendSphereMappedCorners(smooth, modelView.data(), pass); });
}

void QanSurfRenderC::sendSphereMappedCorners(bool smooth, const float m[16], Pass pass)
{
    // The normal in eye space (the model-view's rotation only) picks the sphere-map texel.
    const auto sphereCoordinate = [m](const QanVec3f& n) {
        // m is OpenGL's columns-first matrix, so m[0], m[4] and m[8] form its first row; only the
        // upper-left 3 x 3 is used, leaving out the translation.
        const float ex = m[0] * n[0] + m[4] * n[1] + m[8] * n[2];
        const float ey = m[1] * n[0] + m[5] * n[1] + m[9] * n[2];
        // Example: with an identity model-view, a normal facing the eye (0, 0, 1) maps to the
        // map's centre (0.5, 0.5), and (1, 0, 0) maps to (1, 0.5) at the right edge.
        return QanUv{0.5f * ex + 0.5f, 0.5f * ey + 0.5f};
    };
    const auto& vertices = renderVertices();
    const auto vertexAt = [&vertices](int32_t v) -> const QanRenderVertex& { return vertices[static_cast<size_t>(v)]; };

    if (smooth) {
        // Each vertex is one corner, its sphere-map coordinate computed once.
        const QanCornerTable& table = buildCorners({true, false, false, false}, pass);
        {
            const QanPhaseScope phase(qanPhaseDrawingArrays);
            for (QanCorner& corner : corners_)
                corner.texCoord = sphereCoordinate(corner.normal);
        }
        // Only texture coordinates go out with the positions: lighting is off and the sphere map
        // carries the shading.
        qanDrawCorners(corners_, table.indices(), {false, true});
        return;
    }
    // In flat shading each facet gets one coordinate from its facet normal, set before its
    // vertices, so all of its corners sample the same texel.
    glBegin(GL_TRIANGLES);
    for (int t = 0; t < triangleCount(); ++t) {
        glTexCoord2fv(sphereCoordinate(triangleNormals()[static_cast<size_t>(t)]).data());
        for (int32_t v : triangles()[static_cast<size_t>(t)])
            glVertex3fv(vertexAt(v).position.data());
    }
    glEnd();
    glBegin(GL_QUADS);
    for (int q = 0; q < quadCount(); ++q) {
        glTexCoord2fv(sphereCoordinate(quadNormals()[static_cast<size_t>(q)]).data());
        for (int32_t v : quads()[static_cast<size_t>(q)])
            glVertex3fv(vertexAt(v).position.data());
    }
    glEnd();
}

void QanSurfRenderC::drawSphereLit(bool textured)
{
    glEnable(GL_TEXTURE_2D);
    bindTexture(lightingTexture_);
    // An untextured surface comes out 0.7 grey, the same as drawLit's untextured material.
    const float grey = textured ? 1.0f : 0.7f;
    glColor3f(grey, grey, grey);
    drawSphereMapped(true, sphereLightPass);
    if (!textured)
        return;
    // The colour texture multiplies the lit sphere-map pass.
    bindTexture(colourTexture_);
    glShadeModel(GL_SMOOTH);
    // With blending on (render enables it around every textured drawShaded), these factors
    // multiply the pixel already lit by this pass's colour; the factors are set back to GL_ONE,
    // GL_ZERO afterwards.
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // No normals are sent: drawSphereMapped turned lighting off, so normals would go unused.
    sendFacets(true, true, false, colourOverLightPass);
    glBlendFunc(GL_ONE, GL_ZERO);
}

void QanSurfRenderC::drawSpecular(bool smooth)
{
    glEnable(GL_TEXTURE_2D);
    bindTexture(specularTexture_);
    // White lets the specular map's texels through unchanged under GL_MODULATE.
    glColor3f(1.0f, 1.0f, 1.0f);
    drawSphereMapped(smooth, specularPass);
}

void QanSurfRenderC::sortFacetsByDepth()
{
    const int n = facetCount();
    float projection[16];
    float modelView[16];
    float combined[16];
    readGlMatrix(GL_PROJECTION_MATRIX, projection);
    readGlMatrix(GL_MODELVIEW_MATRIX, modelView);
    // combined = projection x modelView, so each vertex is projected with one matrix.
    qanMat4Multiply(projection, modelView, combined);

    // The nearest projected corner of each facet decides its place.
    std::vector<float> nearest(static_cast<size_t>(n), std::numeric_limits<float>::max());
    for (int f = 0; f < n; ++f)
        for (int32_t v : facetCorners(f)) {
            const QanVec3f p = qanProjectPoint(combined, renderVertices()[static_cast<size_t>(v)].position);
            nearest[static_cast<size_t>(f)] = std::min(nearest[static_cast<size_t>(f)], p[2]);
        }
    sortedFacets_.resize(static_cast<size_t>(n));
    for (int f = 0; f < n; ++f)
        sortedFacets_[static_cast<size_t>(f)] = f;
    std::sort(sortedFacets_.begin(), sortedFacets_.end(), [&nearest](int32_t a, int32_t b) {
        const float za = nearest[static_cast<size_t>(a)];
        const float zb = nearest[static_cast<size_t>(b)];
        // Larger z comes first, and equal depths fall back to the higher facet index, so the order
        // is strict and repeats for the same input.
        return za != zb ? za > zb : a > b;
    });
}

void QanSurfRenderC::buildSpecularMap(float fresnelLow, float fresnelHigh, float shininess,
                                      const std::vector<QanLight>& lights)
{
    internalCheck(!lights.empty(), ids::surfRenderNoLight);
    internalCheck(fresnelLow >= 0.0f && fresnelLow <= 3.0f, ids::surfRenderFresnelLowRange);
    internalCheck(fresnelHigh >= 0.0f && fresnelHigh <= 3.0f, ids::surfRenderFresnelHighRange);
    const std::vector<QanLight> unitLights = qanUnitLights(lights, ids::surfRenderZeroLightDirection);

    // k sets each highlight's width: the Gaussian below falls to exp(-1/2) when the reflected
    // direction lies shininess away from the light; for example, shininess 0.5 gives k = 2.
    const float k = 1.0f / (2.0f * shininess * shininess);
    QimRgbaImage map(sphereMapSize, sphereMapSize, 0.0);
    for (int y = 0; y < sphereMapSize; ++y) {
        QimRgba8* row = map.writableRow(y);
        for (int x = 0; x < sphereMapSize; ++x) {
            const float nx = (x - 63.5f) / 64.0f;
            const float ny = (y - 63.5f) / 64.0f;
            const float r2 = nx * nx + ny * ny;
            if (r2 > 1.0f) {
                // Texels outside the unit disk stay black and add nothing in the additive pass.
                row[x] = {0, 0, 0, 1};
                continue;
            }
            const float nz = std::sqrt(1.0f - r2);
            // The view direction reflected about the normal (nx, ny, nz).
            const float reflected[3] = {2.0f * nz * nx, 2.0f * nz * ny, 1.0f - 2.0f * r2};
            const float r = std::sqrt(r2);
            // The factor runs linearly from fresnelLow at the centre, facing the eye, to
            // fresnelHigh at the rim.
            const float fresnel = (1.0f - r) * fresnelLow + r * fresnelHigh;
            float sum[3] = {0.0f, 0.0f, 0.0f};
            for (const QanLight& light : unitLights) {
                const float dx = reflected[0] - light.x;
                const float dy = reflected[1] - light.y;
                const float dz = reflected[2] - light.z;
                // Both directions are unit, so the squared distance is 2 - 2 cos of their angle,
                // and the highlight peaks where they meet.
                const float g = std::exp(-k * (dx * dx + dy * dy + dz * dz)) * fresnel * 255.0f;
                sum[0] += g * light.r;
                sum[1] += g * light.g;
                sum[2] += g * light.b;
            }
            row[x] = {qanChannelByte(sum[0]), qanChannelByte(sum[1]), qanChannelByte(sum[2]), 255};
        }
    }
    QimMipMapT<QimRgba8> chain;
    // The map's sides are 128, a power of two, so qanBuildMipMap accepts it; a fresh chain defines
    // every level on upload.
    qanBuildMipMap(map, chain);
    uploadMipLevels(specularTexture_, chain);
}

std::unique_ptr<QanSurfMixC> QanViewGraphicsC::makePart()
{
    return std::make_unique<QanSurfGlMixC>();
}

void QanViewGraphicsC::setFrontFaceClockwise(bool clockwise)
{
    // Sets which winding OpenGL treats as the front face, which back-face culling and two-sided
    // lighting go by.
    glFrontFace(clockwise ? GL_CW : GL_CCW);
}
