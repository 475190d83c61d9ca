/*
 * Turns attribute values into moves of the face coefficients, using the per-group statistics that
 * the reader fills in. Age and gender are linear readings: a 1 x n direction dotted with a
 * channel's symmetric block, plus an offset. Setting them adds multiples of those directions to
 * the block. Caricature is the whitened distance from the group mean once the age/gender plane is
 * removed, and setting it rescales that residual. Random faces fill normals, colour them with a
 * joint matrix, add the means, then steer gender. Every public method leaves its output alone, or
 * returns 0, until loaded_ is set.
 */
#include "plastiq/face/Controls.h"

#include "plastiq/util/InternalError.h"
#include "plastiq/util/QutRandom.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ids = internal_error_ids;

namespace {

// Reports a bad group through internalCheck and returns its verdict; valid groups run from 0 to
// kQanGroupCount - 1.
bool validGroup(int group, const InternalErrorId& id)
{
    return internalCheck(group >= 0 && group < kQanGroupCount, id);
}

bool validIndex(int index, const InternalErrorId& id)
{
    // Controls, channels and kinds each have two values, so one check covers all of them.
    return internalCheck(index >= 0 && index <= 1, id);
}

// d is 1 x n, the block n x 1: d x block, the sum held in float.
float directionDot(const QanBlock& direction, const QanBlock& block)
{
    return qanDot(direction, block);
}

// x -= (e . x) e^T for a unit direction e.
void removeComponent(QanBlock& x, const QanBlock& e)
{
    // e must have unit length (or be zero, as deriveAgeGenderBases may leave it); otherwise the
    // removed part is scaled by |e|^2.
    qanAddScaled(x, -qanDot(e, x), e);
}

QanBlock asColumn(const QanBlock& direction)
{
    // Directions are stored 1 x n, while coefficient blocks are n x 1; the transpose lets
    // qanAddScaled add them.
    return direction.transpose();
}

} // namespace

QanFloat2x2 qanInvert2x2(const QanFloat2x2& m)
{
    // A zero determinant makes s infinite, so every entry becomes inf or NaN; setAgeGender checks
    // its result for that. Example: {2, 1, 1, 1} has determinant 1 and inverts to {1, -1, -1, 2}.
    const float s = 1.0f / (m[0] * m[3] - m[1] * m[2]);
    return {s * m[3], s * -m[1], s * -m[2], s * m[0]};
}

QanFloat2 qanMul2x2(const QanFloat2x2& m, const QanFloat2& v)
{
    return {m[0] * v[0] + m[1] * v[1], m[2] * v[0] + m[3] * v[1]};
}

const QanBlock& QanControlsC::mean(int group, int channel) const
{
    // Any channel other than QAN_SHAPE reads the texture statistics.
    return channel == QAN_SHAPE ? groups_[group].meanShape : groups_[group].meanTexture;
}

const QanBlock& QanControlsC::whitening(int group, int channel) const
{
    return channel == QAN_SHAPE ? groups_[group].whitenShape : groups_[group].whitenTexture;
}

float QanControlsC::linearValue(int group, int control, int channel, const QanCoeffSet& coeffs) const
{
    if (!validGroup(group, ids::controlsLinearValueGroup) || !validIndex(control, ids::controlsLinearValueControl) ||
        !validIndex(channel, ids::controlsLinearValueChannel) || !loaded_)
        return 0.0f;
    // The direction belongs to the channel, so its width matches that channel's symmetric block.
    const LinearControl& c = linear_[group][control][channel];
    return directionDot(c.direction, coeffs.block(channel, QAN_SYMMETRIC)) + c.offset;
}

