#pragma once
// Saved-face files ("QXMV0001", ".mv", never scrambled): basis ids, the four coefficient blocks and
// any fitted coefficient controls as int16 thousandths, and an optional detail JPEG.

#include "plastiq/face/SavedFace.h"

#include <optional>
#include <string>

class QutBinaryFileC;
class QanReadBudget;

// floor(c x 1000 + 0.5) when it fits in 16 bits; nothing for values outside -32.768..32.767.
std::optional<int16_t> qanRoundToInt16(float c);

// Writes to a temporary file beside `path` and moves it over `path` only when every write has
// succeeded. A coefficient that does not fit in 16 bits fails the save with last error 11 and
// the reason; a control whose blocks do not match the face's with last error 6 and the path.
bool qanSaveMvFile(const std::string& path, const QanSavedFace& face);
// The first half of a saved face: signature, header and the four blocks.
bool qanWriteMvHeader(QutBinaryFileC& file, const QanSavedFace& face, int32_t controlCount, bool hasJpeg);

// False with the last error set (2 wrong signature, 4 cannot open, 1 short or inconsistent
// file, all with the path); `face` is then left as it was.
bool qanLoadMvFile(const std::string& path, QanSavedFace& face);
bool qanReadMvHeader(QutBinaryFileC& file, QanReadBudget& budget, int32_t& geometryBasisId, int32_t& textureBasisId,
                     int32_t& controlCount, int32_t& jpegFlag, QanCoeffSet& coeffs);
// The ids and blocks of a saved face only.
bool qanReadMvCoeffs(const std::string& path, int32_t& geometryBasisId, int32_t& textureBasisId, QanCoeffSet& coeffs);

// Converts a face saved with the older texture basis (id 2001060902, 40 + 8 texture coefficients)
// for a model of texture id 81 with the same geometry id; false when that is not the case.
bool qanConvertLegacyTexCoeffs(int32_t modelGeometryBasisId, int32_t modelTextureBasisId, QanSavedFace& face);
