// The composite model's sliders, attribute controls, random faces, tweening, vertex dragging and
// fitted coefficient controls.
#include "plastiq/face/CompSam.h"

#include "plastiq/util/InternalError.h"
#include "common/LastError.h"
#include "plastiq/util/LastErrorExit.h"
#include "plastiq/util/QutStrings.h"
#include "plastiq/face/WorkPhases.h"

#include <cmath>

namespace ids = internal_error_ids;

namespace {

// Both indices must be 0 or 1; the && stops at a bad channel, so its own error id is reported and
// the symmetry is not checked as well.
bool validSlider(int channel, int symmetry, const InternalErrorId& channelId, const InternalErrorId& symmetryId)
{
    return internalCheck(channel >= 0 && channel <= 1, channelId) &&
           internalCheck(symmetry >= 0 && symmetry <= 1, symmetryId);
}

// The control's reading is its offset plus the dot product of its direction with all four blocks,
// e.g. offset 0.5 and block dots 1, 0, 0, 2 give 3.5.
float coeffControlDot(const QanCoeffControl& control, const QanCoeffSet& coeffs)
{
    float value = control.offset;
    for (int b = 0; b < 4; ++b)
        value += qanDot(control.direction.block(b), coeffs.block(b));
    return value;
}

} // namespace

bool QanCompSamC::loadControls(const std::string& path)
{
    // Controls must be read before any part is added, because the block sizes set here are the
    // ones parts and setCoeffs are measured against.
    internalCheck(parts_.empty(), ids::compSamLoadControlsNotEmpty);
    int32_t sizes[4] = {};
    // One read fills the basis ids, the four block sizes, the four slider lists and the controls.
    const bool read = qanReadCtlFile(path, geometryBasisId_, textureBasisId_, sizes, sliders_, controls_);
    // The program cannot run without its controls.
    lastErrorExitIfSet();
    if (!read)
        return false;
    // Each block becomes a zero column of the size the control file gives, so the face starts at
    // the model's mean.
    for (int b = 0; b < 4; ++b)
        coeffs_.block(b) = qanZeroColumn(uint32_t(sizes[b]));
    // The starting face is age 30 and gender 1 in group 0 with caricature 0, on both channels;
    // nothing is applied because no part exists yet.
    for (int channel = 0; channel < 2; ++channel) {
        controls_.setAgeGender(0, channel, {30.0f, 1.0f}, coeffs_);
        controls_.setCaricature(0, channel, QAN_CARICATURE, 0.0f, coeffs_);
    }
    return true;
}

int QanCompSamC::sliderCount(int channel, int symmetry) const
{
    if (!validSlider(channel, symmetry, ids::compSamSliderCountChannel, ids::compSamSliderCountSymmetry))
        return 0;
    // Slot channel * 2 + symmetry, so channel 1 with symmetry 0 reads slot 2.
    return int(sliders_[channel * 2 + symmetry].size());
}

void QanCompSamC::sliderName(int channel, int symmetry, int index, std::wstring& name) const
{
    if (!validSlider(channel, symmetry, ids::compSamSliderNameChannel, ids::compSamSliderNameSymmetry))
        return;
    const auto& list = sliders_[channel * 2 + symmetry];
    if (!internalCheck(index >= 0 && size_t(index) < list.size(), ids::compSamSliderNameIndex))
        return;
    const QanNamedControl& slider = list[size_t(index)];
    name = slider.wideNameFlag ? slider.wideName : qutToWide(slider.name);
}

float QanCompSamC::sliderValue(int channel, int symmetry, int index) const
{
    if (!validSlider(channel, symmetry, ids::compSamSliderValueChannel, ids::compSamSliderValueSymmetry))
        return 0.0f;
    const auto& list = sliders_[channel * 2 + symmetry];
    if (!internalCheck(index >= 0 && size_t(index) < list.size(), ids::compSamSliderValueIndex))
        return 0.0f;
    // A slider's value is the dot product of its direction with the one block of that channel and
    // symmetry.
    return qanDot(list[size_t(index)].direction, coeffs_.block(channel, symmetry));
}

void QanCompSamC::setSliderValue(int channel, int symmetry, int index, float value)
{
    const QanPhaseScope phase(qanPhaseCoefficients);
    // Read first so that invalid indices are reported once through sliderValue's checks; the
    // explicit test below then returns without a second report.
    const float current = sliderValue(channel, symmetry, index);
    if (channel < 0 || channel > 1 || symmetry < 0 || symmetry > 1 || index < 0 ||
        size_t(index) >= sliders_[channel * 2 + symmetry].size())
        return;
    // Not divided by |direction|^2: the slider reads the value exactly only for unit directions.
    qanAddScaled(coeffs_.block(channel, symmetry), value - current,
                 sliders_[channel * 2 + symmetry][size_t(index)].direction);
    // Only the moved channel is applied. E.g. current 0.2, target 0.5, unit direction: 0.3 times
    // the direction is added and the reading becomes 0.5.
    applyChannel(channel, coeffs_);
}