void QanControlsC::setAgeGender(int group, int channel, const QanFloat2& ageGender, QanCoeffSet& coeffs) const
{
    const bool valid = group >= 0 && group < kQanGroupCount && channel >= 0 && channel <= 1;
    if (!internalCheck(valid, ids::controlsSetAgeGenderArgs) || !loaded_)
        return;
    // Example: age 80 becomes 65, and gender -6 becomes -4.
    const QanFloat2 wanted = {std::clamp(ageGender[0], 15.0f, 65.0f), std::clamp(ageGender[1], -4.0f, 4.0f)};
    const QanFloat2 delta = {wanted[0] - linearValue(group, QAN_AGE, channel, coeffs),
                             wanted[1] - linearValue(group, QAN_GENDER, channel, coeffs)};
    // Adding x0 a + x1 b changes the two readings by G x, where G is the Gram matrix of the raw
    // directions a and b. So x = G^-1 delta reaches both targets at once, even when a and b are
    // not orthogonal.
    const QanFloat2 x = qanMul2x2(bases_[group][channel].inverseGram, delta);
    // Degenerate age and gender directions (reported when the file was read) give no solution.
    if (!std::isfinite(x[0]) || !std::isfinite(x[1]))
        return;
    QanBlock& block = coeffs.block(channel, QAN_SYMMETRIC);
    qanAddScaled(block, x[0], asColumn(linear_[group][QAN_AGE][channel].direction));
    qanAddScaled(block, x[1], asColumn(linear_[group][QAN_GENDER][channel].direction));
}

float QanControlsC::caricature(int group, int channel, int kind, const QanCoeffSet& coeffs) const
{
    if (!validGroup(group, ids::controlsCaricatureGroup) || !validIndex(channel, ids::controlsCaricatureChannel))
        return 0.0f;
    // A kind above 1 is reported here and, like any other unknown kind, again below.
    internalCheck(kind <= QAN_ASYMMETRY, ids::controlsCaricatureKind);
    if (!loaded_)
        return 0.0f;
    if (kind == QAN_ASYMMETRY) {
        // An empty block (a model without asymmetric texture) has no asymmetry, not 0 / 0.
        const QanBlock& asym = coeffs.block(channel, QAN_ASYMMETRIC);
        // This is the root mean square of the block. Example: 4 rows whose squares sum to 16 give
        // sqrt(16) / 2 = 2.
        return asym.rows() == 0 ? 0.0f : std::sqrt(qanSumOfSquares(asym)) / std::sqrt(float(asym.rows()));
    }
    if (kind != QAN_CARICATURE) {
        internalError(ids::controlsCaricatureOtherKind);
        return 0.0f;
    }
    // Distance from the group mean in whitened units, without the age and gender components.
    QanBlock q = coeffs.block(channel, QAN_SYMMETRIC) - mean(group, channel);
    removeComponent(q, asColumn(bases_[group][channel].e1));
    removeComponent(q, asColumn(bases_[group][channel].e2));
    // Whitening runs after the removal, so the age/gender plane is measured in whitened units too.
    const QanBlock r = whitening(group, channel).mul(q);
    // The root mean square divides by rows - 2, for the two removed axes. Example: 6 rows with
    // squares summing to 16 give 4 / 2 = 2. Three rows or fewer read as 0.
    if (r.rows() <= 2)
        return 0.0f;
    return std::sqrt(qanSumOfSquares(r)) / std::sqrt(float(r.rows() - 2));
}

void QanControlsC::setCaricature(int group, int channel, int kind, float value, QanCoeffSet& coeffs) const
{
    if (!validGroup(group, ids::controlsSetCaricatureGroup) ||
        !validIndex(channel, ids::controlsSetCaricatureChannel) || !validIndex(kind, ids::controlsSetCaricatureKind) ||
        !loaded_)
        return;
    // A value of 0 or below still leaves a level of 0.01 rather than collapsing the face onto the
    // mean or the symmetric shape.
    const float v = std::max(value, 0.01f);
    if (kind == QAN_ASYMMETRY) {
        const float f = caricature(group, channel, kind, coeffs);
        if (f > 0.0f) {
            QanBlock& asym = coeffs.block(channel, QAN_ASYMMETRIC);
            // The measure scales linearly with the block, so multiplying by v / f makes it read
            // exactly v. A level of 0 has no direction to scale, so the block is left alone.
            asym = asym.mulScalar(v / f);
        }
        return;
    }
    const QanBlock e1 = asColumn(bases_[group][channel].e1);
    const QanBlock e2 = asColumn(bases_[group][channel].e2);
    QanBlock& sym = coeffs.block(channel, QAN_SYMMETRIC);
    QanBlock s = sym - mean(group, channel);
    // p is the part in the age/gender plane. It is kept as it is, so rescaling the rest leaves age
    // and gender unchanged.
    QanBlock p = e1.mulScalar(qanDot(e1, s)) + e2.mulScalar(qanDot(e2, s));
    s -= p;
    // g is measured on the unchanged coefficients. Its residual equals s, so scaling s by v / g
    // makes caricature read v afterwards. When g is 0, sym stays as it was.
    const float g = caricature(group, channel, QAN_CARICATURE, coeffs);
    if (g > 0.0f)
        sym = s.mulScalar(v / g) + p + mean(group, channel);
}

