#pragma once
// The face: the parts of one model set, the four coefficient blocks that place the face in the
// statistical model, the control file's sliders and statistics, detail textures, overlays, morph
// targets and the seam links that keep neighbouring parts smooth.

#include "plastiq/face/Controls.h"
#include "plastiq/face/CtlFile.h"
#include "plastiq/face/SavedFace.h"
#include "plastiq/face/SurfMix.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// What one part is built from; an empty path means none.
struct QanPartFiles {
    std::string tri;
    std::string egm;
    std::string texture;
    std::string egt;
    std::string keywords; // ".qx3d"
    std::string grid;     // ".qim"
};

struct QanSeamLink {
    std::string part;
    int32_t vertex = 0;
};

struct QanDetailTexture {
    std::wstring name;
    QimRgbaImage image;
};

struct QanMorphTargetRef {
    int32_t uses = 0;
    std::wstring name;
};

constexpr int kQanNoRaceGroup = 5;

class QanCompSamC {
public:
    QanCompSamC();
    ~QanCompSamC();
    QanCompSamC(const QanCompSamC&) = delete;
    QanCompSamC& operator=(const QanCompSamC&) = delete;

    // Not owned; set it before parts are added. Null: parts that do not draw.
    void setGraphics(QanFaceGraphics* graphics) { graphics_ = graphics; }

    // Parts.
    bool addPart(const QanPartFiles& files);
    bool addPartFromBase(const std::string& base);
    void removePart(const std::string& pathOrName);
    void removeAllParts();
    void listPartNames(std::vector<std::string>& names) const;
    int partCount() const { return int(parts_.size()); }
    bool partHasTexCoords(const std::string& name) const;
    int polygonCount() const;
    int vertexCount() const;
    void boundingBox(QanVec3f& min, QanVec3f& max) const;
    // The part of that name, or null.
    QanSurfMixC* part(const std::string& name) const;

    // Coefficients.
    int32_t geometryBasisId() const { return geometryBasisId_; }
    int32_t textureBasisId() const { return textureBasisId_; }
    void getCoeffs(QanCoeffSet& coeffs) const { coeffs = coeffs_; }
    const QanCoeffSet& coeffs() const { return coeffs_; }
    // Every block must have the model's size (last error code 9 otherwise; nothing changes).
    bool setCoeffs(const QanCoeffSet& coeffs);
    void clearCoeffBlock(int channel, int symmetry);
    void applyChannel(int channel, const QanCoeffSet& coeffs);
    bool adoptBasisId(int channel, const QanSurfSamC& part);

    // Controls and sliders.
    // Reads the control file into an empty model; a file that cannot be read ends the program.
    bool loadControls(const std::string& path);
    const QanControlsC& controls() const { return controls_; }
    int sliderCount(int channel, int symmetry) const;
    void sliderName(int channel, int symmetry, int index, std::wstring& name) const;
    float sliderValue(int channel, int symmetry, int index) const;
    void setSliderValue(int channel, int symmetry, int index, float value);
    void setLinearControl(int group, int control, int channel, float value);
    // The control set on both channels (values[channel]) and the face applied once: what two
    // setLinearControl calls leave, with the shape synthesised beside the texture.
    void setLinearControlPair(int group, int control, const QanFloat2& values);
    void setRaceMorph(int source, int target, float value);
    void setCaricature(int group, int channel, int kind, float value);
    int raceGroup() const { return raceGroup_; }
    void randomizeFace(int group, bool keepGender, bool keepAge, bool keepCaricature, bool keepAsymmetry);
    void addNoise(float amount, const QanCoeffSet& in, QanCoeffSet& out) const;
    // Each block (1 - t) x a + t x b with its own t, the caricature and asymmetry levels restored
    // to the levels between the two faces; returns setCoeffs' result.
    bool tween(const QanCoeffSet& a, const QanCoeffSet& b, float tShapeSymmetric, float tTextureSymmetric,
               float tShapeAsymmetric, float tTextureAsymmetric);
    // Every part hit at the screen point, in the order of the part map, with the hit point.
    void pickSurfacePoints(int x, int y, const QanPickView& view, std::vector<std::string>& parts,
                           std::vector<QanVec3f>& points) const;
    // The vertex of `part` nearest the screen point on the facet under it; -1 when the part does
    // not exist or nothing is hit.
    int pickPartVertex(int x, int y, const QanPickView& view, const std::string& part) const;
    void dragVertex(const std::string& part, int v, float dx, float dy, float dz);
    void dragVertexAsym(const std::string& part, int v, float dx, float dy, float dz);
    float coeffControlValue(int i) const;
    void setCoeffControlValue(int i, float value);
    void resetCoeffControls();
    int coeffControlCount() const { return int(coeffControls_.size()); }

