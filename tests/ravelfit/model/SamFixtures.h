#pragma once
// A complete small fitting model written by the tests: the fan mesh of SurfaceFixtures.h, a
// 256 x 256 mean texture, geometry modes and texture modes whose planes are mostly zero, so
// that the tests can place single texels and read them back.

#include "SurfaceFixtures.h"
#include "modelfiles/EgmWriter.h"
#include "modelfiles/EgtWriter.h"
#include "ravelfit/core/files/MvSaveBmp.h"
#include "ravelfit/model/Mv3LkSam.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

// A texture mode of 256 x 256 zero texels with one texel set in every plane.
inline modelfiles::EgtMorphRecord textureMode(float scale, unsigned column, unsigned row, int8_t value)
{
    modelfiles::EgtMorphRecord mode;
    mode.scale = scale;
    for (auto& plane : mode.planes) {
        plane.assign(256 * 256, 0);
        plane[row * 256 + column] = value;
    }
    return mode;
}

inline modelfiles::EgtContent textureModes(int32_t basisId, std::size_t symmetricCount, std::size_t asymmetricCount)
{
    modelfiles::EgtContent egt;
    egt.basisId = basisId;
    egt.rows = 256;
    egt.cols = 256;
    // Scales 1, 2, 3, ... in file order, so the tests can tell the modes apart after loading.
    float scale = 1.0f;
    for (std::size_t i = 0; i < symmetricCount; ++i, scale += 1.0f)
        egt.symmetric.push_back(textureMode(scale, 40, 100, -10));
    for (std::size_t i = 0; i < asymmetricCount; ++i, scale += 1.0f)
        egt.asymmetric.push_back(textureMode(scale, 50, 60, 20));
    return egt;
}

// The mean texture: red = column % 200, green = row % 200, blue 50.
inline QimImgT<QimRgbaT<unsigned char>> meanTextureImage(unsigned width = 256, unsigned height = 256)
{
    QimImgT<QimRgbaT<unsigned char>> image(width, height);
    for (unsigned r = 0; r < height; ++r)
        for (unsigned c = 0; c < width; ++c)
            image.at(c, r) = {static_cast<unsigned char>(c % 200), static_cast<unsigned char>(r % 200), 50, 255};
    return image;
}

// Geometry modes of scale 1: symmetric mode 0 moves vertex 1 by (1, 0, 0), mode 1 moves vertex 3
// by (0, 0, 2); the asymmetric mode moves every vertex by (0, 1, 0).
inline modelfiles::EgmContent geometryModes(uint32_t vertexCount = 5)
{
    using Deltas = std::vector<std::array<int16_t, 3>>;
    modelfiles::EgmContent egm;
    egm.basisId = 7;
    egm.vertexCount = vertexCount;
    Deltas a(vertexCount, {0, 0, 0}), b(vertexCount, {0, 0, 0}), c(vertexCount, {0, 1, 0});
    a[1] = {1, 0, 0};
    b[3] = {0, 0, 2};
    egm.symmetric = {{1.0f, a}, {1.0f, b}};
    egm.asymmetric = {{1.0f, c}};
    return egm;
}

// A square of 200 x 200 file units (8.26 model units) that faces the camera and fills much
// of the image at the fit's prior camera, textured over the whole texture. Landmarks: NOSE_TIP
// at the middle of triangle 0, MOUTH_LEFT at two corners (a polyline), CHIN on triangle 1.
inline modelfiles::TriContent squareMesh()
{
    modelfiles::TriContent mesh;
    mesh.vertices = {{0, 0, 0}, {200, 0, 0}, {0, 200, 0}, {200, 200, 0}};
    mesh.triangles = {{0, 1, 2}, {1, 3, 2}};
    mesh.hasTextureCoordinates = true;
    mesh.textureCoordinates = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    const float third = 1.0f / 3.0f;
    mesh.surfacePoints = {{0, {third, third, third}, u"NOSE_TIP"},
                          {0, {1, 0, 0}, u"MOUTH_LEFT"},
                          {1, {1, 0, 0}, u"MOUTH_LEFT"},
                          {1, {third, third, third}, u"CHIN"}};
    return mesh;
}

struct SamFiles {
    modelfiles::TriContent mesh = fanMesh();
    QimImgT<QimRgbaT<unsigned char>> mean = meanTextureImage();
    modelfiles::EgmContent egm = geometryModes();
    modelfiles::EgtContent egt = textureModes(9, 2, 1);
    modelfiles::EgtContent extra[3] = {textureModes(9, 3, 2), textureModes(9, 1, 0), textureModes(9, 2, 0)};

    // Writes one of the files by name, or all of them.
    void write(const std::string& name = std::string()) const
    {
        const std::pair<const char*, std::function<bool()>> writers[] = {
            {"qd.tri", [this] { return modelfiles::writeTriFile("qd.tri", mesh); }},
            {"qd.bmp", [this] { return mvSaveBmp("qd.bmp", mean); }},
            {"qd.egm", [this] { return modelfiles::writeEgmFile("qd.egm", egm); }},
            {"qd.egt", [this] { return modelfiles::writeEgtFile("qd.egt", egt); }},
            {"qdH.egt", [this] { return modelfiles::writeEgtFile("qdH.egt", extra[0]); }},
            {"qdF.egt", [this] { return modelfiles::writeEgtFile("qdF.egt", extra[1]); }},
            {"qdP.egt", [this] { return modelfiles::writeEgtFile("qdP.egt", extra[2]); }},
        };
        for (const auto& [file, writeFile] : writers) {
            if (name.empty() || name == file) {
                EXPECT_TRUE(writeFile()) << file;
            }
        }
    }
};

inline bool loadSam(Mv3LkSam& sam)
{
    return sam.load("qd.tri", "qd.bmp", "qd.egm", "qd.egt", "qdH.egt", "qdF.egt", "qdP.egt");
}

// Tests on the square face with four geometry modes: the small model that the synthesis-model
// and observation tests share, written and loaded once per test suite and only read.
class SquareSamTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        SamFiles files;
        files.mesh = squareMesh();
        files.egm = geometryModes(4);
        files.write();
        samStorage_ = new Mv3LkSam;
        EXPECT_TRUE(loadSam(*samStorage_));
    }
    static void TearDownTestSuite()
    {
        delete samStorage_;
        samStorage_ = nullptr;
    }

    static inline Mv3LkSam* samStorage_ = nullptr;
    const Mv3LkSam& sam_ = *samStorage_;
};