bool QanCompSamC::moveLinearControl(int group, int control, int channel, float value)
{
    // Both values are read so that the one not being set keeps its current level; control indexes
    // the pair, 0 for age and 1 for gender.
    QanFloat2 pair = {controls_.linearValue(group, QAN_AGE, channel, coeffs_),
                      controls_.linearValue(group, QAN_GENDER, channel, coeffs_)};
    if (control < 0 || control > 1)
        return false;
    pair[size_t(control)] = value;
    controls_.setAgeGender(group, channel, pair, coeffs_);
    return true;
}

void QanCompSamC::setLinearControl(int group, int control, int channel, float value)
{
    const QanPhaseScope phase(qanPhaseCoefficients);
    // Both channels are applied even though only one channel's block moved.
    if (moveLinearControl(group, control, channel, value))
        applyBoth();
}

void QanCompSamC::setLinearControlPair(int group, int control, const QanFloat2& values)
{
    const QanPhaseScope phase(qanPhaseCoefficients);
    // Each channel's value moves only that channel's block: the order does not change the face.
    if (moveLinearControl(group, control, QAN_SHAPE, values[QAN_SHAPE]) &&
        moveLinearControl(group, control, QAN_TEXTURE, values[QAN_TEXTURE]))
        applyBoth();
}

void QanCompSamC::setRaceMorph(int source, int target, float value)
{
    const QanPhaseScope phase(qanPhaseCoefficients);
    controls_.setRaceMorph(source, target, value, coeffs_);
    applyBoth();
}

void QanCompSamC::setCaricature(int group, int channel, int kind, float value)
{
    const QanPhaseScope phase(qanPhaseCoefficients);
    controls_.setCaricature(group, channel, kind, value, coeffs_);
    // Setting the caricature level records the group, which randomizeFace compares against to
    // decide whether that level is kept.
    if (kind == QAN_CARICATURE)
        raceGroup_ = group;
    // Only a channel of 0 or 1 is applied.
    if (channel >= 0 && channel <= 1)
        applyChannel(channel, coeffs_);
}

void QanCompSamC::randomizeFace(int group, bool keepGender, bool keepAge, bool keepCaricature, bool keepAsymmetry)
{
    const QanPhaseScope phase(qanPhaseCoefficients);
    // recorded[channel] = age, gender, caricature, asymmetry of the current face.
    float recorded[2][4] = {};
    // Stays true only when caricature and asymmetry are both below 0.1 on both channels.
    bool allFlat = true;
    for (int channel = 0; channel < 2; ++channel) {
        recorded[channel][0] = controls_.linearValue(group, QAN_AGE, channel, coeffs_);
        recorded[channel][1] = controls_.linearValue(group, QAN_GENDER, channel, coeffs_);
        recorded[channel][2] = controls_.caricature(group, channel, QAN_CARICATURE, coeffs_);
        recorded[channel][3] = controls_.caricature(group, channel, QAN_ASYMMETRY, coeffs_);
        allFlat = allFlat && recorded[channel][2] < 0.1f && recorded[channel][3] < 0.1f;
    }
    // A face of another group, or one without character, keeps no caricature level of its own.
    if (group != raceGroup_ || allFlat)
        recorded[0][2] = recorded[1][2] = 1.0f;
    // 2 when gender is not kept; otherwise the sign of the two channels' summed gender picks 1 or
    // 0, e.g. 0.4 and -0.1 sum to 0.3, giving 1.
    const int sexType = !keepGender ? 2 : (recorded[0][1] + recorded[1][1] > 0.0f ? 1 : 0);
    QanCoeffSet face = coeffs_;
    controls_.randomFace(group, sexType, face);
    // A random face whose first block has another size is rejected and the current face stays as
    // it was.
    if (face.block(0).rows() != coeffs_.block(0).rows())
        return;
    coeffs_ = face;
    // Kept age or gender comes from the values recorded before randomising; the other is read back
    // from the new face, so it is set to the level it already has.
    for (int channel = 0; channel < 2; ++channel) {
        const QanFloat2 pair = {
            keepAge ? recorded[channel][0] : controls_.linearValue(group, QAN_AGE, channel, coeffs_),
            keepGender ? recorded[channel][1] : controls_.linearValue(group, QAN_GENDER, channel, coeffs_)};
        controls_.setAgeGender(group, channel, pair, coeffs_);
    }
    for (int channel = 0; channel < 2; ++channel) {
        if (keepCaricature)
            controls_.setCaricature(group, channel, QAN_CARICATURE, recorded[channel][2], coeffs_);
        if (keepAsymmetry)
            controls_.setCaricature(group, channel, QAN_ASYMMETRY, recorded[channel][3], coeffs_);
    }
    applyBoth();
}

