// A whole fit of a frontal photograph and two profiles of one face rendered from the generated
// fitting model, read through the run's report; the landmark fit's limit.

#include "FitPhotographs.h"
#include "ravelfit/api/QmoFitState.h"
#include "ravelfit/api/QmoRunFit.h"
#include "ravelfit/core/diagnostics/MvOut.h"
#include "ravelfit/core/files/MvSaveBmp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// The landmark fit passes its check with a wide margin, every image pass lowers the image error,
// and the fitted face lies nearer the photographed one than the mean face does.
TEST(QmoRunFit, FrontalAndTwoProfilesOfOneFace)
{
    mvout.logToConsole(false);
    QmoFitStateC state;
    ASSERT_TRUE(loadGeneratedFitModel(state));
    const MvMatrixV<float> truth = photographedShape(state.sam);
    const std::int32_t views[3] = {mvview::frontal11, mvview::profileLeft9, mvview::profileRight9};
    std::vector<FitPhotograph> photos;
    std::vector<MvppImage> records;
    for (unsigned k = 0; k < 3; ++k)
        photos.push_back(renderPhotograph(state.sam, truth, 3.0f, 2, 21 + k, views[k]));
    for (const FitPhotograph& photo : photos)
        records.push_back(photo.record());
    ASSERT_TRUE(qmoSetupFitImages(state, 3, records.data()));
    // For a person to look at: what the image fit compares, the square about each photograph's
    // landmarks.
    for (unsigned k = 0; k < 3; ++k)
        EXPECT_TRUE(mvSaveBmp("work-image-" + std::to_string(k) + ".bmp", state.images[k].workImage));

    QmoFitRunReport report;
    MvThreadPool pool;
    ASSERT_EQ(qmoRunFit(state, pool, &report), 0);
    std::printf("landmark merit per photograph %.2f\n", report.landmarkMerit / 3.0);
    EXPECT_LT(report.landmarkMerit / 3.0, qmoLandmarkMeritLimit / 3.0);
    for (unsigned pass = 0; pass < 3; ++pass) {
        std::printf("image error of pass %u: %.2f -> %.2f\n", pass + 1, report.imageErrorStart[pass],
                    report.imageErrorEnd[pass]);
        EXPECT_LT(report.imageErrorEnd[pass], report.imageErrorStart[pass]) << "pass " << pass + 1;
    }

    const FittedShapeDistances distances = fittedShapeDistances(state, truth);
    std::printf("shape distance to the photographed face: fitted %.4f, mean face %.4f\n", distances.fitted,
                distances.mean);
    EXPECT_LT(distances.fitted, 0.6 * distances.mean);
}

TEST(QmoLandmarkFitTooPoor, AMeritPerPhotographAboveTheLimitOnly)
{
    const struct {
        double merit;
        std::size_t photographs;
        bool tooPoor;
    } cases[] = {{0.0, 1, false},   {67.0, 1, false},  {67.01, 1, true}, {201.0, 3, false},
                 {201.03, 3, true}, {268.0, 4, false}, {134.02, 2, true}};
    for (const auto& c : cases)
        EXPECT_EQ(qmoLandmarkFitTooPoor(c.merit, c.photographs), c.tooPoor) << c.merit << " over " << c.photographs;
}
