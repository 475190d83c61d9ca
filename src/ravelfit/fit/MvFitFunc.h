#pragma once

#include "ravelfit/core/maths/MvMatrixV.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// What the optimiser minimises: a function of n parameters (its state, in the priors'
// normalised units) returning a merit. The optimiser sees nothing else of cameras, lights or
// faces.
class MvFitFunc {
public:
    virtual ~MvFitFunc() = default;

    virtual std::uint32_t groupCount() const = 0;
    virtual std::uint32_t dofCount(std::uint32_t group) const = 0;
    // The current parameters as an n x 1 column.
    virtual MvMatrixV<double> state() const = 0;
    virtual void setState(const MvMatrixV<double>& state) = 0;
    // The merit at the current state; equal states give exactly equal merits.
    virtual double merit() = 0;
    // Called at the start of every iteration.
    virtual void prepare() = 0;
    // For each flagged axis c: the merits at state - column c and state + column c of the
    // scaled axes, as pair c (minus first). Other pairs keep their values; the state is
    // unchanged afterwards.
    virtual void evalPoints(const std::vector<bool>& axisFlags, const MvMatrixV<double>& scaledAxes,
                            std::vector<std::pair<double, double>>& merits) = 0;
    // Completes the n x n Hessian in axis coordinates, whose diagonal arrives filled from the
    // axial differences; the result must be symmetric.
    virtual void hessian(const MvMatrixV<double>& scaledAxes, const MvMatrixV<double>& steps, MvMatrixV<double>& H) = 0;

    virtual bool paramFlag(std::uint32_t /*group*/, std::uint32_t /*index*/) const { return true; }
    virtual double paramScale(std::uint32_t /*group*/, std::uint32_t /*index*/) const { return 1.0; }
    // Called once before the first iteration and after every line search.
    virtual void iterationDone() {}
    virtual std::string paramName(std::uint32_t /*index*/) const { return std::string(); }
};
