/*
 * Estimates the merit's gradient and Hessian along the basis axes by central differences.
 * mvAxialDerivs runs sweeps: the fit function evaluates merit pairs for the flagged axes, and
 * mvAdjustAxisStep re-flags each axis whose step it moved. The adapted steps stay in the basis for
 * the next call. EvalHessGrad then has the fit function complete the Hessian, and
 * mvGradientAxisReport turns it into an evidence estimate.
 */
#include "ravelfit/fit/MvFitDerivs.h"

#include "ravelfit/core/diagnostics/AssertIds.h"
#include "ravelfit/core/diagnostics/MvException.h"
#include "ravelfit/core/maths/MvLinearAlgebra.h"
#include "ravelfit/core/maths/MvNumeric.h"
#include "ravelfit/core/diagnostics/MvOut.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// Sweeps of merit pairs one derivative evaluation spends at most.
constexpr std::uint32_t sweepLimit = 15;

// Gives H n x n, keeping the elements it already has at their (row, column).
void resizeKeeping(MvMatrixV<double>& H, std::uint32_t n)
{
    if (H.rows() == n && H.cols() == n)
        return;
    MvMatrixV<double> resized(n, n);
    for (std::uint32_t r = 0; r < n && r < H.rows(); ++r)
        for (std::uint32_t c = 0; c < n && c < H.cols(); ++c)
            resized(r, c) = H(r, c);
    H = std::move(resized);
}

bool anySet(const std::vector<bool>& flags)
{
    return std::find(flags.begin(), flags.end(), true) != flags.end();
}

} // namespace

bool mvAdjustAxisStep(double& step, MvStepBracket& bracket, double f0, double a, double b, double target)
{
    mvCheckInternal(target > 0.0, mvid::fitStepTolerance);
    const double s = step;
    mvCheckInternal(s >= mvStepFloor() && s <= 1.0, mvid::fitStepRange);

    // A flat pair gives D of 0; the step is then multiplied by 100 before clamping.
    const double D = std::fabs(a + b - 2 * f0);
    if (0.1 * target < D && D < target)
        return false;

    // The second difference grows with the square of the step: aim at the geometric middle
    // of the band, sqrt(0.1) x target.
    double next = D == 0.0 ? s * 100 : s * std::sqrt(std::sqrt(0.1 * target * target) / D);
    next = std::min(std::max(next, mvStepFloor()), 1.0);

    // An unchanged step after clamping means it already sits at a bound; it can only be the floor
    // when it is not 1.
    if (next == s) {
        if (s == 1.0) {
            mvout << ">";
            return false;
        }
        mvCheckInternal(s == mvStepFloor(), mvid::fitStepStuck);
        mvout << "<";
        return false;
    }
    if (next > s) {
        // Growth stops 70% of the way to a step known to be too large: s = 0.01 with upper 0.1
        // caps next at 0.073.
        if (bracket.upper.valid() && next > 0.3 * s + 0.7 * bracket.upper.val()) {
            next = 0.3 * s + 0.7 * bracket.upper.val();
            mvout << "+";
        }
        bracket.lower = s;
    } else {
        if (bracket.lower.valid() && next < 0.3 * s + 0.7 * bracket.lower.val()) {
            next = 0.3 * s + 0.7 * bracket.lower.val();
            mvout << "-";
        }
        bracket.upper = s;
    }
    // Once the too-large and too-small steps lie within two floor steps of each other, no step
    // between them can be told apart.
    if (bracket.upper.valid() && bracket.lower.valid() &&
        bracket.upper.val() - bracket.lower.val() < 2 * mvStepFloor()) {
        mvout << "~";
        return false;
    }
    step = next;
    return true;
}

double mvAxialDerivs(MvFitBasis& basis, MvMatrixV<double>& gradient, MvMatrixV<double>& H, double target)
{
    MvFitFunc& func = basis.func();
    const double f0 = func.merit();
    const std::uint32_t n = func.dofCount(0);

    // Every axis starts flagged, so the first sweep evaluates all pairs.
    std::vector<bool> flags(n, true);
    std::vector<MvStepBracket> brackets(n);
    std::vector<std::pair<double, double>> pairs(n);
    // The step each axis's pair was last evaluated with: a sweep may change a step after its
    // evaluation, and the derivatives must divide by the step that produced the pair.
    MvMatrixV<double> usedSteps = basis.steps;
    std::uint32_t sweeps = 0;
    std::uint32_t evaluations = 0;
    for (;;) {
        func.evalPoints(flags, basis.axes.scaleColumns(basis.steps), pairs);
        for (std::uint32_t c = 0; c < n; ++c) {
            if (flags[c]) {
                ++evaluations;
                usedSteps[c] = basis.steps[c];
            }
            // An axis not evaluated in this sweep is judged again on its previous pair.
            flags[c] = mvAdjustAxisStep(basis.steps[c], brackets[c], f0, pairs[c].first, pairs[c].second, target);
        }
        ++sweeps;
        // A normal exit needs no restore, because a sweep with no flag set changed no step; at the
        // limit the last sweep may have moved steps past their pairs.
        if (sweeps == sweepLimit) {
            mvout << " Exceeded Axial Iterations Limit !";
            basis.steps = usedSteps;
            break;
        }
        if (!anySet(flags))
            break;
    }
    mvout << " " << sweeps << " (" << mvToStr(float(double(evaluations) / n)) << ")";

    gradient = MvMatrixV<double>(1, n);
    resizeKeeping(H, n);
    for (std::uint32_t c = 0; c < n; ++c) {
        // h equals the step of pair c on both exits.
        const double h = basis.steps[c];
        gradient[c] = (pairs[c].second - pairs[c].first) / (2 * h);
        H(c, c) = (pairs[c].first + pairs[c].second - 2 * f0) / (h * h);
    }
    return f0;
}

double EvalHessGrad(MvFitBasis& basis, MvMatrixV<double>& H, MvMatrixV<double>& gradient, double target)
{
    mvout << mvNewline << "EvalHessGrad: ";
    const double m = mvAxialDerivs(basis, gradient, H, target);
    // The fit function receives the steps as adapted above, with the diagonal already filled.
    basis.func().hessian(basis.axes.scaleColumns(basis.steps), basis.steps, H);
    return m;
}

double mvGradientAxisReport(MvFitBasis& basis, double target)
{
    basis.prepare();
    MvMatrixV<double> H;
    MvMatrixV<double> gradient;
    const double m = EvalHessGrad(basis, H, gradient, target);
    MvMatrixV<double> eigenvalues;
    MvMatrixV<double> V;
    mvEigsSymmetric(H, eigenvalues, V);

    double logDet = 0.0;
    for (std::uint32_t i = 0; i < eigenvalues.rows(); ++i) {
        double lambda = eigenvalues[i];
        // Curvatures below 1 count as 1 here, so they add nothing to the log-determinant.
        if (lambda < 1.0) {
            mvout << (lambda < 0.0 ? "*" : "+");
            lambda = 1.0;
        }
        logDet += std::log(lambda);
    }
    const double logScales = mvFitLogScaleSum(basis);

    const std::uint32_t n = basis.dofCount();
    basis.axes = basis.axes * V;
    mvout << mvNewline << "Largest gradient axis: ";
    mvFitPrintAxis(basis, 0);
    mvout << mvNewline << "Smallest gradient axis: ";
    mvFitPrintAxis(basis, n - 1);
    // n/2 ln 2π minus the merit minus half the log-determinant, plus the log scales.
    return n / 2.0 * mvLn2Pi() - m - logDet / 2 + logScales;
}
