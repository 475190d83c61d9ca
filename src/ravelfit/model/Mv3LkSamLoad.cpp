#include "ravelfit/model/Mv3LkSam.h"

#include "common/EgmFile.h"
#include "common/EgtFile.h"
#include "common/PowerOfTwo.h"
#include "ravelfit/core/diagnostics/MvAssert.h"
#include "ravelfit/core/diagnostics/MvException.h"
#include "ravelfit/core/image/MvLoadBmp.h"
#include "ravelfit/core/image/QimPixelOps.h"

#include <utility>

namespace {

void requireRead(bool read, const std::string& path)
{
    if (!read)
        throw MvException("Unable to read file", path);
}

// Every plane of every mode replaced by its left half of the face region.
void cropTextureModes(std::vector<Mv3TextureMode>& modes)
{
    for (Mv3TextureMode& mode : modes)
        for (QimImgT<signed char>& plane : mode.planes) {
            QimImgT<signed char> cropped;
            qimCrop(plane, cropped);
            plane = std::move(cropped);
        }
}

// The geometry modes in the surface's frame: scaled and turned like its vertices, not centred.
std::vector<Mv3GeometryMode> toFrame(const std::vector<QanGeometryMorph>& morphs)
{
    std::vector<Mv3GeometryMode> modes(morphs.size());
    for (std::size_t m = 0; m < morphs.size(); ++m) {
        modes[m].reserve(morphs[m].size());
        for (const QanVec3f& d : morphs[m])
            modes[m].push_back(QanSurface::turnToFrame(MvVec3f(d[0], d[1], d[2]) * QanSurface::frameScale));
    }
    return modes;
}

} // namespace

bool Mv3LkSam::load(const std::string& surfacePath, const std::string& meanTexturePath, const std::string& geometryPath,
                    const std::string& texturePath, const std::string& extraPath0, const std::string& extraPath1,
                    const std::string& extraPath2)
{
    // Loaded into a model of its own, so a failure leaves this one as it was.
    Mv3LkSam fresh;
    requireRead(fresh.loadSurface(surfacePath), surfacePath);
    requireRead(fresh.loadMeanTexture(meanTexturePath), meanTexturePath);
    requireRead(fresh.loadGeometryModes(geometryPath), geometryPath);
    requireRead(fresh.loadTextureModes(texturePath), texturePath);
    const std::string* extraPaths[extraSetCount] = {&extraPath0, &extraPath1, &extraPath2};
    for (unsigned k = 0; k < extraSetCount; ++k)
        requireRead(fresh.loadExtraTextureModes(k, *extraPaths[k]), *extraPaths[k]);
    *this = std::move(fresh);
    return true;
}

bool Mv3LkSam::loadSurface(const std::string& path)
{
    if (!qanLoadSurface(path, surface_))
        return false;
    newRevision();
    return true;
}

bool Mv3LkSam::loadMeanTexture(const std::string& path)
{
    QimImgT<QimRgbaT<unsigned char>> image;
    if (!mvLoadBmp(path, image))
        return false;
    // The reader refuses zero sides; the logarithm's own check stays for an empty image.
    mvAssert(image.width() != 0 && image.height() != 0, mvid::powerOf2Zero);
    if (!qutIsPowerOf2(image.width()) || !qutIsPowerOf2(image.height()))
        throw MvException("SAM Mean BMP file must be power of 2 dimensions, not",
                          "(" + std::to_string(image.width()) + "," + std::to_string(image.height()) + ")");
    Mv3FloatPlanes planes;
    for (unsigned k = 0; k < 3; ++k)
        qimExtractChannel(image, planes[k], k);
    meanTexture_ = std::move(planes);
    Mv3FixedPlanes zeros;
    for (QimImgT<int>& plane : zeros)
        plane.resize(meanTexture_[0].width(), meanTexture_[0].height(), 0);
    renderTexture(meanTexture_, zeros, zeros, meanRender_);
    newRevision();
    return true;
}

bool Mv3LkSam::loadGeometryModes(const std::string& path)
{
    int32_t basisId = 0;
    std::vector<QanGeometryMorph> read[2];
    if (!qanReadEgmFile(path, basisId, read[symmetric], read[asymmetric]))
        return false;
    mvAssert(!read[symmetric].empty() || !read[asymmetric].empty(), mvid::samNoGeometryModes);
    // One vertex count serves every mode of the file, so the first mode stands for its list.
    for (const auto& list : read)
        if (!list.empty() && list.front().size() != surface_.vertices().size())
            throw MvException("EGM vertex count doesn't match", path);
    geometryModes_[symmetric] = toFrame(read[symmetric]);
    geometryModes_[asymmetric] = toFrame(read[asymmetric]);
    geometryBasisId_ = std::uint32_t(basisId);
    newRevision();
    return true;
}

bool Mv3LkSam::loadTextureModes(const std::string& path)
{
    int32_t basisId = 0;
    std::vector<Mv3TextureMode> read[2];
    if (!qanReadEgtFile(path, basisId, read[symmetric], read[asymmetric]))
        return false;
    mvAssert(!read[symmetric].empty() || !read[asymmetric].empty(), mvid::samNoTextureModes);
    const Mv3TextureMode& first = read[symmetric].empty() ? read[asymmetric].front() : read[symmetric].front();
    mvAssert(first.planes[0].width() == textureSide && first.planes[0].height() == textureSide,
             mvid::samFirstTextureModeSize);
    cropTextureModes(read[symmetric]);
    cropTextureModes(read[asymmetric]);
    textureModes_[symmetric] = std::move(read[symmetric]);
    textureModes_[asymmetric] = std::move(read[asymmetric]);
    textureBasisId_ = std::uint32_t(basisId);
    newRevision();
    return true;
}

// Extra sets must match the main texture modes: the same basis and the full 256 x 256 texture
// before cropping. The size is compared before the crop, which would otherwise accept any plane
// large enough and take its texels from the wrong place.
bool Mv3LkSam::loadExtraTextureModes(unsigned set, const std::string& path)
{
    mvAssert(set < extraSetCount, mvid::samExtraSetIndex);
    int32_t basisId = 0;
    std::vector<Mv3TextureMode> modes, asymmetricModes;
    if (!qanReadEgtFile(path, basisId, modes, asymmetricModes))
        return false;
    modes.insert(modes.end(), std::make_move_iterator(asymmetricModes.begin()),
                 std::make_move_iterator(asymmetricModes.end()));
    mvAssert(!modes.empty(), mvid::samExtraSetEmpty);
    mvAssert(std::uint32_t(basisId) == textureBasisId_, mvid::samExtraSetBasisId);
    mvAssert(modes.front().planes[0].width() == textureSide, mvid::samExtraSetWidth);
    mvAssert(modes.front().planes[0].height() == textureSide, mvid::samExtraSetHeight);
    cropTextureModes(modes);
    extraSets_[set] = std::move(modes);
    newRevision();
    return true;
}
