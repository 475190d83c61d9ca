#pragma once
// A synthesis model set up for a fit on a small written fitting model: a square facing the
// camera with three landmarks, two symmetric and one asymmetric shape mode, one photograph
// whose marked points lie a little off the model's projected landmarks.

#include "../model/SamFixtures.h"
#include "ravelfit/model/MvBootPoints.h"
#include "ravelfit/model/QmoSynthImage.h"
#include "ravelfit/model/QmoSynthModel.h"

#include <gtest/gtest.h>

#include <vector>

// 200 x 200 file units facing the camera; NOSE_TIP in triangle 0, MOUTH_LEFT at two corners
// (a polyline), CHIN in triangle 1.
inline modelfiles::TriContent squareFaceMesh()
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

class ObsModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        files.mesh = squareFaceMesh();
        files.egm = geometryModes(4);
        files.write();
        ASSERT_TRUE(loadSam(sam));
    }

    // One frontal photograph of one colour with the given landmarks marked at the given
    // work-image pixels; photographs with no landmark valid when marks is empty.
    void setUpFit(const std::vector<std::pair<unsigned, MvVec2f>>& marks,
                  QimRgbaT<unsigned char> colour = QimRgbaT<unsigned char>(90, 120, 150, 255))
    {
        QimMarkedImgC image;
        image.image = QimImgT<QimRgbaT<unsigned char>>(512, 512, colour);
        image.points.assign(MvBootPoints::count, MvVec2f(0, 0));
        MvBootPoints landmarks;
        for (const auto& mark : marks) {
            image.points[mark.first] = mark.second;
            landmarks.assign(mark.first, MvUserPoint{std::int32_t(mark.second[0]), std::int32_t(mark.second[1])});
        }
        landmarks.setViewType(mvview::frontal11);
        images.resize(1);
        QmoSynthModelC::addImage(images[0], image, landmarks, sam);
        ASSERT_TRUE(model.initForFit(sam, images));
    }

    SamFiles files;
    Mv3LkSam sam;
    std::vector<QmoSynthImageC> images;
    QmoSynthModelC model;
};
