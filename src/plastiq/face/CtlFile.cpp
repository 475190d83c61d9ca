/*
 * Reads a control file. It opens with the "QXCTL001" signature and falls back to "QXCTL002", which
 * marks UTF-16 names. It then reads a six-int header (two basis ids and four block sizes), four
 * named-control lists, and the statistics through QanControlsC::read. A QanReadBudget, begun after
 * the header, is charged before each allocation, so counts and sizes the file cannot hold fail
 * with LE_FILE_CORRUPT. Statistics go into a fresh QanControlsC that replaces the caller's only on
 * full success; ids, sizes and lists are written as reading proceeds.
 */
#include "plastiq/face/CtlFile.h"

#include "plastiq/util/InternalError.h"
#include "common/LastError.h"
#include "common/QanReadBudget.h"
#include "common/QutBinaryFile.h"

#include <cmath>

namespace ids = internal_error_ids;

namespace {

// The 8-byte signature plus six 4-byte header ints: 32 bytes.
constexpr uint64_t kHeaderEnd = 8 + 6 * 4;

bool readName(QutBinaryFileC& file, QanReadBudget& budget, bool wide, QanNamedControl& control)
{
    int32_t length = 0;
    if (!file.read(&length, 4, 1))
        return false;
    // Negative lengths are rejected before the unsigned cast. The budget is charged length units
    // of 2 bytes for wide names or 1 byte otherwise.
    if (length < 0 || !budget.take({uint64_t(length), wide ? 2u : 1u})) {
        lastErrorSet(LE_FILE_CORRUPT, file.path());
        return false;
    }
    control.wideNameFlag = wide;
    if (wide) {
        std::u16string units(size_t(length), u'\0');
        if (!file.read(units.data(), 2, units.size()))
            return false;
        // Each UTF-16 code unit is copied into one wchar_t as it stands; surrogate pairs are not
        // combined.
        control.wideName.assign(units.begin(), units.end());
    } else {
        control.name.assign(size_t(length), '\0');
        if (!file.read(control.name.data(), 1, control.name.size()))
            return false;
    }
    return true;
}

bool readNamedList(QutBinaryFileC& file, QanReadBudget& budget, uint32_t blockSize, bool wide,
                   std::vector<QanNamedControl>& list)
{
    int32_t count = 0;
    list.clear();
    if (!file.read(&count, 4, 1))
        return false;
    // Each record holds at least its direction and its name length.
    if (count < 0 || !budget.take({uint64_t(count), 4 * uint64_t(blockSize) + 4})) {
        lastErrorSet(LE_FILE_CORRUPT, file.path());
        return false;
    }
    // The resize happens only after the budget has accepted the count, so a huge count cannot
    // allocate.
    list.resize(size_t(count));
    for (QanNamedControl& control : list) {
        control.direction = QanBlock(1, blockSize);
        if (!file.read(control.direction.data(), 4, blockSize) || !readName(file, budget, wide, control))
            return false;
    }
    return true;
}

bool openCtl(QutBinaryFileC& file, const std::string& path, bool& wide)
{
    wide = false;
    // The first attempt uses the signature given to the constructor; only if it fails is
    // "QXCTL002" tried, which marks the file as wide.
    if (!file.openRead(path)) {
        file.setSignature("QXCTL002");
        if (!file.openRead(path))
            return false;
        wide = true;
    }
    // A failed first attempt must not stand as the cause of a later error.
    lastErrorClear();
    return true;
}

} // namespace

bool qanIsCtlFile(const std::string& path)
{
    // Only the "QXCTL001" signature is checked, so wide files are not recognised here.
    return QutBinaryFileC("QXCTL001").isFileOfType(path);
}

bool qanReadCtlNamedControls(QutBinaryFileC& file, QanReadBudget& budget, const int32_t sizes[4],
                             QanNamedControlLists& lists, bool wide)
{
    // List i has directions of width sizes[i], read in header order.
    for (int i = 0; i < 4; ++i)
        if (!readNamedList(file, budget, uint32_t(sizes[i]), wide, lists[i]))
            return false;
    return true;
}

