/*
 * Checks that an image has power-of-two sides and halves it into a chain of levels, which is
 * reused between calls while the level-0 size stays the same. The levels that fit the
 * implementation's size limit are uploaded as consecutive OpenGL levels. Each texture is given
 * repeat and trilinear sampling. qanBuildMipMap must fill the chain before qanUploadMipLevels
 * sends it, and levelsDefined may be passed only after an upload of the same sizes into the same
 * texture.
 */
#include "plastiq/view/QanMipMapBuild.h"

#include "common/PowerOfTwo.h"
#include "plastiq/util/InternalError.h"
#include "plastiq/image/QimImgOps.h"

#include <windows.h>

#include <GL/gl.h>

#include <algorithm>

namespace ids = internal_error_ids;

namespace {

bool chainFitsImage(const QimRgbaImage& image)
{
    // Each check reports its own failure and && stops at the first one, so an image without pixels
    // is not also reported as zero wide.
    return internalCheck(image.allocated(), ids::mipMapBuildNoPixels) &&
           internalCheck(image.width() > 0, ids::mipMapBuildZeroWidth) &&
           internalCheck(image.height() > 0, ids::mipMapBuildZeroHeight) &&
           internalCheck(qutIsPowerOf2(unsigned(image.width())), ids::mipMapBuildWidthNotPowerOfTwo) &&
           internalCheck(qutIsPowerOf2(unsigned(image.height())), ids::mipMapBuildHeightNotPowerOfTwo);
}

} // namespace

void qanBuildMipMap(const QimRgbaImage& image, QimMipMapT<QimRgba8>& chain)
{
    if (!chainFitsImage(image))
        return;
    const int w = image.width();
    const int h = image.height();
    // Example: 256 x 64 gives levelCount 9 (256 down to 1) and halvingLevels 7 (64 down to 1);
    // levels 7 and 8, sized 2 x 1 and 1 x 1, stay zero.
    const int levelCount = qutLog2Floor(unsigned(std::max(w, h))) + 1;
    const int halvingLevels = qutLog2Floor(unsigned(std::min(w, h))) + 1;

    const bool reusable =
        !chain.levels.empty() && chain.levels.front().width() == w && chain.levels.front().height() == h;
    if (!reusable) {
        chain.levels.clear();
        for (int i = 0; i < levelCount; ++i)
            chain.levels.emplace_back(std::max(w >> i, 1), std::max(h >> i, 1), 0.0);
    }
    // A reused level 0 takes the pixels into its own memory: no new allocation per change.
    if (reusable)
        chain.levels[0].copyPixels(image);
    else
        chain.levels[0] = image.deepCopy();
    for (int i = 1; i < halvingLevels; ++i)
        qimHalve(chain.levels[static_cast<size_t>(i) - 1], chain.levels[static_cast<size_t>(i)]);
}

void qanUploadMipLevels(uint32_t name, const QimMipMapT<QimRgba8>& chain, int maxTextureSize, bool levelsDefined)
{
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, name);
    size_t first = 0;
    // Example: a 4096-wide chain with a limit of 2048 starts at its level 1, which becomes OpenGL
    // level 0.
    while (first < chain.levels.size() &&
           std::max(chain.levels[first].width(), chain.levels[first].height()) > maxTextureSize)
        ++first;
    // A chain without a level that fits has no level to offer.
    if (!internalCheck(first < chain.levels.size(), ids::mipMapWidthNoLevel))
        return;
    for (size_t i = first; i < chain.levels.size(); ++i) {
        const QimRgbaImage& level = chain.levels[i];
        // Image rows are padded to 8 bytes: tell OpenGL the stored row length.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, level.widthStep() / 4);
        const GLint target = static_cast<GLint>(i - first);
        if (levelsDefined)
            glTexSubImage2D(GL_TEXTURE_2D, target, 0, 0, level.width(), level.height(), GL_RGBA, GL_UNSIGNED_BYTE,
                            level.pixels());
        else
            glTexImage2D(GL_TEXTURE_2D, target, GL_RGBA8, level.width(), level.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         level.pixels());
    }
    // Row length 0 is OpenGL's default: later uploads take their width as the row length again.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void qanSetMipMapSampling(uint32_t name)
{
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
}
