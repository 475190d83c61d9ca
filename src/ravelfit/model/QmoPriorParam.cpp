/*
 * Sets a parameter's prior and value together; init also records the base name that qualify
 * prefixes.
 */
#include "ravelfit/model/QmoPriorParam.h"

void QmoPPNormDC::init(const std::string& name, double mean, double sd)
{
    value_ = mean;
    density_ = QutDensity(mean, sd);
    baseName_ = name;
    setName(name);
}

void QmoPPNormDC::recentre(double x)
{
    setValue(x);
    density_.setMean(x);
}