bool qanReadCtlFile(const std::string& path, int32_t& geometryBasisId, int32_t& textureBasisId, int32_t sizes[4],
                    QanNamedControlLists& lists, QanControlsC& controls)
{
    QutBinaryFileC file("QXCTL001");
    bool wide = false;
    if (!openCtl(file, path, wide))
        return false;
    int32_t header[6] = {};
    QanReadBudget budget;
    // The budget is begun only once the header has been read, at kHeaderEnd.
    if (!file.read(header, 4, 6) || !budget.start(path, kHeaderEnd))
        return false;
    geometryBasisId = header[0];
    textureBasisId = header[1];
    for (int i = 0; i < 4; ++i) {
        sizes[i] = header[2 + i];
        // Sizes are later cast to uint32_t, where a negative value would turn huge.
        if (sizes[i] < 0) {
            lastErrorSet(LE_FILE_CORRUPT, path);
            return false;
        }
    }
    // On any failure the caller's controls keep their previous content.
    QanControlsC fresh;
    if (!qanReadCtlNamedControls(file, budget, sizes, lists, wide) || !fresh.read(file, budget, sizes))
        return false;
    controls = std::move(fresh);
    return true;
}

bool QanControlsC::readBlock(QutBinaryFileC& file, QanBlock& block, uint32_t rows, uint32_t cols)
{
    block = QanBlock(rows, cols);
    // rows * cols is computed in size_t, so large blocks do not overflow 32 bits.
    return file.read(block.data(), 4, size_t(rows) * cols);
}

bool QanControlsC::readLinearControls(QutBinaryFileC& file)
{
    // File order is group, then control (age, gender), then channel. The width is sizes_[0] (gs)
    // for channel 0 and sizes_[2] (ts) for channel 1.
    for (auto& group : linear_)
        for (auto& control : group)
            for (int channel = 0; channel < 2; ++channel) {
                LinearControl& c = control[channel];
                if (!readBlock(file, c.direction, 1, sizes_[channel * 2]) || !file.read(&c.offset, 4, 1))
                    return false;
                c.inverseSquaredNorm = 1.0f / qanSumOfSquares(c.direction);
            }
    return true;
}

bool QanControlsC::readRaceMorphs(QutBinaryFileC& file)
{
    for (int source = 0; source < kQanGroupCount; ++source)
        for (int target = 0; target < kQanGroupCount; ++target) {
            // The file holds no diagonal entries: 20 morphs for 5 groups.
            if (source == target)
                continue;
            RaceMorph& m = race_[source][target];
            if (!readBlock(file, m.shape, 1, sizes_[0]) || !readBlock(file, m.texture, 1, sizes_[2]) ||
                !file.read(&m.offset, 4, 1))
                return false;
            // A morph with zero direction gets an infinite inverse; setRaceMorph rejects it
            // through its isfinite check.
            m.inverseSquaredNorm = 1.0f / (qanSumOfSquares(m.shape) + qanSumOfSquares(m.texture));
        }
    return true;
}

bool QanControlsC::readGroupStatistics(QutBinaryFileC& file)
{
    const uint32_t gs = sizes_[0];
    const uint32_t ts = sizes_[2];
    // Per group, in order: mean shape, mean texture, joint (gs + ts square), shape whitening,
    // texture whitening.
    for (GroupStats& g : groups_)
        if (!readBlock(file, g.meanShape, gs, 1) || !readBlock(file, g.meanTexture, ts, 1) ||
            !readBlock(file, g.joint, gs + ts, gs + ts) || !readBlock(file, g.whitenShape, gs, gs) ||
            !readBlock(file, g.whitenTexture, ts, ts))
            return false;
    return true;
}

