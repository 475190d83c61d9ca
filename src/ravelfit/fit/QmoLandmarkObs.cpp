/*
 * Works on landmark match lists photograph by photograph and point by point, in the first
 * argument's shape; the second must have at least that many photographs and points at every index.
 */
#include "ravelfit/fit/QmoLandmarkObs.h"

void qmoLandmarkDifference(const QmoLandmarkMatches& plus, const QmoLandmarkMatches& minus, QmoLandmarkMatches& out)
{
    out.resize(plus.size());
    for (std::size_t k = 0; k < plus.size(); ++k) {
        out[k].resize(plus[k].size());
        for (std::size_t p = 0; p < plus[k].size(); ++p) {
            out[k][p][0] = plus[k][p][0] - minus[k][p][0];
            out[k][p][1] = plus[k][p][1] - minus[k][p][1];
        }
    }
}

double qmoLandmarkDot(const QmoLandmarkMatches& a, const QmoLandmarkMatches& b)
{
    double sum = 0.0;
    for (std::size_t k = 0; k < a.size(); ++k)
        for (std::size_t p = 0; p < a[k].size(); ++p)
            sum += double(a[k][p][0]) * b[k][p][0] + double(a[k][p][1]) * b[k][p][1];
    // Example: one point difference (0.03, 0) dotted with itself gives 0.0009 × 65536/9 ≈ 6.55.
    return sum * (65536.0 / 9.0);
}
