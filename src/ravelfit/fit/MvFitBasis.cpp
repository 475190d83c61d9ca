/*
 * Binds a basis to its fit function and gives the line search its moves. mvFitSetLine fixes an
 * origin and a parameter-space direction once, and mvFitEvalAlong then places the function at any
 * distance t along that line and reads the merit there. The constructor and mvFitBasisInit share
 * one reset, so rebinding a basis discards its axes, steps, line and history.
 */
#include "ravelfit/fit/MvFitBasis.h"

#include "ravelfit/core/diagnostics/AssertIds.h"
#include "ravelfit/core/diagnostics/MvException.h"
#include "ravelfit/core/diagnostics/MvOut.h"

#include <cmath>

MvFitBasis::MvFitBasis(MvFitFunc& func) : func_(&func)
{
    mvFitBasisInit(*this, func);
}

void MvFitBasis::setSteps(const MvMatrixV<double>& newSteps)
{
    mvCheckInternal(newSteps.rows() == axes.rows(), mvid::fitBasisSteps);
    steps = newSteps;
}

void mvFitBasisInit(MvFitBasis& basis, MvFitFunc& func)
{
    basis.func_ = &func;
    // The axis count is group 0's degree-of-freedom count only.
    const std::uint32_t n = func.dofCount(0);
    basis.axes = MvMatrixV<double>(n, n);
    basis.axes.setIdentity();
    basis.steps = MvMatrixV<double>::stepColumn(n);
    basis.lineOrigin = MvMatrixV<double>();
    basis.lineDirection = MvMatrixV<double>();
    basis.history.clear();
}

void mvFitSetLine(MvFitBasis& basis, const MvMatrixV<double>& d)
{
    // The origin is captured here so that every later t is measured from this state, not from
    // wherever the last evaluation left the function.
    basis.lineOrigin = basis.state();
    basis.lineDirection = basis.axes * d;
}

double mvFitEvalAlong(MvFitBasis& basis, double t)
{
    MvMatrixV<double> point(basis.lineOrigin.rows(), basis.lineOrigin.cols());
    for (std::size_t i = 0; i < point.numElems(); ++i)
        point[i] = basis.lineOrigin[i] + t * basis.lineDirection[i];
    // The function stays at the evaluated point, so a search must evaluate its chosen t last to
    // end there.
    basis.func().setState(point);
    return basis.merit();
}

void mvFitRecordState(MvFitBasis& basis)
{
    basis.history.push_back(basis.state());
}

double mvFitLogScaleSum(const MvFitBasis& basis)
{
    const MvFitFunc& func = basis.func();
    double sum = 0.0;
    for (std::uint32_t g = 0; g < func.groupCount(); ++g)
        for (std::uint32_t j = 0; j < func.dofCount(g); ++j)
            sum += std::log(func.paramScale(g, j));
    return sum;
}

void mvFitPrintAxis(const MvFitBasis& basis, std::uint32_t i)
{
    mvout << mvPush;
    for (std::uint32_t j = 0; j < basis.axes.rows(); ++j)
        mvout << mvNewline << basis.func().paramName(j) << ": " << basis.axes(j, i);
    mvout << mvPop;
}