// Orthonormal age/gender bases (Gram-Schmidt) and the inverse Gram matrices of the pairs, so
// that age and gender can be set together.
void QanControlsC::deriveAgeGenderBases()
{
    for (int group = 0; group < kQanGroupCount; ++group)
        for (int channel = 0; channel < 2; ++channel) {
            const QanBlock& a = linear_[group][QAN_AGE][channel].direction;
            const QanBlock& b = linear_[group][QAN_GENDER][channel].direction;
            AgeGenderBasis& basis = bases_[group][channel];
            // A direction too short to normalise adds no axis: a zero vector, not one of NaNs.
            const float lengthA = std::sqrt(qanSumOfSquares(a));
            basis.e1 = internalCheck(lengthA > 0.001f, ids::controlsAgeDirectionZero) ? a.mulScalar(1.0f / lengthA)
                                                                                      : a.mulScalar(0.0f);
            QanBlock r = b;
            qanAddScaled(r, -qanDot(b, basis.e1), basis.e1);
            const float lengthR = std::sqrt(qanSumOfSquares(r));
            basis.e2 = internalCheck(lengthR > 0.001f, ids::controlsGenderDirectionParallel)
                           ? r.mulScalar(1.0f / lengthR)
                           : r.mulScalar(0.0f);
            const float ab = qanDot(a, b);
            // The Gram matrix uses the raw directions, not e1 and e2, because setAgeGender adds
            // the raw directions. Parallel directions give determinant 0, hence non-finite
            // entries.
            basis.inverseGram = qanInvert2x2({qanSumOfSquares(a), ab, ab, qanSumOfSquares(b)});
        }
}

// The per-gender distributions are optional: a file that ends after the group statistics has
// none. A block that is begun must be complete.
bool QanControlsC::readGenderDistributions(QutBinaryFileC& file)
{
    // Nothing left means no distributions; genders_ stays empty and hasGenderDistributions reads
    // false.
    if (file.atEnd())
        return true;
    const uint32_t n = sizes_[0] + sizes_[2];
    for (GenderDistribution& d : genders_)
        if (!readBlock(file, d.meanShape, sizes_[0], 1) || !readBlock(file, d.meanTexture, sizes_[2], 1) ||
            !readBlock(file, d.joint, n, n))
            return false;
    return true;
}

bool QanControlsC::read(QutBinaryFileC& file, QanReadBudget& budget, const int32_t sizes[4])
{
    for (int i = 0; i < 4; ++i)
        sizes_[i] = uint32_t(sizes[i]);
    const uint64_t gs = sizes_[0];
    const uint64_t ts = sizes_[2];
    // Floats of the fixed part: linear controls, race morphs, group statistics.
    uint64_t floats = 0;
    // Per group: (gs + ts)^2 joint, gs^2 + ts^2 whitening, gs + ts means, times 5. Then 20 linear
    // directions (10 of gs + 1 and 10 of ts + 1) and 20 race morphs of gs + ts + 1. Example: gs 2,
    // ts 1 gives 85 + 50 + 80 = 215 floats. Overflow counts as corruption; the optional gender
    // distributions are not charged.
    const bool sized = !__builtin_mul_overflow(gs + ts, gs + ts, &floats) &&
                       !__builtin_add_overflow(floats, gs * gs + ts * ts + gs + ts, &floats) &&
                       !__builtin_mul_overflow(floats, uint64_t(kQanGroupCount), &floats) &&
                       !__builtin_add_overflow(floats, 10 * (gs + ts + 2) + 20 * (gs + ts + 1), &floats);
    if (!sized || !budget.take({4, floats})) {
        lastErrorSet(LE_FILE_CORRUPT, file.path());
        return false;
    }
    if (!readLinearControls(file) || !readRaceMorphs(file) || !readGroupStatistics(file))
        return false;
    // The bases need the linear controls, so this must follow readLinearControls.
    deriveAgeGenderBases();
    if (!readGenderDistributions(file))
        return false;
    // Set last, so a partly read object still reports not loaded.
    loaded_ = true;
    return true;
}
