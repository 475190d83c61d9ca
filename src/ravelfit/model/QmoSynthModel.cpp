/*
 * Holds the fit state of a set of photographs: shared intrinsics, and per-photograph extrinsics,
 * lighting and response, plus the shape, texture and detail coefficient columns. The fitter
 * reaches these only through ordered pointer lists, and values and setValues exchange normalised
 * state vectors in that same order. Coefficients are exposed through QmoPPNormStdPFC parameters
 * that point into the columns, so every list builder rebinds them first. initForFit must run
 * before any list is built.
 */
#include "ravelfit/model/QmoSynthModel.h"

#include "ravelfit/core/diagnostics/MvAssert.h"
#include "ravelfit/core/diagnostics/MvException.h"
#include "ravelfit/model/Mv3LkSam.h"

#include <cstdio>
#include <string>

namespace {

// The extra texture-mode set of a photograph's own detail coefficients: frontal views take
// set 1, turned and profile views set 2. 0 for a view type the fit does not know.
std::int32_t detailSetKind(std::int32_t viewType)
{
    switch (viewType) {
    case mvview::frontal14:
    case mvview::frontal11:
    case mvview::frontal5:
        return 1;
    case mvview::threeQuarterLeft:
    case mvview::threeQuarterRight:
    case mvview::profileLeft9:
    case mvview::profileRight9:
    case mvview::profileLeft6:
    case mvview::profileRight6:
        return 2;
    default:
        return 0;
    }
}

// Points params at the rows of the column, one parameter per row.
void bindColumn(std::vector<QmoPPNormStdPFC>& params, MvMatrixV<float>& column)
{
    // bind stores an address into the column, so the column must not be reallocated afterwards
    // without binding again.
    params.resize(column.rows());
    for (std::uint32_t k = 0; k < column.rows(); ++k)
        params[k].bind(&column(k, 0));
}

void append(std::vector<QmoPriorParamC*>& list, std::vector<QmoPPNormStdPFC>& params)
{
    // The pointers go into params' storage and stay valid only while that vector is not resized.
    for (QmoPPNormStdPFC& p : params)
        list.push_back(&p);
}

void appendQualified(std::vector<QmoPriorParamC*>& list, const std::string& prefix,
                     std::initializer_list<QmoPPNormDC*> params)
{
    // qualify renames the parameter for good. Because it prefixes the base name, calling it again
    // on every list build does not stack prefixes.
    for (QmoPPNormDC* p : params) {
        p->qualify(prefix);
        list.push_back(p);
    }
}

// "P2_" and the photograph's index as two digits.
std::string imagePrefix(std::size_t image)
{
    char prefix[16];
    // Image 3 gives "P2_03_".
    std::snprintf(prefix, sizeof prefix, "P2_%02u_", unsigned(image));
    return prefix;
}

} // namespace

QmoSynthModelC::QmoSynthModelC(const QmoSynthModelC& other)
{
    *this = other;
}

QmoSynthModelC& QmoSynthModelC::operator=(const QmoSynthModelC& other)
{
    if (this == &other)
        return *this;
    // The mesh model and image records are shared by pointer and are not owned.
    sam_ = other.sam_;
    images_ = other.images_;
    for (unsigned c = 0; c < 2; ++c)
        for (unsigned s = 0; s < 2; ++s)
            coefficients_[c][s] = other.coefficients_[c][s];
    extraCoefficients_ = other.extraCoefficients_;
    imageCoefficients_ = other.imageCoefficients_;
    imageSetKind_ = other.imageSetKind_;
    cameraInt_ = other.cameraInt_;
    cameraExt_ = other.cameraExt_;
    response_ = other.response_;
    lighting_ = other.lighting_;
    // The other model's coefficient parameters point at its own coefficients: ours are bound
    // to ours instead of being copied, so that writing one copy never changes another.
    bindCoefficientParams();
    return *this;
}

