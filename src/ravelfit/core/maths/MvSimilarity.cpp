/*
 * Fits and applies a 3-D similarity (scale, rotation, translation) between paired point sets. The
 * fit centres both sets and sums their spreads and a cross matrix S. It builds Horn's symmetric
 * 4x4 from S and takes the rotation quaternion from its eigenvectors. Scale and translation then
 * follow from the spreads and the means.
 */
#include "ravelfit/core/maths/MvSimilarity.h"

#include "ravelfit/core/diagnostics/MvException.h"
#include "ravelfit/core/maths/MvLinearAlgebra.h"
#include "ravelfit/core/maths/MvStdVector.h"

MvSimilarity::MvSimilarity(double scale, const MvQuaternion& rot, const MvVec3d& trans)
    : scale(scale), rot(rot), trans(trans)
{
    mvCheckInternal(scale > 0.0, mvid::similarityScale);
}

MvVec3d MvSimilarity::apply(const MvVec3d& p) const
{
    // The point is rotated first, then scaled, then translated.
    return (mvQuatToMatrix(rot) * p) * scale + trans;
}

namespace {

// Horn's N from S, S(a, b) = sum of d_a r_b over the centred pairs (a, b = x, y, z).
MvMat4d hornMatrix(const MvMat3d& S)
{
    const double Sxx = S(0, 0), Sxy = S(0, 1), Sxz = S(0, 2);
    const double Syx = S(1, 0), Syy = S(1, 1), Syz = S(1, 2);
    const double Szx = S(2, 0), Szy = S(2, 1), Szz = S(2, 2);
    // All 16 elements are set below, so the default zeros are all overwritten.
    MvMat4d N;
    N(0, 0) = (Sxx + Syy) + Szz;
    N(1, 1) = (Sxx - Syy) - Szz;
    N(2, 2) = (Syy - Sxx) - Szz;
    N(3, 3) = (Szz - Sxx) - Syy;
    N(0, 1) = N(1, 0) = Syz - Szy;
    N(0, 2) = N(2, 0) = Szx - Sxz;
    N(0, 3) = N(3, 0) = Sxy - Syx;
    N(1, 2) = N(2, 1) = Syx + Sxy;
    N(1, 3) = N(3, 1) = Sxz + Szx;
    N(2, 3) = N(3, 2) = Syz + Szy;
    return N;
}

} // namespace

MvSimilarity mvSimilarityFit(const std::vector<MvVec3d>& domain, const std::vector<MvVec3d>& range)
{
    mvCheckInternal(domain.size() >= 3, mvid::similarityFewPoints);
    mvCheckInternal(range.size() == domain.size(), mvid::similarityCounts);

    const MvVec3d meanD = mvMean(domain);
    const MvVec3d meanR = mvMean(range);
    double SD = 0.0, SR = 0.0;
    MvMat3d S;
    for (std::size_t i = 0; i < domain.size(); ++i) {
        const MvVec3d d = domain[i] - meanD;
        const MvVec3d r = range[i] - meanR;
        SD += d.mag2();
        SR += r.mag2();
        // mvOuter(r, d)(i, j) is d_i r_j, so S(a, b) sums d_a r_b as hornMatrix expects.
        S += mvOuter(r, d);
    }

    MvMat4d D, V;
    mvEigsSymmetric4(hornMatrix(S), D, V);
    // The solver gives eigenvalues in ascending order, so the last column belongs to the largest
    // one; the quaternion constructor normalises it.
    const MvQuaternion q(V.lastCol());

    // If the range points all coincide, SR is 0, so the scale is 0 and the constructor's check
    // fails.
    const double scale = std::sqrt(SR / SD);
    const MvMat3d Q = mvQuatToMatrix(q);
    // This makes apply(meanD) equal meanR: scale Q meanD + meanR - scale Q meanD.
    const MvVec3d trans = meanR + (-scale) * (Q * meanD);
    return MvSimilarity(scale, q, trans);
}
