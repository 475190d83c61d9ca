#pragma once
// The fitting library's statistical face model: the head mesh, a mean texture, linear geometry
// modes, linear texture modes and three extra sets of texture modes, with the basis ids that tie
// fitted coefficients to the model set the program displays. Loaded once, read only afterwards;
// the evaluation operations share no state (their scratch planes are per thread), so any number
// may run at once on worker threads.

#include "common/EgtFile.h"
#include "ravelfit/core/maths/MvMatrixC.h"
#include "ravelfit/core/maths/MvMatrixV.h"
#include "ravelfit/core/image/QimImg.h"
#include "ravelfit/core/image/QimPixelOps.h"
#include "ravelfit/core/image/QimRgba.h"
#include "ravelfit/model/QanSurface.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A texture mode: a scale and three signed-byte planes (red, green, blue). Stored cropped to the
// left half of the face region, 96 x 191 texels at column 32, row 39 of the 256 x 256 texture;
// the synthesis mirrors it onto the right half.
using Mv3TextureMode = QanEgtMorphT<QimImgT<signed char>>;
// One offset per surface vertex, in the surface's frame.
using Mv3GeometryMode = std::vector<MvVec3f>;
// Red, green and blue planes of texture values 0..255.
using Mv3FloatPlanes = std::array<QimImgT<float>, 3>;
// Red, green and blue planes of texture changes in fixed point, units of 2^-15.
using Mv3FixedPlanes = std::array<QimImgT<int>, 3>;
// A symmetric and an asymmetric coefficient column (n x 1, one row per mode of the list).
using Mv3CoefficientPair = MvMatrixV<float>[2];

class Mv3LkSam {
public:
    static constexpr unsigned symmetric = 0;
    static constexpr unsigned asymmetric = 1;
    static constexpr unsigned extraSetCount = 3;
    static constexpr unsigned textureSide = 256;

    // Empty lists, basis ids 0, the linearisation table computed.
    Mv3LkSam();

    // Loads every file in turn and throws MvException "Unable to read file" with the path of the
    // first that cannot be read (or the checks' own exceptions and assertions). The model changes
    // only when everything loaded.
    bool load(const std::string& surfacePath, const std::string& meanTexturePath, const std::string& geometryPath,
              const std::string& texturePath, const std::string& extraPath0, const std::string& extraPath1,
              const std::string& extraPath2);

    // The steps of load. False when the file cannot be read; each changes the model only on success.
    bool loadMeanTexture(const std::string& path);
    bool loadGeometryModes(const std::string& path);
    bool loadTextureModes(const std::string& path);
    bool loadExtraTextureModes(unsigned set, const std::string& path);

    // Triangles, a mean texture and symmetric geometry and texture modes are there.
    bool isLoaded() const;
    // channel 0 geometry, 1 texture; symmetry 0 symmetric, 1 asymmetric.
    std::size_t modeCount(unsigned channel, unsigned symmetry) const;

    const QanSurface& surface() const { return surface_; }
    const Mv3FloatPlanes& meanTexture() const { return meanTexture_; }
    const std::vector<Mv3GeometryMode>& geometryModes(unsigned symmetry) const { return geometryModes_[symmetry]; }
    const std::vector<Mv3TextureMode>& textureModes(unsigned symmetry) const { return textureModes_[symmetry]; }
    const std::vector<Mv3TextureMode>& extraTextureModes(unsigned set) const { return extraSets_[set]; }
    std::uint32_t geometryBasisId() const { return geometryBasisId_; }
    std::uint32_t textureBasisId() const { return textureBasisId_; }
    // New with every model and every load step that succeeds (copies share it): results that
    // threads keep from one evaluation to the next are tied to it, never to an address.
    std::uint64_t revision() const { return revision_; }
    // Entry i = 255 (i / 255)^g, g = e^0.385: texture values are raised to g before lighting.
    const std::array<float, 256>& linearisation() const { return linearisation_; }

