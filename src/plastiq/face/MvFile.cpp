/*
 * Saves and loads saved faces in binary files opened with the signature QXMV0001. Saving first
 * checks the whole face, then writes to a temporary file that is moved over the target: the
 * header, the four coefficient blocks, each control's four direction blocks and offset, and the
 * optional JPEG. Loading reads the same order into a fresh face. Every declared count passes
 * through a QanReadBudget before its data is read, and the caller's face is replaced only when
 * every part has arrived. Values are stored as int16 thousandths, so they keep three decimals.
 */
#include "plastiq/face/MvFile.h"

#include "plastiq/util/InternalError.h"
#include "common/LastError.h"
#include "common/QanReadBudget.h"
#include "common/QutBinaryFile.h"

#include <windows.h>

#include <cmath>
#include <cstdio>

namespace {

constexpr char kSignature[] = "QXMV0001";
constexpr int32_t kLegacyTextureBasisId = 2001060902;
constexpr int32_t kTextureBasisId = 81;
// The legacy conversion takes 40 + 8 texture coefficients in and gives 50 symmetric ones out.
constexpr uint32_t kLegacySymmetricCount = 40;
constexpr uint32_t kLegacyAsymmetricCount = 8;
constexpr uint32_t kConvertedSymmetricCount = 50;

bool blockFits(const QanBlock& block)
{
    // Every cell is checked, not only column 0, which writeBlock stores. The first value out of
    // range fails: 40.0 rounds to 40000 and is refused.
    for (uint32_t r = 0; r < block.rows(); ++r)
        for (uint32_t c = 0; c < block.cols(); ++c)
            if (!qanRoundToInt16(block(r, c))) {
                char reason[96];
                std::snprintf(reason, sizeof reason, "Coefficient %.4f is outside the storable range -32.768 to 32.767",
                              double(block(r, c)));
                lastErrorSet(LE_ERROR, reason);
                return false;
            }
    return true;
}

// Everything is checked before the first byte is written, so a refused face leaves no file.
bool faceIsStorable(const std::string& path, const QanSavedFace& face)
{
    // The file stores block sizes once, in the header, and readControls sizes each direction block
    // from the face's blocks. A control with different row counts could therefore not be read
    // back.
    for (const QanCoeffControl& control : face.controls)
        for (int b = 0; b < 4; ++b)
            if (control.direction.block(b).rows() != face.coeffs.block(b).rows()) {
                internalError(internal_error_ids::mvFileControlBlockSize);
                lastErrorSet(LE_FILE_WRITE, path);
                return false;
            }
    for (int b = 0; b < 4; ++b)
        if (!blockFits(face.coeffs.block(b)))
            return false;
    for (const QanCoeffControl& control : face.controls)
        for (int b = 0; b < 4; ++b)
            if (!blockFits(control.direction.block(b)))
                return false;
    return true;
}

bool writeBlock(QutBinaryFileC& file, const QanBlock& block)
{
    // An empty block writes nothing, matching readBlock, which reads nothing for a zero count.
    if (block.rows() == 0)
        return true;
    std::vector<int16_t> values;
    values.reserve(block.rows());
    for (uint32_t r = 0; r < block.rows(); ++r)
        values.push_back(*qanRoundToInt16(block(r, 0)));
    return file.write(values.data(), 2, values.size());
}

bool writeBody(QutBinaryFileC& file, const QanSavedFace& face)
{
    // The header's JPEG flag is 1 exactly when there are JPEG bytes, so an empty JPEG is not
    // stored at all.
    const bool hasJpeg = !face.detailJpeg.empty();
    if (!qanWriteMvHeader(file, face, int32_t(face.controls.size()), hasJpeg))
        return false;
    for (const QanCoeffControl& control : face.controls) {
        for (int b = 0; b < 4; ++b)
            if (!writeBlock(file, control.direction.block(b)))
                return false;
        // The offset's 4 bytes follow the control's blocks, in the order readControls expects.
        if (!file.write(&control.offset, 4, 1))
            return false;
    }
    if (!hasJpeg)
        return true;
    const int32_t count = int32_t(face.detailJpeg.size());
    // The JPEG is stored as a 32-bit byte count followed by the bytes.
    return file.write(&count, 4, 1) && file.write(face.detailJpeg.data(), 1, face.detailJpeg.size());
}

// Errors of the temporary file name the file the user asked for.
void reportForTarget(const std::string& path)
{
    std::string detail;
    // The code of the failing step is kept, but its detail is replaced by the target path. When no
    // code is set, for example after a failed MoveFileExA, which sets none here, it reports not
    // writeable.
    const LastErrorCode code = lastErrorGet(detail);
    lastErrorClear();
    lastErrorSet(code == LE_NONE ? LE_FILE_NOT_WRITEABLE : code, path);
}

bool readBlock(QutBinaryFileC& file, uint32_t rows, QanBlock& block)
{
    // Blocks read from the file are single columns, and a zero count gives an empty block without
    // reading.
    block = QanBlock(rows, rows == 0 ? 0 : 1);
    if (rows == 0)
        return true;
    std::vector<int16_t> values(rows);
    if (!file.read(values.data(), 2, rows))
        return false;
    for (uint32_t r = 0; r < rows; ++r)
        block(r, 0) = float(values[r]) * 0.001f;
    return true;
}

bool readControls(QutBinaryFileC& file, int32_t count, QanSavedFace& face)
{
    // qanReadMvHeader has already rejected a negative count, so the cast cannot wrap.
    face.controls.assign(size_t(count), QanCoeffControl());
    for (QanCoeffControl& control : face.controls) {
        float sumOfSquares = 0.0f;
        for (int b = 0; b < 4; ++b) {
            if (!readBlock(file, face.coeffs.block(b).rows(), control.direction.block(b)))
                return false;
            sumOfSquares += qanSumOfSquares(control.direction.block(b));
        }
        if (!file.read(&control.offset, 4, 1))
            return false;
        // An all-zero direction gives a sum of 0, and so an infinite reciprocal.
        control.inverseSquaredNorm = 1.0f / sumOfSquares;
    }
    return true;
}

bool readDetailJpeg(QutBinaryFileC& file, QanReadBudget& budget, QanSavedFace& face)
{
    int32_t count = 0;
    if (!file.read(&count, 4, 1))
        return false;
    // A negative count, or one the budget refuses, is reported as a corrupt file before it sizes
    // any memory.
    if (count < 0 || !budget.take({4, 1}) || !budget.take({uint64_t(count)})) {
        lastErrorSet(LE_FILE_CORRUPT, file.path());
        return false;
    }
    face.detailJpeg.resize(size_t(count));
    return file.read(face.detailJpeg.data(), 1, face.detailJpeg.size());
}

bool openForReading(QutBinaryFileC& file, QanReadBudget& budget, const std::string& path)
{
    return file.openRead(path) && budget.start(path, 8);
}

} // namespace

