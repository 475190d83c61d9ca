#pragma once

#include "ravelfit/core/maths/MvMatrixV.h"
#include "ravelfit/fit/MvFitFunc.h"

#include <vector>

// The optimiser's view of one fit: the fit function, n search axes (columns, the identity at
// start), one finite-difference step per axis (0.001 at start), the current line search and an
// optional history of states. Outlives one optimiser call: the image passes of a fit run reuse
// the axes and steps found by the pass before.
class MvFitBasis {
public:
    explicit MvFitBasis(MvFitFunc& func);

    // The fit function's operations, passed through unchanged.
    MvFitFunc& func() const { return *func_; }
    std::uint32_t groupCount() const { return func_->groupCount(); }
    std::uint32_t dofCount() const { return func_->dofCount(0); }
    MvMatrixV<double> state() const { return func_->state(); }
    double merit() const { return func_->merit(); }
    void prepare() const { func_->prepare(); }
    void iterationDone() const { func_->iterationDone(); }

    // Replaces the steps; the column must have one row per axis (internal error otherwise,
    // leaving the basis unchanged).
    void setSteps(const MvMatrixV<double>& steps);

    MvMatrixV<double> lineOrigin;
    MvMatrixV<double> lineDirection;
    MvMatrixV<double> axes;
    MvMatrixV<double> steps;
    std::vector<MvMatrixV<double>> history;

private:
    friend void mvFitBasisInit(MvFitBasis& basis, MvFitFunc& func);

    MvFitFunc* func_;
};

// Binds the basis to func and resets it: identity axes, steps of 0.001, no line, no history.
void mvFitBasisInit(MvFitBasis& basis, MvFitFunc& func);
// Starts a line search from the current state along axes x d (d in axis coordinates).
void mvFitSetLine(MvFitBasis& basis, const MvMatrixV<double>& d);
// Moves the fit function to origin + t x direction and returns its merit there.
double mvFitEvalAlong(MvFitBasis& basis, double t);
void mvFitRecordState(MvFitBasis& basis);
// Sum of ln(paramScale) over every parameter of every group.
double mvFitLogScaleSum(const MvFitBasis& basis);
// Writes axis column i, one parameter per line "name: value", one level deeper.
void mvFitPrintAxis(const MvFitBasis& basis, std::uint32_t i);