bool QmoSynthModelC::initForFit(const Mv3LkSam& sam, const std::vector<QmoSynthImageC>& images)
{
    // Both sam and images are kept by address and must outlive the model.
    sam_ = &sam;
    for (unsigned s = 0; s < 2; ++s) {
        // Each column has one row per mode of that set.
        coefficients_[shape][s] = MvMatrixV<float>(std::uint32_t(sam.geometryModes(s).size()), 1);
        coefficients_[texture][s] = MvMatrixV<float>(std::uint32_t(sam.textureModes(s).size()), 1);
    }
    images_ = &images;
    const std::size_t n = images.size();
    // n must lie within 1..maxImages, or the fit stops here.
    mvAssert(n >= 1 && n <= maxImages, mvid::synthImageCount);
    cameraExt_.resize(n);
    lighting_.resize(n);
    response_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t viewType = images[i].landmarks.viewType();
        // The pan value and its prior mean both move to the view's angle.
        cameraExt_[i].pan.recentre(mvViewAngle(viewType));
        // This also resets every translation value to its prior mean.
        cameraExt_[i].setFitTranslationPriors();
        lighting_[i].setupLights(images[i].landmarks);
    }
    cameraInt_.setFitFovPrior();

    extraCoefficients_ = MvMatrixV<float>(std::uint32_t(sam.extraTextureModes(0).size()), 1);
    imageCoefficients_.resize(n);
    imageSetKind_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t kind = detailSetKind(images[i].landmarks.viewType());
        // A photograph whose view type has no detail set stops the fit.
        mvAssert(kind != 0, mvid::synthViewType);
        imageSetKind_[i] = kind;
        imageCoefficients_[i] = MvMatrixV<float>(std::uint32_t(sam.extraTextureModes(unsigned(kind)).size()), 1);
    }
    // Binding runs only after every column has its final size.
    bindCoefficientParams();
    return true;
}

void QmoSynthModelC::bindCoefficientParams()
{
    for (unsigned c = 0; c < 2; ++c)
        for (unsigned s = 0; s < 2; ++s)
            bindColumn(coefficientParams_[c][s], coefficients_[c][s]);
    bindColumn(extraParams_, extraCoefficients_);
    imageParams_.resize(imageCoefficients_.size());
    for (std::size_t i = 0; i < imageCoefficients_.size(); ++i)
        bindColumn(imageParams_[i], imageCoefficients_[i]);
}

std::vector<QmoPriorParamC*> QmoSynthModelC::bootFitParams()
{
    // Rebinding on each call keeps the coefficient pointers current after columns are replaced.
    // The list holds lnFov, six camera parameters per photograph, then both shape sets.
    bindCoefficientParams();
    std::vector<QmoPriorParamC*> list{&cameraInt_.lnFov};
    for (QmoCameraExtC& e : cameraExt_)
        list.insert(list.end(), {&e.pan, &e.tilt, &e.roll, &e.transX, &e.transY, &e.transZ});
    append(list, coefficientParams_[shape][symmetric]);
    append(list, coefficientParams_[shape][asymmetric]);
    return list;
}

std::vector<QmoPriorParamC*> QmoSynthModelC::imageFitParams()
{
    // Both kinds and parameters come from the one builder, so index k of each refers to the same
    // parameter.
    return imageFitList(nullptr);
}

std::vector<QmoParamKind> QmoSynthModelC::imageFitKinds()
{
    std::vector<QmoParamKind> kinds;
    imageFitList(&kinds);
    return kinds;
}