std::optional<int16_t> qanRoundToInt16(float c)
{
    // Halves round upward in thousandths: 0.0625 gives 62.5 + 0.5 = 63, and -0.0625 gives -62.5 +
    // 0.5 = -62.
    const double r = std::floor(double(c) * 1000.0 + 0.5);
    // The range test is negated so that a NaN, which fails both comparisons, is also rejected.
    if (!(r >= -32768.0 && r <= 32767.0))
        return std::nullopt;
    return int16_t(r);
}

bool qanWriteMvHeader(QutBinaryFileC& file, const QanSavedFace& face, int32_t controlCount, bool hasJpeg)
{
    // Eight int32 fields: the two basis ids, the four block row counts, the control count and the
    // JPEG flag.
    const int32_t header[8] = {face.geometryBasisId,
                               face.textureBasisId,
                               int32_t(face.coeffs.block(0).rows()),
                               int32_t(face.coeffs.block(1).rows()),
                               int32_t(face.coeffs.block(2).rows()),
                               int32_t(face.coeffs.block(3).rows()),
                               controlCount,
                               hasJpeg ? 1 : 0};
    for (int32_t value : header)
        if (!file.write(&value, 4, 1))
            return false;
    for (int b = 0; b < 4; ++b)
        if (!writeBlock(file, face.coeffs.block(b)))
            return false;
    return true;
}

bool qanSaveMvFile(const std::string& path, const QanSavedFace& face)
{
    if (!faceIsStorable(path, face))
        return false;
    // The temporary file sits in the target's directory under the target's name plus ".tmp".
    const std::string temporary = path + ".tmp";
    QutBinaryFileC file(kSignature);
    bool written = file.openWrite(temporary) && writeBody(file, face);
    // The file is closed whether or not writing succeeded, so the temporary can then be moved or
    // deleted.
    file.close();
    // The target is replaced only after a complete write. MOVEFILE_WRITE_THROUGH makes the call
    // return only once the move has been flushed to disk.
    written =
        written && MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!written) {
        // Any failure removes the partial temporary file and leaves an existing target as it was.
        DeleteFileA(temporary.c_str());
        reportForTarget(path);
    }
    return written;
}

