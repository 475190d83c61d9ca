/*
 * Tests the MV face file, which stores coefficients as int16 thousandths, so round trips are
 * checked to within 0.0005. Basis ids, controls and detail JPEG bytes must come back unchanged. A
 * save refused for an out-of-range value or a control block size that doesn't match leaves an
 * existing target at its size, and leaves no file behind. Malformed files fail with a code whose
 * detail is the path, and the face passed in keeps its coefficients. The legacy texture conversion
 * applies only to one combination of arguments and block sizes, and it pads and clears the face
 * when it does.
 */
#include "plastiq/face/MvFile.h"

#include "support/InternalErrorRecorder.h"
#include "common/LastError.h"
#include "modelfiles/LeBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

namespace {

// Builds a one-column block in which row r gets the r-th value of the list.
QanBlock column(std::initializer_list<float> values)
{
    QanBlock block = qanZeroColumn(uint32_t(values.size()));
    uint32_t r = 0;
    for (float v : values)
        block(r++, 0) = v;
    return block;
}

// Block sizes are 3, 2, 4 and optionally 1. The values include 32.767 and -32.768, the outer
// limits of int16 thousandths, and ±0.0006 and 0.0004, which sit near the rounding boundary.
QanSavedFace sampleFace(bool withAsymmetricTexture = true)
{
    QanSavedFace face;
    face.geometryBasisId = 7;
    face.textureBasisId = 81;
    face.coeffs.block(0) = column({0.1234f, -1.5f, 32.767f});
    face.coeffs.block(1) = column({-32.768f, 0.0004f});
    face.coeffs.block(2) = column({2.0f, -0.0006f, 0.0006f, 3.25f});
    if (withAsymmetricTexture)
        face.coeffs.block(3) = column({0.5f});
    return face;
}

// The control copies the shape of each block, is zeroed, and then puts value in row 0 of every
// non-empty block. With value 0.5 over four blocks, the squared norm is 4 * 0.25 = 1.
QanCoeffControl controlLike(const QanSavedFace& face, float value, float offset)
{
    QanCoeffControl control;
    control.offset = offset;
    for (int b = 0; b < 4; ++b) {
        control.direction.block(b) = face.coeffs.block(b);
        control.direction.block(b).setZero();
        if (face.coeffs.block(b).rows() > 0)
            control.direction.block(b)(0, 0) = value;
    }
    return control;
}

// Returns 0 when the file can't be opened, so a missing file and an empty file give the same
// result.
uintmax_t fileSize(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    return in ? uintmax_t(in.tellg()) : 0;
}

bool fileExists(const std::string& path)
{
    return std::ifstream(path).good();
}

// Each value is stored as round(c * 1000). For example, -0.0006 becomes -0.6 and then -1, and
// -0.0004 becomes 0. A value of 32.768 gives 32768, which is above the int16 maximum, so nothing
// is stored; NaN also gives nothing.
TEST(MvFile, RoundingToThousandths)
{
    const struct {
        float c;
        std::optional<int16_t> stored;
    } cases[] = {{-0.0004f, 0},           {-0.0006f, -1},        {0.0006f, 1},
                 {32.767f, 32767},        {-32.768f, -32768},    {32.768f, std::nullopt},
                 {-32.77f, std::nullopt}, {40.0f, std::nullopt}, {NAN, std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(qanRoundToInt16(c.c), c.stored) << c.c;
}

TEST(MvFile, FaceRoundTripsWithinHalfAThousandth)
{
    lastErrorClear();
    QanSavedFace face = sampleFace();
    face.controls = {controlLike(face, 0.5f, 1.25f), controlLike(face, -2.0f, 0.0f)};
    face.detailJpeg = {0xFF, 0xD8, 0x00, 0x7F, 0xFF, 0xD9};
    ASSERT_TRUE(qanSaveMvFile("round.mv", face));

    QanSavedFace back;
    ASSERT_TRUE(qanLoadMvFile("round.mv", back));
    EXPECT_EQ(back.geometryBasisId, 7);
    EXPECT_EQ(back.textureBasisId, 81);
    for (int b = 0; b < 4; ++b) {
        ASSERT_EQ(back.coeffs.block(b).rows(), face.coeffs.block(b).rows());
        for (uint32_t r = 0; r < face.coeffs.block(b).rows(); ++r)
            EXPECT_NEAR(back.coeffs.block(b)(r, 0), face.coeffs.block(b)(r, 0), 0.0005f) << b << "," << r;
    }
    ASSERT_EQ(back.controls.size(), 2u);
    // The offset is compared exactly, because it is stored whole and not as thousandths.
    EXPECT_EQ(back.controls[0].offset, 1.25f);
    // Four blocks with one 0.5 each: |d|^2 = 1.
    EXPECT_NEAR(back.controls[0].inverseSquaredNorm, 1.0f, 1e-6f);
    EXPECT_NEAR(back.controls[1].direction.block(2)(0, 0), -2.0f, 1e-6f);
    EXPECT_EQ(back.detailJpeg, face.detailJpeg);

    int32_t g = 0, t = 0;
    QanCoeffSet coeffs;
    // qanReadMvCoeffs reads only the ids and coefficients, and they must match the full load's.
    ASSERT_TRUE(qanReadMvCoeffs("round.mv", g, t, coeffs));
    EXPECT_EQ(coeffs, back.coeffs);
}

TEST(MvFile, EmptyBlocksAndMissingDetailStoreNothing)
{
    lastErrorClear();
    QanSavedFace face = sampleFace(false);
    face.controls = {controlLike(face, 1.0f, 0.0f)};
    // The expected size is 8 + 32 + 18 + 18 + 4 = 80 bytes, at 2 bytes per stored value.
    ASSERT_TRUE(qanSaveMvFile("noasym.mv", face));
    // Signature, header, 3 + 2 + 4 values, one control of 9 values and its offset; no JPEG part.
    EXPECT_EQ(fileSize("noasym.mv"), 8u + 32u + 2u * 9u + 2u * 9u + 4u);
    QanSavedFace back;
    ASSERT_TRUE(qanLoadMvFile("noasym.mv", back));
    EXPECT_EQ(back.coeffs.block(3).rows(), 0u);
    // The control's block 3 must also come back empty, like the face's.
    EXPECT_EQ(back.controls[0].direction.block(3).rows(), 0u);
    EXPECT_TRUE(back.detailJpeg.empty());
}

TEST(MvFile, RefusedSavesLeaveTheTargetAsItWas)
{
    lastErrorClear();
    // The first save creates the file whose size the refused save must not change.
    ASSERT_TRUE(qanSaveMvFile("keep.mv", sampleFace()));
    const uintmax_t before = fileSize("keep.mv");

    QanSavedFace tooLarge = sampleFace();
    // 40.0 is above 32.767, so rounding fails and the save is refused. The message must show the
    // value as 40.0000.
    tooLarge.coeffs.block(2)(1, 0) = 40.0f;
    EXPECT_FALSE(qanSaveMvFile("keep.mv", tooLarge));
    std::string detail;
    EXPECT_EQ(lastErrorGet(detail), LE_ERROR);
    EXPECT_NE(detail.find("40.0000"), std::string::npos) << detail;
    EXPECT_EQ(fileSize("keep.mv"), before);
    EXPECT_FALSE(fileExists("keep.mv.tmp"));

    lastErrorClear();
    QanSavedFace mismatched = sampleFace();
    mismatched.controls = {controlLike(mismatched, 1.0f, 0.0f)};
    // The control's block 0 gets 1 row against the face's 3. The save records an internal error,
    // reports LE_FILE_WRITE for the path, and fresh.mv must not exist afterwards.
    mismatched.controls[0].direction.block(0) = column({1.0f});
    {
        InternalErrorRecorder recorder;
        EXPECT_FALSE(qanSaveMvFile("fresh.mv", mismatched));
        EXPECT_TRUE(recorder.saw(internal_error_ids::mvFileControlBlockSize));
    }
    EXPECT_EQ(lastErrorGet(detail), LE_FILE_WRITE);
    EXPECT_EQ(detail, "fresh.mv");
    EXPECT_FALSE(fileExists("fresh.mv"));

    lastErrorClear();
    // A folder that doesn't exist gives LE_FILE_NOT_WRITEABLE, again with the path as detail.
    EXPECT_FALSE(qanSaveMvFile("no-such-folder/x.mv", sampleFace()));
    EXPECT_EQ(lastErrorGet(detail), LE_FILE_NOT_WRITEABLE);
    EXPECT_EQ(detail, "no-such-folder/x.mv");
    lastErrorClear();
}

std::vector<unsigned char> bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Writes value as 4 little-endian bytes, so -2 becomes FE FF FF FF.
modelfiles::Bytes patched(modelfiles::Bytes bytes, size_t offset, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + size_t(i)] = uint8_t(uint32_t(value) >> (8 * i));
    return bytes;
}

TEST(MvFile, MalformedFilesFailAndLeaveTheFaceAlone)
{
    QanSavedFace face = sampleFace();
    face.controls = {controlLike(face, 1.0f, 0.0f)};
    face.detailJpeg = {1, 2, 3};
    ASSERT_TRUE(qanSaveMvFile("whole.mv", face));
    const modelfiles::Bytes whole = bytesOf("whole.mv");
    // The 3 JPEG bytes close the file and are preceded by their 4-byte count. The count therefore
    // starts 3 + 4 = 7 bytes before the end.
    const size_t jpegCount = whole.size() - 3 - 4;
    const struct {
        const char* name;
        modelfiles::Bytes bytes;
        LastErrorCode code;
    } cases[] = {
        {"cut.mv", modelfiles::Bytes(whole.begin(), whole.end() - 1), LE_FILE_CORRUPT},
        {"cutheader.mv", modelfiles::Bytes(whole.begin(), whole.begin() + 20), LE_FILE_CORRUPT},
        {"negsize.mv", patched(whole, 8 + 12, -2), LE_FILE_CORRUPT},
        {"hugesize.mv", patched(whole, 8 + 8, 0x7FFFFFFF), LE_FILE_CORRUPT},
        {"hugecontrols.mv", patched(whole, 8 + 24, 0x01000000), LE_FILE_CORRUPT},
        {"hugejpeg.mv", patched(whole, jpegCount, 0x7FFFFFFF), LE_FILE_CORRUPT},
        {"negjpeg.mv", patched(whole, jpegCount, -1), LE_FILE_CORRUPT},
        {"signature.mv",
         [&] {
             auto b = whole;
             b[2] = 'Z';
             return b;
         }(),
         LE_FILE_TYPE},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(modelfiles::writeFileBytes(c.name, c.bytes));
        lastErrorClear();
        // The target has non-zero coefficients, so an equal copy afterwards shows that the failed
        // load wrote nothing into them.
        QanSavedFace target = sampleFace(false);
        const QanSavedFace before = target;
        EXPECT_FALSE(qanLoadMvFile(c.name, target)) << c.name;
        std::string detail;
        EXPECT_EQ(lastErrorGet(detail), c.code) << c.name;
        EXPECT_EQ(detail, c.name);
        EXPECT_EQ(target.coeffs, before.coeffs) << c.name;
    }
    lastErrorClear();
}

// The converting case has 40 symmetric and 8 asymmetric texture coefficients and is called with 7
// and 81. Changing the first argument to 8, the second to 82, or the asymmetric block to 7 rows
// makes the call refuse. On success the symmetric block is padded with zeros to 50 rows, the
// asymmetric block is emptied, the controls and detail are cleared, and the texture id becomes 81.
TEST(MvFile, LegacyTextureBasisConvertsOnlyInItsOwnCase)
{
    QanSavedFace legacy;
    legacy.geometryBasisId = 7;
    legacy.textureBasisId = 2001060902;
    legacy.coeffs.block(2) = qanZeroColumn(40);
    legacy.coeffs.block(2)(39, 0) = 1.5f;
    legacy.coeffs.block(3) = qanZeroColumn(8);
    legacy.detailJpeg = {1};
    legacy.controls.resize(1);

    QanSavedFace other = legacy;
    EXPECT_FALSE(qanConvertLegacyTexCoeffs(8, 81, other));
    EXPECT_FALSE(qanConvertLegacyTexCoeffs(7, 82, other));
    other.coeffs.block(3) = qanZeroColumn(7);
    EXPECT_FALSE(qanConvertLegacyTexCoeffs(7, 81, other));

    ASSERT_TRUE(qanConvertLegacyTexCoeffs(7, 81, legacy));
    EXPECT_EQ(legacy.textureBasisId, 81);
    EXPECT_EQ(legacy.coeffs.block(2).rows(), 50u);
    EXPECT_EQ(legacy.coeffs.block(2)(39, 0), 1.5f);
    EXPECT_EQ(legacy.coeffs.block(2)(40, 0), 0.0f);
    EXPECT_EQ(legacy.coeffs.block(3).rows(), 0u);
    EXPECT_TRUE(legacy.controls.empty());
    EXPECT_TRUE(legacy.detailJpeg.empty());
}

} // namespace
