#include "ravelfit/fit/MvFit.h"

#include "ravelfit/core/diagnostics/AssertIds.h"
#include "ravelfit/core/diagnostics/MvException.h"
#include "ravelfit/core/maths/MvLinearAlgebra.h"
#include "ravelfit/core/diagnostics/MvOut.h"
#include "ravelfit/fit/MvFitDerivs.h"
#include "ravelfit/fit/MvLineSearch.h"

#include <cmath>
#include <cstdint>

namespace {

// Curvatures below this are raised to it, so that a Newton step never climbs a ridge or runs
// far along a flat direction.
constexpr double curvatureFloor = 0.9;

// Removes the fit's indent level on every way out, thrown exceptions included.
class IndentScope {
public:
    IndentScope() { mvout << mvPush; }
    ~IndentScope()
    {
        if (mvout.depth() > 0)
            mvout << mvPop;
    }
    IndentScope(const IndentScope&) = delete;
    IndentScope& operator=(const IndentScope&) = delete;
};

// What one iteration found before and after its line search.
struct Iteration {
    double startMerit = 0.0;
    double endMerit = 0.0;
    bool searched = false;
    MvMatrixV<double> state;
    MvMatrixV<double> axes;
    MvMatrixV<double> inverseCurvatures;
};

// Writes, for derivative targets 1e-5 to 10, how much each Hessian differs from the one
// before, in thousandths. These evaluations adapt the steps as well.
void reportHessianStability(MvFitBasis& basis)
{
    mvout << mvNewline << "Hessian stability: ";
    MvMatrixV<double> H;
    MvMatrixV<double> previous;
    MvMatrixV<double> gradient;
    double target = 1e-5;
    for (int i = 0; i < 7; ++i, target *= 10) {
        EvalHessGrad(basis, H, gradient, target);
        if (i > 0)
            mvout << 1000 * (H - previous).len() / (H + previous).len();
        previous = H;
    }
}

// Eigenvalues at or above the floor, inverted; "*" marks a negative one raised, "+" a small one.
MvMatrixV<double> inverseCurvatures(const MvMatrixV<double>& eigenvalues)
{
    MvMatrixV<double> inverse(eigenvalues.rows(), 1);
    for (std::uint32_t i = 0; i < eigenvalues.rows(); ++i) {
        double lambda = eigenvalues[i];
        if (lambda < curvatureFloor) {
            mvout << (lambda < 0.0 ? "*" : "+");
            lambda = curvatureFloor;
        }
        inverse[i] = 1.0 / lambda;
    }
    return inverse;
}

// One Newton iteration up to and including its line search and the rotation of the axes.
// Returns with searched false when the step is zero.
Iteration iterate(const MvFitSettings& settings, MvFitBasis& basis, std::uint32_t number)
{
    Iteration it;
    basis.prepare();
    it.startMerit = basis.merit();
    mvout << mvNewline << "Beginning Iteration " << number << " with merit " << it.startMerit << " and state: ";
    if (settings.stabilityReport)
        reportHessianStability(basis);

    MvMatrixV<double> H;
    MvMatrixV<double> g; // 1 x n
    const double m = EvalHessGrad(basis, H, g, settings.tolerance);
    mvCheckInternal(m == it.startMerit, mvid::fitMeritChanged);

    MvMatrixV<double> eigenvalues;
    MvMatrixV<double> V; // eigenvectors as columns, in ascending order of the eigenvalues
    mvEigsSymmetric(H, eigenvalues, V);
    mvout << mvNewline << "Min2Deriv: " << eigenvalues[0] << " Max2Deriv: " << eigenvalues[eigenvalues.rows() - 1]
          << "  ";
    it.inverseCurvatures = inverseCurvatures(eigenvalues);
    it.state = basis.state();
    it.axes = basis.axes;

    // Newton step in the eigenvector basis, s_i = -g.v_i / lambda_i, then back to axis
    // coordinates: d = V s.
    MvMatrixV<double> s = (g * V).transpose();
    mvCheckInternal(s.rows() == it.inverseCurvatures.rows(), mvid::fitNewtonStepLength);
    for (std::uint32_t i = 0; i < s.rows(); ++i)
        s[i] = -it.inverseCurvatures[i] * s[i];
    MvMatrixV<double> d = V * s;

    const double length = d.len();
    if (length > 1.0) {
        d *= 1.0 / length;
        mvout << " #";
    } else if (length == 0.0) {
        mvout << " !";
        return it;
    }
    it.endMerit = mvLineSearch(d, basis, settings.tolerance);
    it.searched = true;
    if (settings.recordStates)
        mvFitRecordState(basis);
    mvout << "   Merit: " << it.endMerit;
    basis.iterationDone();
    basis.axes = basis.axes * V;
    return it;
}

} // namespace

void mvFit(const MvFitSettings& settings, MvFitResult& result, MvFitBasis& basis, const MvMatrixV<double>& initialAxes)
{
    mvCheckInternal(initialAxes.rows() == initialAxes.cols(), mvid::fitInitialAxesSquare);
    const std::uint32_t n = basis.dofCount();
    mvout << mvNewline << "Fitting with " << n << " DOFs";
    IndentScope indent;

    basis.iterationDone();
    if (settings.recordStates)
        mvFitRecordState(basis);
    if (initialAxes.cols() > 0) {
        mvCheckInternal(initialAxes.cols() == n, mvid::fitInitialAxesCount);
        basis.axes = basis.axes * initialAxes;
    }

    std::uint32_t done = 0;
    Iteration last;
    bool began = false;
    while (done < settings.iterationLimit) {
        last = iterate(settings, basis, done + 1);
        began = true;
        if (!last.searched)
            break;
        if (settings.cancelCheck && settings.cancelFunc() != 0)
            throw MvExceptionUserCancel();
        if (settings.continueCheck && !settings.continueFunc()) {
            result = MvFitResult(false, done, last.endMerit, last.state, last.axes, last.inverseCurvatures);
            return;
        }
        mvCheckInternal(last.endMerit <= last.startMerit, mvid::fitMeritRose);
        if (last.startMerit - last.endMerit < 0.1 * settings.tolerance) {
            mvout << mvNewline << "Fit completed in " << done + 1 << " iterations";
            result = MvFitResult(true, done + 1, last.endMerit, last.state, last.axes, last.inverseCurvatures);
            return;
        }
        ++done;
    }
    mvout << mvNewline << "Fit terminated after " << done << " iterations";
    // The merit of the state the fit function is left at: the last line search's, the
    // measured start of an iteration whose step was zero, or, with no iteration, measured now.
    // A merit of 0 for a fit that never searched would pass any quality limit.
    const double merit = !began ? basis.merit() : last.searched ? last.endMerit : last.startMerit;
    result = MvFitResult(false, done, merit, last.state, last.axes, last.inverseCurvatures);
}