std::vector<QmoPriorParamC*> QmoSynthModelC::imageFitList(std::vector<QmoParamKind>* kinds)
{
    bindCoefficientParams();
    std::vector<QmoPriorParamC*> list;
    // The parameters appended since the last call are of the kind given.
    const auto kindOfNew = [&](QmoParamKind kind) {
        if (kinds != nullptr)
            kinds->resize(list.size(), kind);
    };
    appendQualified(list, "P1_", {&cameraInt_.lnFov, &cameraInt_.principalPointX, &cameraInt_.principalPointY});
    kindOfNew(QmoParamKind::camera);
    for (std::size_t i = 0; i < cameraExt_.size(); ++i) {
        const std::string prefix = imagePrefix(i);
        QmoCameraExtC& e = cameraExt_[i];
        appendQualified(list, prefix, {&e.pan, &e.tilt, &e.roll, &e.transX, &e.transY, &e.transZ});
        kindOfNew(QmoParamKind::camera);
        QmoLightingC& l = lighting_[i];
        appendQualified(list, prefix, {&l.ambientR, &l.ambientRatioGR, &l.ambientRatioBR, &l.diffuseR, &l.diffuseG});
        // The list grows with each photograph's lightCount, so two-light photographs add four more
        // entries.
        for (std::uint32_t k = 0; k < l.lightCount; ++k) {
            QmoLightPriors& light = l.lights[k];
            appendQualified(list, prefix, {&light.positionX, &light.positionY, &light.positionZ, &light.brightness});
        }
        QmoImageResponseC& r = response_[i];
        appendQualified(list, prefix, {&r.blackLevel, &r.lnGain, &r.lnGammaPost});
        // Lighting and response parameters are all labelled light.
        kindOfNew(QmoParamKind::light);
    }
    for (unsigned c = 0; c < 2; ++c) {
        for (unsigned s = 0; s < 2; ++s)
            append(list, coefficientParams_[c][s]);
        // Each c appends both of its sets and then labels them.
        kindOfNew(c == shape ? QmoParamKind::shape : QmoParamKind::texture);
    }
    append(list, extraParams_);
    for (std::vector<QmoPPNormStdPFC>& params : imageParams_)
        append(list, params);
    // The shared extra coefficients and every photograph's detail coefficients are texture kind.
    kindOfNew(QmoParamKind::texture);
    return list;
}

unsigned QmoSynthModelC::bootFitCount()
{
    // Rebuilds the list to count it.
    return unsigned(bootFitParams().size());
}

unsigned QmoSynthModelC::imageFitCount()
{
    // For one photograph with one light, the count is 3 + 6 + 5 + 4 + 3 = 21, plus every
    // coefficient row.
    return unsigned(imageFitParams().size());
}

MvMatrixV<double> QmoSynthModelC::bootFitValues()
{
    return values(bootFitParams());
}

MvMatrixV<double> QmoSynthModelC::imageFitValues()
{
    return values(imageFitParams());
}

void QmoSynthModelC::setBootFitValues(const MvMatrixV<double>& state)
{
    setValues(bootFitParams(), state, mvid::synthBootStateRows);
}

void QmoSynthModelC::setImageFitValues(const MvMatrixV<double>& state)
{
    setValues(imageFitParams(), state, mvid::synthImageStateRows);
}

MvMatrixV<double> QmoSynthModelC::values(const std::vector<QmoPriorParamC*>& params)
{
    MvMatrixV<double> state(std::uint32_t(params.size()), 1);
    for (std::size_t k = 0; k < params.size(); ++k)
        state[k] = params[k]->normValue();
    return state;
}

void QmoSynthModelC::setValues(const std::vector<QmoPriorParamC*>& params, const MvMatrixV<double>& state,
                               const MvCheckId& sizeCheck)
{
    // A wrong length fails here before any parameter is written.
    mvCheckInternal(state.rows() == params.size(), sizeCheck);
    for (std::size_t k = 0; k < params.size(); ++k)
        params[k]->setNormValue(state[k]);
}

double QmoSynthModelC::negativeLogPrior(const std::vector<QmoPriorParamC*>& params)
{
    double prior = 0.0;
    for (const QmoPriorParamC* p : params)
        prior -= p->logPrior();
    return prior;
}

MvMat4f QmoSynthModelC::transform(unsigned image) const
{
    // This is the same P V product that reconstructTextures uses for its projected-facet cache.
    return qmoProjectPoints(cameraInt_, cameraExt_[image]) * cameraExt_[image].viewMatrix();
}
