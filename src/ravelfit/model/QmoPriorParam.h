#pragma once

#include "ravelfit/model/QutDensity.h"

#include <string>

// A fitted quantity with a normal prior. The fitter only sees the normalised value, the
// distance from the prior mean in prior standard deviations, and writes new normalised values
// back; in those units every parameter's negative log prior is half its square.
class QmoPriorParamC {
public:
    QmoPriorParamC() = default;
    explicit QmoPriorParamC(std::string name) : name_(std::move(name)) {}
    virtual ~QmoPriorParamC() = default;

    virtual double value() const = 0;
    virtual double logPrior() const = 0;
    virtual double normValue() const = 0;
    virtual void setValue(double x) = 0;
    virtual void setNormValue(double z) = 0;

    const std::string& name() const { return name_; }

protected:
    QmoPriorParamC(const QmoPriorParamC&) = default;
    QmoPriorParamC& operator=(const QmoPriorParamC&) = default;
    void setName(std::string name) { name_ = std::move(name); }

private:
    std::string name_;
};

// A parameter holding its own value, with a prior of any mean and deviation.
class QmoPPNormDC : public QmoPriorParamC {
public:
    // Empty name, standard normal prior, value 0.
    QmoPPNormDC() = default;
    QmoPPNormDC(const std::string& name, double mean, double sd) { init(name, mean, sd); }
    QmoPPNormDC(const QmoPPNormDC&) = default;
    QmoPPNormDC& operator=(const QmoPPNormDC&) = default;

    // The value starts at the prior mean; sd must be > 0.
    void init(const std::string& name, double mean, double sd);

    double value() const override { return value_; }
    double logPrior() const override { return density_.logDensity(value_); }
    double normValue() const override { return density_.normalise(value_); }
    void setValue(double x) override { value_ = x; }
    void setNormValue(double z) override { value_ = density_.denormalise(z); }

    // Moves the prior's mean; the value stays.
    void setMean(double m) { density_.setMean(m); }
    // Sets the value and centres the prior on it; the deviation stays.
    void recentre(double x);
    // Names the parameter prefix + the name it was initialised with, so qualifying it again
    // gives the same name.
    void qualify(const std::string& prefix) { setName(prefix + baseName_); }

    const QutDensity& density() const { return density_; }

private:
    std::string baseName_;
    double value_ = 0.0;
    QutDensity density_;
};

// A parameter with a standard normal prior whose value is a float held elsewhere (a face
// coefficient). Copies share that float. The owner binds the target before any other use.
class QmoPPNormStdPFC : public QmoPriorParamC {
public:
    QmoPPNormStdPFC() = default;
    explicit QmoPPNormStdPFC(float* target, std::string name = std::string())
        : QmoPriorParamC(std::move(name)), target_(target)
    {}
    QmoPPNormStdPFC(const QmoPPNormStdPFC&) = default;
    QmoPPNormStdPFC& operator=(const QmoPPNormStdPFC&) = default;

    void bind(float* target) { target_ = target; }

    double value() const override { return *target_; }
    double logPrior() const override { return QutDensityStd::logDensity(*target_); }
    double normValue() const override { return *target_; }
    void setValue(double x) override { *target_ = static_cast<float>(x); }
    void setNormValue(double z) override { *target_ = static_cast<float>(z); }

private:
    float* target_ = nullptr;
};
