// The fit's result does not depend on how many workers its graphs have: every value is computed
// by one task from the same inputs, whichever thread runs it.

#include "FitPhotographs.h"
#include "ravelfit/api/QmoFitState.h"
#include "ravelfit/api/QmoRunFit.h"
#include "ravelfit/core/diagnostics/MvOut.h"

#include <gtest/gtest.h>

TEST(QmoRunFit, OneAndEightWorkersFitBitIdenticalValues)
{
    mvout.logToConsole(false);
    QmoFitStateC state;
    ASSERT_TRUE(loadGeneratedFitModel(state));
    const FitPhotograph photo = renderPhotograph(state.sam, photographedShape(state.sam), 3.0f, 2, 11);
    const MvppImage record = photo.record();
    ASSERT_TRUE(qmoSetupFitImages(state, 1, &record));

    // Every parameter of the image fit: cameras, lights, response and all coefficients.
    MvMatrixV<double> fitted[2];
    const std::uint32_t workers[2] = {1, 8};
    for (unsigned k = 0; k < 2; ++k) {
        MvThreadPool pool(workers[k]);
        ASSERT_EQ(qmoRunFit(state, pool), 0) << workers[k] << " workers";
        fitted[k] = state.synthModel.imageFitValues();
    }
    ASSERT_EQ(fitted[0].rows(), fitted[1].rows());
    for (std::uint32_t i = 0; i < fitted[0].rows(); ++i)
        EXPECT_EQ(fitted[0][i], fitted[1][i]) << "parameter " << i;
}
