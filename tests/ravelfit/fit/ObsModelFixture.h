#pragma once
// A synthesis model set up for a fit on a small written fitting model: a square facing the
// camera with three landmarks, two symmetric and one asymmetric shape mode, and one photograph.

#include "../model/SamFixtures.h"
#include "ravelfit/model/MvBootPoints.h"
#include "ravelfit/model/QmoSynthImage.h"
#include "ravelfit/model/QmoSynthModel.h"

#include <gtest/gtest.h>

#include <vector>

class ObsModelTest : public SquareSamTest {
protected:
    // One frontal photograph of one colour with the given landmarks marked at the given
    // work-image pixels.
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
        images_.resize(1);
        QmoSynthModelC::addImage(images_[0], image, landmarks, sam_);
        ASSERT_TRUE(model_.initForFit(sam_, images_));
    }

    std::vector<QmoSynthImageC> images_;
    QmoSynthModelC model_;
};
