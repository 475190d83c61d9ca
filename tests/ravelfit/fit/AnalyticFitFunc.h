#pragma once

#include "ravelfit/fit/MvFitFunc.h"

#include <functional>
#include <utility>
#include <vector>

// A fit function over a closed-form merit and its exact Hessian in parameter space, counting
// merit evaluations. evalPoints measures the ends of each flagged axis without moving the
// state; hessian transforms the exact Hessian into axis coordinates.
class AnalyticFitFunc : public MvFitFunc {
public:
    using Merit = std::function<double(const MvMatrixV<double>& x)>;
    using Hessian = std::function<MvMatrixV<double>(const MvMatrixV<double>& x)>;

    AnalyticFitFunc(MvMatrixV<double> start, Merit merit, Hessian hessian)
        : state_(std::move(start)), merit_(std::move(merit)), hessian_(std::move(hessian))
    {}

    std::uint32_t groupCount() const override { return 1; }
    std::uint32_t dofCount(std::uint32_t) const override { return state_.rows(); }
    MvMatrixV<double> state() const override { return state_; }
    void setState(const MvMatrixV<double>& s) override { state_ = s; }
    double merit() override
    {
        ++evaluations;
        return merit_(state_);
    }
    void prepare() override {}
    void evalPoints(const std::vector<bool>& flags, const MvMatrixV<double>& D,
                    std::vector<std::pair<double, double>>& pairs) override
    {
        for (std::uint32_t c = 0; c < flags.size(); ++c) {
            if (!flags[c])
                continue;
            const MvMatrixV<double> column = D.colVec(c);
            evaluations += 2;
            pairs[c] = {merit_(state_ - column), merit_(state_ + column)};
        }
    }
    // Axis c is scaled column c divided by step c: H_axes = A^T H_x A.
    void hessian(const MvMatrixV<double>& D, const MvMatrixV<double>& steps, MvMatrixV<double>& H) override
    {
        MvMatrixV<double> inverseSteps(steps.rows(), 1);
        for (std::uint32_t i = 0; i < steps.rows(); ++i)
            inverseSteps[i] = 1.0 / steps[i];
        const MvMatrixV<double> A = D.scaleColumns(inverseSteps);
        H = A.transpose() * hessian_(state_) * A;
        for (std::uint32_t r = 0; r < H.rows(); ++r) // exactly symmetric
            for (std::uint32_t c = 0; c < r; ++c)
                H(c, r) = H(r, c);
    }

    int evaluations = 0;

private:
    MvMatrixV<double> state_;
    Merit merit_;
    Hessian hessian_;
};

inline MvMatrixV<double> column(std::initializer_list<double> values)
{
    MvMatrixV<double> v(std::uint32_t(values.size()), 1);
    std::uint32_t i = 0;
    for (double value : values)
        v[i++] = value;
    return v;
}

// A merit of one variable along a line: the state x is read as t = x / unit, so that a
// direction d = (unit) makes the line search's abscissa t itself. Records every t evaluated.
class LineFitFunc : public AnalyticFitFunc {
public:
    LineFitFunc(std::function<double(double)> f, double unit)
        : AnalyticFitFunc(
              column({0.0}),
              [this, f, unit](const MvMatrixV<double>& x) {
                  trials.push_back(x[0] / unit);
                  return f(x[0] / unit);
              },
              [](const MvMatrixV<double>&) { return MvMatrixV<double>(1, 1); })
    {}

    std::vector<double> trials;
};