float QanControlsC::raceMorphValue(int source, int target, const QanCoeffSet& coeffs) const
{
    if (!validGroup(source, ids::controlsRaceValueSource) || !validGroup(target, ids::controlsRaceValueTarget) ||
        !internalCheck(source != target, ids::controlsRaceValueSame) || !loaded_)
        return 0.0f;
    // Indexed [source][target]; the diagonal is never filled or read.
    const RaceMorph& m = race_[source][target];
    return directionDot(m.shape, coeffs.block(QAN_SHAPE, QAN_SYMMETRIC)) +
           directionDot(m.texture, coeffs.block(QAN_TEXTURE, QAN_SYMMETRIC)) + m.offset;
}

void QanControlsC::setRaceMorph(int source, int target, float value, QanCoeffSet& coeffs) const
{
    if (!validGroup(source, ids::controlsSetRaceSource) || !validGroup(target, ids::controlsSetRaceTarget) ||
        !internalCheck(source != target, ids::controlsSetRaceSame) || !loaded_)
        return;
    const RaceMorph& m = race_[source][target];
    // Moving along the joint shape and texture direction by step changes the value by step times
    // its squared norm. Example: current 1, wanted 3, squared norm 4 gives inverseSquaredNorm
    // 0.25, so step 0.5 changes the value by 2.
    const float step = (value - raceMorphValue(source, target, coeffs)) * m.inverseSquaredNorm;
    // A race morph without direction cannot move the face; its infinite inverse norm would
    // turn the coefficients into NaN.
    if (!std::isfinite(step))
        return;
    qanAddScaled(coeffs.block(QAN_SHAPE, QAN_SYMMETRIC), step, asColumn(m.shape));
    qanAddScaled(coeffs.block(QAN_TEXTURE, QAN_SYMMETRIC), step, asColumn(m.texture));
}

void QanControlsC::addNoise(float amount, const QanCoeffSet& in, QanCoeffSet& out) const
{
    if (!loaded_)
        return;
    // Every one of the four blocks gets independent noise, scaled by 1.5 times amount.
    for (int i = 0; i < 4; ++i) {
        QanBlock noisy = in.block(i);
        for (uint32_t r = 0; r < noisy.rows(); ++r)
            for (uint32_t c = 0; c < noisy.cols(); ++c)
                noisy(r, c) += amount * 1.5f * float(qutRandNormal());
        out.block(i) = noisy;
    }
}

void QanControlsC::blendBlock(int channel, int symmetry, float w, const QanCoeffSet& a, const QanCoeffSet& b,
                              QanCoeffSet& out) const
{
    if (!loaded_)
        return;
    // Levels are always measured with group 0 statistics, and symmetry is passed as the kind.
    const float levelA = caricature(0, channel, symmetry, a);
    const float levelB = caricature(0, channel, symmetry, b);
    // Outside [0, 1] the target is the level of the nearer end. Example: w = 0.25 with levels A 2
    // and B 1 gives 0.75 * 1 + 0.25 * 2 = 1.25.
    const float target = w < 0.0f ? levelB : w > 1.0f ? levelA : (1.0f - w) * levelB + w * levelA;
    out.block(channel, symmetry) =
        a.block(channel, symmetry).mulScalar(w) + b.block(channel, symmetry).mulScalar(1.0f - w);
    // Rescales the blended block so that its level is the interpolated target rather than whatever
    // the linear mix produced.
    setCaricature(0, channel, symmetry, target, out);
}

void QanControlsC::fillNormals(QanCoeffSet& out) const
{
    for (int i = 0; i < 4; ++i) {
        // sizes_ gives each block's row count; every entry gets one qutRandNormal draw.
        QanBlock block(sizes_[i], 1);
        for (uint32_t r = 0; r < block.rows(); ++r)
            block(r, 0) = float(qutRandNormal());
        out.block(i) = block;
    }
}