void QanCompSamC::addNoise(float amount, const QanCoeffSet& in, QanCoeffSet& out) const
{
    controls_.addNoise(amount, in, out);
}

bool QanCompSamC::tween(const QanCoeffSet& a, const QanCoeffSet& b, float tShapeSymmetric, float tTextureSymmetric,
                        float tShapeAsymmetric, float tTextureAsymmetric)
{
    // Blending from A toward B by t. Every block is built, the asymmetric texture too: a block
    // left empty would not fit a model that has one, and the face would not change at all.
    QanCoeffSet result;
    // The weight 1 - t goes to A, so t = 0 gives A and t = 1 gives B; t = 0.25 puts 0.75 on A.
    controls_.blendBlock(QAN_SHAPE, QAN_SYMMETRIC, 1.0f - tShapeSymmetric, a, b, result);
    controls_.blendBlock(QAN_SHAPE, QAN_ASYMMETRIC, 1.0f - tShapeAsymmetric, a, b, result);
    controls_.blendBlock(QAN_TEXTURE, QAN_SYMMETRIC, 1.0f - tTextureSymmetric, a, b, result);
    controls_.blendBlock(QAN_TEXTURE, QAN_ASYMMETRIC, 1.0f - tTextureAsymmetric, a, b, result);
    // On a block size that does not fit the model, setCoeffs fails and the face stays unchanged.
    return setCoeffs(result);
}

void QanCompSamC::moveByDrag(const std::string& partName, int symmetry, int v, float dx, float dy, float dz)
{
    const QanSurfMixC* p = part(partName);
    // An unknown part or a vertex outside the part's range leaves the face unchanged.
    if (!p || v < 0 || v >= p->vertexCount())
        return;
    QanCoeffSet moved = coeffs_;
    QanBlock change;
    // The part turns the vertex displacement into a change of the shape block of the given
    // symmetry.
    p->moveVertexCoeffs(symmetry, v, dx, dy, dz, change);
    QanBlock& block = moved.block(QAN_SHAPE, symmetry);
    // An empty change, or one whose size differs from the block, is ignored.
    if (change.rows() != block.rows() || change.rows() == 0)
        return;
    block += change;
    setCoeffs(moved);
}

void QanCompSamC::dragVertex(const std::string& partName, int v, float dx, float dy, float dz)
{
    moveByDrag(partName, QAN_SYMMETRIC, v, dx, dy, dz);
}

void QanCompSamC::dragVertexAsym(const std::string& partName, int v, float dx, float dy, float dz)
{
    moveByDrag(partName, QAN_ASYMMETRIC, v, dx, dy, dz);
}

float QanCompSamC::coeffControlValue(int i) const
{
    if (i < 0 || size_t(i) >= coeffControls_.size())
        return 0.0f;
    return coeffControlDot(coeffControls_[size_t(i)], coeffs_);
}

void QanCompSamC::setCoeffControlValue(int i, float value)
{
    if (i < 0 || size_t(i) >= coeffControls_.size())
        return;
    const QanCoeffControl& control = coeffControls_[size_t(i)];
    // Scaled by the inverse squared norm so that the reading lands exactly on value: current 0.4,
    // target 1, |direction|^2 = 4 gives step 0.15, and the dot rises by 0.15 x 4 = 0.6.
    const float step = (value - coeffControlValue(i)) * control.inverseSquaredNorm;
    // A control without a direction (an all-zero one read from a file) cannot move the face; its
    // infinite inverse norm would turn every coefficient into NaN.
    if (!std::isfinite(step))
        return;
    for (int b = 0; b < 4; ++b)
        qanAddScaled(coeffs_.block(b), step, control.direction.block(b));
    applyBoth();
}

void QanCompSamC::resetCoeffControls()
{
    // Controls are zeroed in order; where directions overlap, a later step can move an earlier
    // control off zero, and each step applies both channels.
    for (int i = 0; i < coeffControlCount(); ++i)
        setCoeffControlValue(i, 0.0f);
}
