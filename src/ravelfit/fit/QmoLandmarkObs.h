#pragma once

#include "ravelfit/model/QmoSynthModel.h"

// The landmark part that both observation models share: per photograph, the model points
// matched to its valid landmarks, in normalised image coordinates.

// out = plus - minus, photograph by photograph and point by point, on x and on y.
void qmoLandmarkDifference(const QmoLandmarkMatches& plus, const QmoLandmarkMatches& minus, QmoLandmarkMatches& out);

// (65536/9) x the sum over a's photographs and points of a.x b.x + a.y b.y, b's points taken at
// a's positions: twice the landmark term's weight 32768/9, so that the product of two
// differences is the landmark term's Gauss-Newton curvature.
double qmoLandmarkDot(const QmoLandmarkMatches& a, const QmoLandmarkMatches& b);