void QanControlsC::colourNormals(const QanBlock& joint, const QanBlock& meanShape, const QanBlock& meanTexture,
                                 QanCoeffSet& out) const
{
    // The shape and texture symmetric blocks are stacked, shape first, and multiplied by the (gs +
    // ts) square joint matrix.
    const QanBlock z =
        joint.mul(qutConcatVertical(out.block(QAN_SHAPE, QAN_SYMMETRIC), out.block(QAN_TEXTURE, QAN_SYMMETRIC)));
    // If the sizes do not match, out keeps the raw normals.
    if (z.rows() != sizes_[0] + sizes_[2])
        return;
    out.block(QAN_SHAPE, QAN_SYMMETRIC) = z.subMatrix(0, 0, sizes_[0], 1) + meanShape;
    out.block(QAN_TEXTURE, QAN_SYMMETRIC) = z.subMatrix(sizes_[0], 0, sizes_[2], 1) + meanTexture;
}

// The gender that a random face aims at: pushed away from 0 so that random faces are seldom
// androgynous, with the sign the sex type asks for.
float QanControlsC::genderTarget(int group, int sexType, const QanCoeffSet& coeffs) const
{
    const float h = linearValue(group, QAN_GENDER, QAN_SHAPE, coeffs);
    const float l = linearValue(group, QAN_GENDER, QAN_TEXTURE, coeffs);
    // Example: shape and texture readings of 1 each give o = 1.1.
    float o = 0.4f * (h + l) + 0.3f;
    // The sign is flipped when it contradicts the requested sex (male wants negative, female
    // positive); sexType 2 keeps whatever sign arose.
    if ((sexType == 0 && o > 0.0f) || (sexType == 1 && o < 0.0f))
        o = -o;
    const float t = std::fabs(o);
    // Below 0.5 in magnitude, o becomes o(1 + 2|o|), so 0.25 becomes 0.375. From 0.5 to 1 it moves
    // toward ±1, so 0.75 becomes 0.875. Both branches give 1 at 0.5, and values of 1 or more are
    // left unchanged.
    if (t < 0.5f)
        o = o + 2.0f * o * t;
    else if (t < 1.0f)
        o = o > 0.0f ? o + 2.0f * (1.0f - o) * (1.0f - o) : o - 2.0f * (o + 1.0f) * (o + 1.0f);
    return o;
}

void QanControlsC::randomFace(int group, int sexType, QanCoeffSet& out) const
{
    const bool valid = group >= 0 && group < kQanGroupCount && sexType >= 0 && sexType <= 2;
    if (!internalCheck(valid, ids::controlsRandomFaceArgs) || !loaded_)
        return;
    if (group == 0 && hasGenderDistributions()) {
        // sexType 2 picks one of the two distributions with std::rand; group 0 with gender
        // distributions never uses the group statistics.
        const int type = sexType == 2 ? (std::rand() < 0x4000 ? 1 : 0) : sexType;
        randomGendered(type, out);
        return;
    }
    fillNormals(out);
    colourNormals(groups_[group].joint, groups_[group].meanShape, groups_[group].meanTexture, out);

    const float h = linearValue(group, QAN_GENDER, QAN_SHAPE, out);
    const float l = linearValue(group, QAN_GENDER, QAN_TEXTURE, out);
    // Shape is set to o + m and texture to o - m. Their mean becomes o, and their difference h - l
    // is preserved.
    const float m = (h - l) / 2.0f;
    const float o = genderTarget(group, sexType, out);
    // Age is set to its own current reading, so only gender moves (apart from the age clamp to
    // [15, 65]).
    setAgeGender(group, QAN_SHAPE, {linearValue(group, QAN_AGE, QAN_SHAPE, out), o + m}, out);
    setAgeGender(group, QAN_TEXTURE, {linearValue(group, QAN_AGE, QAN_TEXTURE, out), o - m}, out);
}

void QanControlsC::randomGendered(int distribution, QanCoeffSet& out) const
{
    if (!validIndex(distribution, ids::controlsRandomGenderedArgs) || !loaded_ || !hasGenderDistributions())
        return;
    // hasGenderDistributions only checks genders_[0]; the read fills both or fails.
    const GenderDistribution& d = genders_[distribution];
    fillNormals(out);
    colourNormals(d.joint, d.meanShape, d.meanTexture, out);
}
