#pragma once
// The drawing side of a surface: draws it with the OpenGL 1.1 fixed-function pipeline in
// immediate mode and owns its texture objects (the colour texture as a mip chain and a specular
// sphere map). Every operation needs the view's OpenGL context current.

#include "plastiq/face/SurfMix.h"
#include "plastiq/image/QimMipMapT.h"
#include "plastiq/view/QanCornerArray.h"
#include "plastiq/view/QanPassList.h"

#include <cstdint>
#include <optional>
#include <vector>

class QanSurfRenderC : public virtual QanSurfaceC {
public:
    QanSurfRenderC() = default;
    ~QanSurfRenderC() override;

    void textureChanged() override { buildTextureMipMaps(); }
    void uploadTexture() override;
    void setOverlays(const std::vector<std::string>& names) override;

    // Takes the name of the view's diffuse lighting sphere map, builds the texture objects.
    bool initGl(int32_t lightingTextureName);
    void render(bool wireframe, bool textured, bool smooth, bool points, bool sphereLit);
    // A 128 x 128 sphere map of the lights' highlights, uploaded into the specular texture.
    void buildSpecularMap(float fresnelLow, float fresnelHigh, float shininess, const std::vector<QanLight>& lights);
    void buildTextureMipMaps();
    // levelsDefined: the texture object already holds levels of the chain's sizes.
    void uploadMipLevels(int32_t name, const QimMipMapT<QimRgba8>& chain, bool levelsDefined = false);
    // Orders the facets farthest first by the projected depth of their nearest corner (equal
    // depths: higher facet number first), so transparent facets are drawn back to front.
    void sortFacetsByDepth();

    // A surface that meets a new OpenGL context forgets the names of the old one's textures
    // and display lists.
    void forgetTextureNames()
    {
        colourTexture_ = specularTexture_ = -1;
        uploadedColourShape_ = {};
        for (QanPassList& pass : passes_)
            pass.forgetList();
    }

    const std::vector<int32_t>& sortedFacetOrder() const { return sortedFacets_; }
    int32_t colourTextureName() const { return colourTexture_; }
    int32_t specularTextureName() const { return specularTexture_; }
    const QimMipMapT<QimRgba8>& textureChain() const { return textureMipMap_; }

protected:
    // The part's material keys (alpha rendering, two-sided, Fresnel terms, shininess).
    virtual const QanSurfMaterial& renderMaterial() const = 0;

private:
    void drawWireframe();
    void drawSurfacePoints();
    void drawMarkedVertices();
    void drawShaded(bool smooth, bool textured, bool sphereLit);
    void drawLit(bool smooth, bool textured);
    // The filled passes, each with its own list: lit, sphere-mapped light, colour over the
    // sphere-mapped light, specular highlights.
    enum Pass { litPass, sphereLightPass, colourOverLightPass, specularPass, passCount };

    void drawSphereMapped(bool smooth, Pass pass);
    void drawSphereLit(bool textured);
    void drawSpecular(bool smooth);
    // What a pass's corners are made of.
    struct CornerKind {
        bool smooth;
        bool textured;
        bool withNormals;
        bool inAlphaOrder;
        bool operator==(const CornerKind& other) const
        {
            return smooth == other.smooth && textured == other.textured && withNormals == other.withNormals &&
                   inAlphaOrder == other.inAlphaOrder;
        }
    };
    // The facets and the kind a pass's corner table was last built from.
    struct CornerSource {
        uint64_t facetChanges;
        CornerKind kind;
        bool operator==(const CornerSource& other) const
        {
            return facetChanges == other.facetChanges && kind == other.kind;
        }
    };
    // The pass's distinct corners into corners_, each with its position, the normal its shading
    // uses and its texture coordinate; the returned table indexes them.
    const QanCornerTable& buildCorners(const CornerKind& kind, Pass pass);
    // Every facet as a triangle, in the alpha order when that applies to a textured pass.
    void sendFacets(bool smooth, bool textured, bool withNormals, Pass pass);
    void sendSphereMappedCorners(bool smooth, const float modelView[16], Pass pass);
    void bindTexture(int32_t name);

    // The level-0 size and maximum texture size of the colour texture's last upload.
    struct UploadedShape {
        int width = 0;
        int height = 0;
        int maxTextureSize = 0;
        bool operator==(const UploadedShape& other) const
        {
            return width == other.width && height == other.height && maxTextureSize == other.maxTextureSize;
        }
    };

    int32_t colourTexture_ = -1;
    UploadedShape uploadedColourShape_;
    int32_t specularTexture_ = -1;
    int32_t lightingTexture_ = -1;
    int32_t maxTextureSize_ = 0;
    QimMipMapT<QimRgba8> textureMipMap_;
    std::vector<int32_t> sortedFacets_;
    std::vector<int32_t> drawOrder_;
    QanPassList passes_[passCount];
    QanCornerTable cornerTables_[passCount];
    std::optional<CornerSource> cornerSources_[passCount];
    // Work memory of the passes' corners, kept between frames.
    std::vector<QanCornerKey> cornerKeys_;
    std::vector<QanCorner> corners_;
};

// A part of the composite model that draws itself: the model's part object with this drawing side.
class QanSurfGlMixC : public QanSurfMixC, public QanSurfRenderC {
public:
    bool initGl(int32_t lightingTextureName) override { return QanSurfRenderC::initGl(lightingTextureName); }
    void render(bool wireframe, bool textured, bool smooth, bool points, bool sphereLit) override
    {
        QanSurfRenderC::render(wireframe, textured, smooth, points, sphereLit);
    }
    void buildSpecularMap(float fresnelLow, float fresnelHigh, float shininess,
                          const std::vector<QanLight>& lights) override
    {
        QanSurfRenderC::buildSpecularMap(fresnelLow, fresnelHigh, shininess, lights);
    }

protected:
    const QanSurfMaterial& renderMaterial() const override { return material(); }
};

// What the composite model needs of the 3D view: parts that draw themselves, and the winding
// of front faces. The owner of the model hands it over before the first part is added.
class QanViewGraphicsC : public QanFaceGraphics {
public:
    std::unique_ptr<QanSurfMixC> makePart() override;
    void setFrontFaceClockwise(bool clockwise) override;
};
