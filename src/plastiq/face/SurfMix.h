#pragma once
// The part object of the composite face model: the statistical side and the topology side over
// one surface, with the drawing side as hooks. A part without OpenGL (tests, the pure model)
// draws nothing; the 3D view supplies parts that also derive from its rendering side and
// override these hooks.

#include "plastiq/face/SurfSam.h"
#include "plastiq/face/SurfTopology.h"

#include <memory>
#include <vector>

// The material keys of a part's keyword file.
struct QanSurfMaterial {
    bool alphaRender = false; // ALPHARENDER: drawn after the opaque parts, facets depth-sorted
    bool twoSided = false;    // RENDER2SIDED > 0: no back-face culling
    float fresnelLow = 0.0f;
    float fresnelHigh = 0.0f;
    float shininess = 0.15f;
};

class QanSurfMixC : public QanSurfSamC, public QanSurfTopologyC {
public:
    bool loadMesh(const std::string& file) override { return QanSurfSamC::loadMesh(file); }
    bool loadTexture(const std::string& file) override { return QanSurfSamC::loadTexture(file); }

    // SHININESS, FRESNELLOW and FRESNELHIGH when present and numbers; ALPHARENDER by presence;
    // RENDER2SIDED above 0 makes the part two-sided (never undone).
    void readMaterial(const QutKeywordFileC& keywords);
    const QanSurfMaterial& material() const { return material_; }

    // Drawing hooks, called with the view's OpenGL context current.
    virtual bool initGl(int32_t lightingTexture);
    virtual void render(bool wireframe, bool textured, bool smooth, bool points, bool sphereLit);
    virtual void buildSpecularMap(float fresnelLow, float fresnelHigh, float shininess,
                                  const std::vector<QanLight>& lights);

private:
    QanSurfMaterial material_;
};

// What the composite model needs of the 3D view: parts that draw, and the one bit of OpenGL
// state that it sets itself. Without it the model's parts draw nothing.
class QanFaceGraphics {
public:
    virtual ~QanFaceGraphics() = default;
    virtual std::unique_ptr<QanSurfMixC> makePart() = 0;
    virtual void setFrontFaceClockwise(bool clockwise) = 0;
};
