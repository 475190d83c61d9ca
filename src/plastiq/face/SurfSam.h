#pragma once
// The statistical side of one model part: its geometry morphs (EGM) and texture morphs (EGT),
// turned by the face coefficients into the part's vertex positions and texture.

#include "common/EgtFile.h"
#include "plastiq/face/CoeffSet.h"
#include "plastiq/face/GammaLookup.h"
#include "plastiq/face/HelperThread.h"
#include "plastiq/face/Surface.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum QanMorphKind { QAN_GEOMETRY_MORPHS = 0, QAN_TEXTURE_MORPHS = 1 };

// out = mean + the bilinear enlargement of the morph-size plane by the whole factor between them;
// false (last error 9 and an internal error) when the factor is not whole, equal on both axes and
// at least 1.
bool qanUpsampleAddMean(const QimFloatImage& morphSum, const QimFloatImage& mean, QimFloatImage& out);

// The grid enlarged by `factor`, averaging the neighbours that hold a coordinate.
bool qanUpsampleGrid(int factor, const QanTexCoordGrid& grid, QanTexCoordGrid& out);

// A detail image warped through the grid into the part's texture space (grey 64 where the grid
// holds no coordinate); false for an empty grid.
bool qanWarpDetail(const QanTexCoordGrid& grid, const QimRgbaImage& detail, QimRgbaImage& out);

// The texture multiplied by the detail (64 is neutral) at the larger width; a copy of the texture
// without detail or when the aspect ratios differ.
QimRgbaImage qanModulateDetail(const QimRgbaImage& texture, const QimRgbaImage& detail);

class QanSurfSamC : public virtual QanSurfaceC {
public:
    // The gamma every part's texture is synthesised with until it is given another.
    static constexpr float defaultTextureGamma = 2.2f;

    QanSurfSamC();

    // On success the loaded positions become the base positions of the shape synthesis.
    bool loadMesh(const std::string& file) override;
    // On success the texture's channels become the mean planes; the detail images are dropped.
    bool loadTexture(const std::string& file) override;
    bool loadTexCoordGrid(const std::string& path);
    // With `truncate`, morphs longer than the part's vertices are cut; otherwise they must match
    // (last error 9 with the path).
    bool loadGeometryMorphs(const std::string& path, bool truncate);
    // Needs a loaded texture (false without an error otherwise); the texture must be a whole
    // multiple of the morph planes (last error 9).
    bool loadTextureMorphs(const std::string& path);

    int morphCount(int kind, int symmetry) const;
    int32_t geometryBasisId() const { return geometryBasisId_; }
    int32_t textureBasisId() const { return textureBasisId_; }
    const std::vector<QanVec3f>& basePositions() const { return basePositions_; }

    // Synthesises the channel's geometry or texture from the coefficients.
    void applyCoeffs(int channel, const QanCoeffSet& coeffs);
    // Synthesises the texture as applyCoeffs does; `beside` runs on this thread while the helper
    // synthesises its share, and not at all when the helper takes none (the caller runs it then).
    void applyTextureBeside(const QanCoeffSet& coeffs, const std::function<void()>& beside);
    void setTextureGamma(float gamma);
    float textureGamma() const { return 2.6f / gammaExponent_; }
    bool setDetailTexture(const QimRgbaImage& detail);
    bool setCustomTexture(const std::string& path);
    void clearCustomTexture();
    const std::string& customTextureName() const { return customName_; }
    // The change of the symmetric or asymmetric shape block that moves vertex v by (dx, dy, dz);
    // `out` is left alone when the part has no such morphs.
    void moveVertexCoeffs(int symmetry, int v, float dx, float dy, float dz, QanBlock& out) const;
    void finishTexture();
    void assembleTexture();

    bool textureDirty() const { return textureDirty_; }
    // A large texture is synthesised half on this thread, which the owner keeps alive as long as
    // the part; without one, all on the caller's thread.
    void lendHelper(QanHelperThread* helper) { helper_ = helper; }

private:
    void applyShapeCoeffs(const QanCoeffSet& coeffs);
    void applyTexture(const QanCoeffSet& coeffs, const std::function<void()>* beside);
    // What a texture synthesis did: nothing, the planes, or the planes and the texture from them.
    enum class TextureSynthesis { none, synthesised, assembled };
    TextureSynthesis applyTextureCoeffs(const QanCoeffSet& coeffs, const std::function<void()>* beside);
    // The work image at that size with pixels of its own, the base having let go of them.
    void prepareWorkImage(int width, int height);
    // Whether the detail changes a texture of that width.
    bool detailModulates(int textureWidth) const;
    const QanEgtPlane& firstTexturePlane() const;
    // Working memory of one part of a texture's rows, kept between syntheses: fresh pages of this
    // size cost more under Wine than the work. Held here, not per thread: a thread_local with a
    // destructor crashes the helper thread's end under this toolchain.
    struct TextureScratch {
        std::vector<float> summed;
        std::vector<float> widened;
    };
    // The rows [first, end) of the three full planes, enlarged by `factor` from the morph sums.
    void synthesiseTextureRows(const QanCoeffSet& coeffs, float factor, int first, int end, TextureScratch& scratch);
    void buildGammaTable(float gamma);
    void adjustDetail(float gamma);

    std::vector<QanVec3f> basePositions_;
    std::array<QimFloatImage, 3> meanPlanes_;
    std::vector<QanGeometryMorph> geometryMorphs_[2];
    std::vector<QanEgtMorph> textureMorphs_[2];
    QanBlock lastTextureCoeffs_[2];
    std::array<QimFloatImage, 3> fullPlanes_;
    int32_t geometryBasisId_ = 0;
    int32_t textureBasisId_ = 0;
    unsigned char gammaTable_[256] = {};
    bool textureDirty_ = false;
    float gammaExponent_ = 0.0f;
    QimRgbaImage workImage_;
    QimRgbaImage detailSource_;
    QimRgbaImage detailAdjusted_;
    // Every colour byte of the adjusted detail is 64, which scales the texture by one.
    bool detailNeutral_ = false;
    std::string customName_;
    QimRgbaImage customImage_;
    QanHelperThread* helper_ = nullptr;
    // The interface thread's part of the rows and the helper's.
    TextureScratch ownScratch_;
    TextureScratch helperScratch_;
};