    // Vertex positions and unit vertex normals (zero where no triangle with area meets a vertex).
    void synthGeometry(const Mv3CoefficientPair& shape, std::vector<MvVec3f>& vertices,
                       std::vector<MvVec3f>& normals) const;
    // Unit vertex normals of a mesh: every triangle adds its unit normal to its corners,
    // whatever its area; the sums are then made unit length, and corners of no triangle with
    // area keep a zero normal.
    static void vertexNormals(const std::vector<MvTriIndices>& triangles, const std::vector<MvVec3f>& vertices,
                              std::vector<MvVec3f>& normals);
    // synthGeometry's positions of the listed vertices alone, bit for bit, in a list of the
    // mesh's size whose other entries keep what they held: the landmark term reads a few dozen
    // vertices of thousands, and needs no normals.
    void synthVertices(const Mv3CoefficientPair& shape, const std::vector<std::uint32_t>& indices,
                       std::vector<MvVec3f>& vertices) const;
    // The mean texture plus the main texture modes, 256 x 256 per channel.
    void synthTexture(const Mv3CoefficientPair& texture, Mv3FloatPlanes& out) const;
    // The change one extra set makes, without the mean.
    void extraTextureDelta(unsigned set, const MvMatrixV<float>& coefficients, Mv3FixedPlanes& out) const;
    // The same within the face region alone, bit for bit, where the modes change the texture;
    // the texels beyond it keep whatever the planes held. renderFaceTexture reads no others.
    void synthFaceTexture(const Mv3CoefficientPair& texture, Mv3FloatPlanes& out) const;
    void extraFaceTextureDelta(unsigned set, const MvMatrixV<float>& coefficients, Mv3FixedPlanes& out) const;
    // The RGBA texture the renderer samples: base + delta(s), linearised, alpha 255.
    void renderTexture(const Mv3FloatPlanes& base, const Mv3FixedPlanes& delta, QimImgT<QimRgbaT<float>>& out) const;
    void renderTexture(const Mv3FloatPlanes& base, const Mv3FixedPlanes& deltaA, const Mv3FixedPlanes& deltaB,
                       QimImgT<QimRgbaT<float>>& out) const;
    // renderTexture, bit for bit, of a base from synthTexture and deltas from extraTextureDelta:
    // outside the face region these leave the mean as it is, and the texels there are copied
    // from the mean's render texture, made once at load, instead of being looked up again.
    void renderFaceTexture(const Mv3FloatPlanes& base, const Mv3FixedPlanes& deltaA, const Mv3FixedPlanes& deltaB,
                           QimImgT<QimRgbaT<float>>& out) const;

    // 255 where the delta changes nothing, falling by 3 per texture unit of total change.
    // An empty delta gives 255 everywhere.
    void detailMask(const QimImgT<float>& reference, const Mv3FixedPlanes& delta, QimImgT<unsigned char>& out) const;
    // The detail one photograph adds to the base texture (reference-sized), weighted by the
    // photograph's coverage and, unless `keep`, faded where the delta changes the texture.
    void photoDetail(const QimImgT<QimRgbaT<unsigned char>>& photo, const QimImgT<QimRgbaT<unsigned char>>& base,
                     const QimImgT<float>& reference, const Mv3FixedPlanes& delta, bool keep,
                     QimImgT<QimRgbaT<float>>& out) const;
    // The detail texture of the result: per colour, the ratio of detailed to model colour with 64
    // as 1; alpha from the enlarged base.
    void encodeDetail(const QimImgT<QimRgbaT<float>>& detail, const QimImgT<QimRgbaT<unsigned char>>& base,
                      QimImgT<QimRgbaT<unsigned char>>& out) const;

private:
    void synthTextureWithin(const Mv3CoefficientPair& texture, const QimPixelWindow& window, Mv3FloatPlanes& out) const;
    void extraTextureDeltaWithin(unsigned set, const MvMatrixV<float>& coefficients, const QimPixelWindow& window,
                                 Mv3FixedPlanes& out) const;
    bool loadSurface(const std::string& path);
    void newRevision();

    QanSurface surface_;
    Mv3FloatPlanes meanTexture_;
    std::vector<Mv3GeometryMode> geometryModes_[2];
    std::vector<Mv3TextureMode> textureModes_[2];
    std::vector<Mv3TextureMode> extraSets_[extraSetCount];
    std::uint32_t geometryBasisId_ = 0;
    std::uint32_t textureBasisId_ = 0;
    std::array<float, 256> linearisation_{};
    // renderTexture of the mean with two deltas of zeros.
    QimImgT<QimRgbaT<float>> meanRender_;
    std::uint64_t revision_ = 0;
};
