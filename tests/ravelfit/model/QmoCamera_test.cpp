/*
 * Tests the camera parameter classes and qmoProjectPoints. It covers the default values and prior
 * densities, the fitting priors that project the model origin to the image centre, the shift from
 * the principal point, the view rotation for pan alone, and the warning and correction when the
 * near plane comes too close.
 */
#include "ravelfit/model/QmoCamera.h"

#include "ravelfit/core/diagnostics/MvOut.h"
#include "ravelfit/core/maths/MvTransform.h"

#include "../core/CheckIds.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(QmoCamera, FitPriorsProjectTheModelCentreToTheImageCentre)
{
    QmoCameraIntC intrinsics;
    QmoCameraExtC extrinsics;
    EXPECT_EQ(extrinsics.tilt.value(), 0.3);
    EXPECT_EQ(extrinsics.pan.density().invSd, 1.0 / 0.5235987755982988);
    intrinsics.setFitFovPrior();
    extrinsics.setFitTranslationPriors();
    EXPECT_EQ(extrinsics.transZ.value(), 53.0);
    EXPECT_NEAR(intrinsics.lnFov.value(), -1.4854, 1e-4);

    const MvMat4f P = qmoProjectPoints(intrinsics, extrinsics);
    EXPECT_FLOAT_EQ(P(0, 0), 53.0f / 6.0f);
    // The model origin, taken through the view and then the projection, lands exactly on the image
    // centre.
    const MvVec3f centre = mvTransformHomogeneous(P * extrinsics.viewMatrix(), MvVec3f(0, 0, 0));
    EXPECT_EQ(centre.m[0], 0.0f);
    EXPECT_EQ(centre.m[1], 0.0f);

    // A principal point 0.1 image widths to the right shifts the content by a tenth of the image
    // (a fifth of the [-1, 1] range).
    intrinsics.principalPointX.setValue(0.1);
    const MvVec3f shifted =
        mvTransformHomogeneous(qmoProjectPoints(intrinsics, extrinsics) * extrinsics.viewMatrix(), MvVec3f(0, 0, 0));
    EXPECT_FLOAT_EQ(shifted.m[0], 0.2f);
}

TEST(QmoCamera, PanAloneFlipsTheOffDiagonalSigns)
{
    QmoCameraExtC extrinsics;
    extrinsics.tilt.setValue(0);
    extrinsics.pan.setValue(0.4);
    const MvMat4f V = extrinsics.viewMatrix();
    const float c = float(std::cos(0.4)), s = float(std::sin(0.4));
    // Pan turns about the y axis: -s sits above the diagonal and s below it.
    const float expected[3][3] = {{c, 0, -s}, {0, 1, 0}, {s, 0, c}};
    for (unsigned i = 0; i < 3; ++i)
        for (unsigned j = 0; j < 3; ++j)
            EXPECT_EQ(V(i, j), expected[i][j]) << i << "," << j;
    // The default translation gives -60 in the z row of the view matrix.
    EXPECT_EQ(V(2, 3), -60.0f);
}

TEST(QmoCamera, NearPlaneTooCloseIsMovedWithAWarning)
{
    QmoCameraIntC intrinsics;
    QmoCameraExtC extrinsics;
    CoutCapture console;
    qmoProjectPoints(intrinsics, extrinsics);
    mvout.flush();
    // At the default distance, nothing is printed.
    EXPECT_EQ(console.text(), "");

    // Bringing the camera to 7 units is enough to trigger the warning.
    extrinsics.transZ.setValue(7);
    const MvMat4f P = qmoProjectPoints(intrinsics, extrinsics);
    // Writing a newline ends the warning line so that the capture holds all of it.
    mvout << mvNewline;
    EXPECT_EQ(console.text(), "\nWARNING: Near clipping plane too close.\n");
    // far 13, near moved to 1.3.
    EXPECT_FLOAT_EQ(P(2, 2), float(-(13 + 1.3) / (13 - 1.3)));
}
