// Saving and loading the composite model's face, and the data a fit leaves in it.
#include "plastiq/face/CompSam.h"

#include "plastiq/face/MvFile.h"
#include "plastiq/image/QimJpegFile.h"

#include <cwctype>

namespace {

constexpr wchar_t kPhotoDetailName[] = L"Photo Detail";
constexpr int kDetailJpegQuality = 95;

bool equalIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towlower(wint_t(a[i])) != std::towlower(wint_t(b[i])))
            return false;
    return true;
}

} // namespace

bool QanCompSamC::saveFace(const std::string& path) const
{
    QanSavedFace face;
    face.geometryBasisId = geometryBasisId_;
    face.textureBasisId = textureBasisId_;
    face.coeffs = coeffs_;
    const bool fittedDetailShown =
        !fittedDetailJpeg_.empty() && selectedDetail_ == detailTextureCount() - 1 && detailAmount_ == 1.0f;
    if (fittedDetailShown) {
        face.detailJpeg = fittedDetailJpeg_;
    } else if (selectedDetail_ > 0 && detailAmount_ != 0.0f) {
        QimRgbaImage detail;
        currentDetailImage(detail);
        qimSaveJpegMem(detail, face.detailJpeg, kDetailJpegQuality);
    }
    return qanSaveMvFile(path, face);
}

bool QanCompSamC::loadFace(const std::string& path)
{
    QanSavedFace face;
    return qanLoadMvFile(path, face) && applySavedFace(face);
}

// Blocks of the saved face in the model's sizes; false, with nothing changed, when a block of
// the face and the model's differ and both are non-empty.
bool QanCompSamC::adoptSavedBlocks(const QanSavedFace& face)
{
    QanCoeffSet adopted = face.coeffs;
    for (int b = 0; b < 4; ++b) {
        const QanBlock& own = coeffs_.block(b);
        QanBlock& block = adopted.block(b);
        if (block.rows() == own.rows() && block.cols() == own.cols())
            continue;
        if (block.rows() != 0 && own.rows() != 0)
            return false;
        // An empty block takes the model's own shape (a 0 x 1 column is not a 0 x 0 one), so
        // that the undo ring still finds earlier states of this model set applicable.
        block = QanBlock(own.rows(), own.cols());
    }
    coeffs_ = adopted;
    applyBoth();
    return true;
}

void QanCompSamC::adoptDetailBytes(const QanSavedFace& face)
{
    QimRgbaImage detail;
    if (!face.detailJpeg.empty()) {
        // Bytes that do not decode add no detail texture.
        if (qimLoadJpegMem(face.detailJpeg.data(), face.detailJpeg.size(), detail)) {
            fittedDetailJpeg_ = face.detailJpeg;
            detailTextures_.push_back({kPhotoDetailName, detail});
            selectedDetail_ = detailTextureCount() - 1;
        }
    } else if (selectedDetail_ != 0) {
        selectedDetail_ = 0;
    }
}

bool QanCompSamC::applySavedFace(QanSavedFace& face)
{
    if (face.geometryBasisId != geometryBasisId_ || face.textureBasisId != textureBasisId_) {
        if (!qanConvertLegacyTexCoeffs(geometryBasisId_, textureBasisId_, face))
            return false;
        face.geometryBasisId = geometryBasisId_;
        face.textureBasisId = textureBasisId_;
    }
    if (!adoptSavedBlocks(face))
        return false;
    if (!fittedDetailJpeg_.empty())
        dropFittedDetail();
    coeffControls_ = face.controls;
    adoptDetailBytes(face);
    setDetailAmount(1.0f);
    return true;
}

void QanCompSamC::clearFittedData()
{
    coeffControls_.clear();
    fittedDetailJpeg_.clear();
    int smooth = 0;
    for (int i = 0; i < detailTextureCount(); ++i)
        if (equalIgnoringCase(detailTextures_[size_t(i)].name, L"Smooth")) {
            smooth = i;
            break;
        }
    selectDetailTexture(smooth);
    if (detailTextures_.size() >= 2 && detailTextures_.back().name == kPhotoDetailName)
        detailTextures_.pop_back();
}