    // Saved faces.
    bool saveFace(const std::string& path) const;
    bool loadFace(const std::string& path);
    // Applies the face whole or not at all; F may be converted from the older texture basis.
    bool applySavedFace(QanSavedFace& face);
    void clearFittedData();
    const std::vector<unsigned char>& fittedDetailJpeg() const { return fittedDetailJpeg_; }

    // Detail textures.
    bool addDetailTexture(const std::string& path);
    int detailTextureCount() const { return int(detailTextures_.size()); }
    void detailTextureName(int i, std::wstring& name) const;
    bool selectDetailTexture(int i);
    int selectedDetailTexture() const { return selectedDetail_; }
    void setDetailAmount(float amount);
    float detailAmount() const { return detailAmount_; }
    void blendDetail(const QanDetailTexture& entry, QimRgbaImage& out) const;
    void currentDetailImage(QimRgbaImage& out) const;
    void dropFittedDetail();

    // Overlays.
    void setActiveOverlays(const std::vector<std::string>& names);
    void rebuildOverlayLists();
    const std::vector<std::string>& availableOverlays() const { return availableOverlays_; }
    const std::vector<std::string>& activeOverlays() const { return activeOverlays_; }

    // Custom part textures.
    bool loadPartTexture(const std::string& partName, const std::string& path);
    std::string partTextureFile(const std::string& partName) const;
    void reloadPartTexture(const std::string& partName);
    void refreshPart(const std::string& partName);

    // Morph targets.
    int morphTargetCount() const { return int(morphTargetRefs_.size()); }
    void morphTargetName(int i, std::wstring& name) const;
    float morphTargetValue(int i) const;
    void setMorphTargetValue(int i, float value);
    void setMorphTargetValues(const std::vector<std::wstring>& names, const std::vector<float>& values);
    void resetMorphTargets();
    void listMorphTargets(std::vector<std::wstring>& names, std::vector<float>& values) const;

    // Look of the face.
    void setLights(const std::vector<QanLight>& lights, bool shiny, bool textured);
    void setTextureGamma(float gamma);
    // The gamma the parts' textures are drawn with; the default gamma while there is no part.
    float textureGamma() const;
    void setWinding(bool flipped);
    void setTextureOption(int32_t lightingTexture);
    // 0: the parts are lit by the OpenGL lights, 1: by the view's lighting sphere map.
    void setShadingMode(uint8_t mode) { shadingMode_ = mode; }
    uint8_t shadingMode() const { return shadingMode_; }
    // Opaque parts first, then the parts drawn with alpha.
    void render(bool wireframe, bool textured, bool smooth) const;

    // Seams.
    void weldSeams();
    const std::map<std::string, std::map<int32_t, std::vector<QanSeamLink>>>& seamLinks() const { return seamLinks_; }

private:
    using PartMap = std::map<std::string, std::unique_ptr<QanSurfMixC>>;

    std::unique_ptr<QanSurfMixC> makePart() const;
    bool loadPartFiles(QanSurfMixC& part, const QanPartFiles& files);
    void linkSeams(const std::string& name);
    void registerMorphTargets(const QanSurfMixC& part);
    void releaseMorphTargets(const QanSurfMixC& part);
    void unlinkPart(const std::string& name);
    void applyBoth();
    // The coefficients of one channel moved to the control's value, nothing applied; false for a
    // control other than age and gender.
    bool moveLinearControl(int group, int control, int channel, float value);
    // Whether the shape of these coefficients is the one last synthesised into every part.
    bool shapeIsApplied(const QanCoeffSet& coeffs) const;
    void moveByDrag(const std::string& part, int symmetry, int v, float dx, float dy, float dz);
    bool adoptSavedBlocks(const QanSavedFace& face);
    void adoptDetailBytes(const QanSavedFace& face);

    QanFaceGraphics* graphics_ = nullptr;
    int32_t geometryBasisId_ = 0;
    int32_t textureBasisId_ = 0;
    QanCoeffSet coeffs_;
    // The shape blocks last synthesised into every part; not valid after parts come or go.
    QanBlock appliedShape_[2];
    bool shapeApplied_ = false;
    // Lent to every part; declared before them, so that it outlives them.
    std::unique_ptr<QanHelperThread> helper_;
    PartMap parts_;
    std::vector<QanNamedControl> sliders_[4];
    QanControlsC controls_;
    int raceGroup_ = kQanNoRaceGroup;
    uint8_t shadingMode_ = 0;
    bool winding_ = false;
    std::vector<unsigned char> fittedDetailJpeg_;
    std::vector<QanCoeffControl> coeffControls_;
    std::vector<QanMorphTargetRef> morphTargetRefs_;
    std::vector<std::string> availableOverlays_;
    std::vector<std::string> activeOverlays_;
    int selectedDetail_ = 0;
    float detailAmount_ = 1.0f;
    std::vector<QanDetailTexture> detailTextures_;
    int32_t lightingTexture_ = 0;
    std::map<std::string, std::map<int32_t, std::vector<QanSeamLink>>> seamLinks_;
};
