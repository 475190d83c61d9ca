// The fit run on a photograph rendered from the generated fitting model: the landmark fit
// meets the marked points, and the result does not depend on the number of workers.

#include "FitPhotographs.h"
#include "ravelfit/api/QmoRunFit.h"
#include "ravelfit/core/MvOut.h"

#include <gtest/gtest.h>

TEST(QmoRunFit, OneAndEightWorkersGiveIdenticalCoefficients)
{
    mvout.logToConsole(false);
    const std::string dir = std::string(RAVELFIT_PROGRAM_FOLDER) + "/Internal/";
    QmoFitStateC state;
    ASSERT_TRUE(qmoLoadFitModel(state, dir + "qd.tri", dir + "qd.bmp", dir + "qd.egm", dir + "qd.egt",
                                dir + "qdH.egt", dir + "qdF.egt", dir + "qdP.egt", dir + "qdFade.bmp",
                                dir + "qdMask.bmp"));
    MvMatrixV<float> truth(std::uint32_t(state.sam.geometryModes(0).size()), 1);
    truth[0] = 1.0f;
    const FitPhotograph photo = renderPhotograph(state.sam, truth, 3.0f, 0, 5);
    const MvppImage record = photo.record();

    MvMatrixV<float> coefficients[2][2];
    for (std::uint32_t run = 0; run < 2; ++run) {
        ASSERT_TRUE(qmoSetupFitImages(state, 1, &record));
        QmoFitRunReport report;
        ASSERT_EQ(qmoRunFit(state, run == 0 ? 1 : 8, &report), 0);
        std::printf("landmark merit %.3f (limit %.1f per photograph)\n", report.landmarkMerit,
                    qmoLandmarkMeritLimit);
        EXPECT_LT(report.landmarkMerit, qmoLandmarkMeritLimit / 4);
        coefficients[run][0] = state.synthModel.coefficients(QmoSynthModelC::shape, QmoSynthModelC::symmetric);
        coefficients[run][1] = state.synthModel.coefficients(QmoSynthModelC::texture, QmoSynthModelC::symmetric);
    }
    for (unsigned k = 0; k < 2; ++k) {
        ASSERT_EQ(coefficients[0][k].rows(), coefficients[1][k].rows());
        for (std::uint32_t i = 0; i < coefficients[0][k].rows(); ++i)
            EXPECT_EQ(coefficients[0][k][i], coefficients[1][k][i]) << "block " << k << " row " << i;
    }
}