bool qanReadMvHeader(QutBinaryFileC& file, QanReadBudget& budget, int32_t& geometryBasisId, int32_t& textureBasisId,
                     int32_t& controlCount, int32_t& jpegFlag, QanCoeffSet& coeffs)
{
    int32_t header[8] = {};
    for (int32_t& value : header)
        if (!file.read(&value, 4, 1))
            return false;
    uint64_t values = 0;
    // The 8 header ints are charged first. values then sums the four row counts, each of which
    // must be non-negative: sizes 80, 80, 40 and 8 give 208.
    bool valid = budget.take({4, 8});
    for (int b = 0; b < 4; ++b) {
        valid = valid && header[2 + b] >= 0;
        values += uint64_t(uint32_t(header[2 + b]));
    }
    // Each control holds four blocks of the face's sizes and its offset.
    valid = valid && header[6] >= 0 && budget.take({2, values}) && budget.take({uint64_t(header[6]), 2 * values + 4});
    if (!valid) {
        lastErrorSet(LE_FILE_CORRUPT, file.path());
        return false;
    }
    // Nothing is written to the out-parameters until the header has passed every check.
    geometryBasisId = header[0];
    textureBasisId = header[1];
    controlCount = header[6];
    jpegFlag = header[7];
    for (int b = 0; b < 4; ++b)
        if (!readBlock(file, uint32_t(header[2 + b]), coeffs.block(b)))
            return false;
    return true;
}

bool qanLoadMvFile(const std::string& path, QanSavedFace& face)
{
    QutBinaryFileC file(kSignature);
    QanReadBudget budget;
    // Reading goes into fresh, and face takes it only after the JPEG step, so a failure at any
    // step leaves face untouched.
    QanSavedFace fresh;
    int32_t controlCount = 0;
    int32_t jpegFlag = 0;
    if (!openForReading(file, budget, path) ||
        !qanReadMvHeader(file, budget, fresh.geometryBasisId, fresh.textureBasisId, controlCount, jpegFlag,
                         fresh.coeffs) ||
        !readControls(file, controlCount, fresh) || (jpegFlag == 1 && !readDetailJpeg(file, budget, fresh)))
        return false;
    face = std::move(fresh);
    return true;
}

bool qanReadMvCoeffs(const std::string& path, int32_t& geometryBasisId, int32_t& textureBasisId, QanCoeffSet& coeffs)
{
    QutBinaryFileC file(kSignature);
    QanReadBudget budget;
    int32_t controlCount = 0;
    int32_t jpegFlag = 0;
    // Reading stops after the blocks, but the budget has still checked the declared control sizes.
    return openForReading(file, budget, path) &&
           qanReadMvHeader(file, budget, geometryBasisId, textureBasisId, controlCount, jpegFlag, coeffs);
}

// Our newer texture basis keeps the 40 symmetric components of the older one as its first 40 and
// adds 10 more, so the conversion table is the identity on those 40 with 10 zero rows below.
bool qanConvertLegacyTexCoeffs(int32_t modelGeometryBasisId, int32_t modelTextureBasisId, QanSavedFace& face)
{
    // The symmetric texture block is edited in place through this reference.
    QanBlock& symmetric = face.coeffs.block(QAN_TEXTURE, QAN_SYMMETRIC);
    const bool legacy = face.geometryBasisId == modelGeometryBasisId && face.textureBasisId == kLegacyTextureBasisId &&
                        modelTextureBasisId == kTextureBasisId && symmetric.rows() == kLegacySymmetricCount &&
                        symmetric.cols() == 1 &&
                        face.coeffs.block(QAN_TEXTURE, QAN_ASYMMETRIC).rows() == kLegacyAsymmetricCount;
    if (!legacy)
        return false;
    // The 40 old values fill rows 0 to 39 of a 50-row zero column, and rows 40 to 49 stay 0.
    QanBlock converted = qanZeroColumn(kConvertedSymmetricCount);
    for (uint32_t j = 0; j < kLegacySymmetricCount; ++j)
        converted(j, 0) = symmetric(j, 0);
    symmetric = converted;
    // The asymmetric block is emptied. The controls, whose directions have the old block sizes,
    // are dropped together with the detail JPEG.
    face.coeffs.block(QAN_TEXTURE, QAN_ASYMMETRIC) = QanBlock();
    face.textureBasisId = kTextureBasisId;
    face.controls.clear();
    face.detailJpeg.clear();
    return true;
}
