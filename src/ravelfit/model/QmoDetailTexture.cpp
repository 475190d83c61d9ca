/*
 * Rebuilds one texture map per photograph from the fitted model and combines them into a detail
 * texture. reconstructTextures first renders, on the pool, every photograph's shading and facing
 * images and builds its projected-facet cache. It waits for all of them, then splits each
 * photograph's mapping into row bands handled by reconstructTexture. detailTexture sums each
 * photograph's detail against the model texture in that photograph's detail set. Everything the
 * jobs capture by reference must stay alive until the pool.wait that follows their scheduling.
 */
#include "ravelfit/model/QmoSynthModel.h"

#include "ravelfit/core/diagnostics/MvAssert.h"
#include "ravelfit/core/diagnostics/MvOut.h"
#include "ravelfit/core/graph/MvThreadPool.h"
#include "ravelfit/core/image/QimFilters.h"
#include "ravelfit/core/image/QimPixelOps.h"
#include "ravelfit/core/image/QimSynthKernels.h"
#include "ravelfit/model/Mv3LkSam.h"
#include "ravelfit/model/Mv3SoftRenderModel.h"
#include "ravelfit/model/MvBootPoints.h"

#include <algorithm>

namespace {

using PixelB = QimRgbaT<unsigned char>;
using PixelF = QimRgbaT<float>;
using ImageB = QimImgT<PixelB>;

// The facing render: one white light at the camera, so red / 255 is the cosine between the
// surface and the line of sight.
QmoShadeParams facingShade()
{
    QmoShadeParams shade;
    // With no ambient term, the single light alone sets the red level.
    shade.ambient[0] = shade.ambient[1] = shade.ambient[2] = shade.ambient[3] = 0.0f;
    shade.lights[0].enabled = true;
    for (float& c : shade.lights[0].colour)
        c = 1.0f;
    return shade;
}

// Used for left profiles, which reuse the right-profile mask flipped across the vertical axis.
QimImgT<unsigned char> mirroredLeftRight(const QimImgT<unsigned char>& mask)
{
    QimImgT<unsigned char> out(mask.width(), mask.height());
    for (unsigned y = 0; y < mask.height(); ++y)
        for (unsigned x = 0; x < mask.width(); ++x)
            out.at(x, y) = mask.at(mask.width() - 1 - x, y);
    return out;
}

// Profiles show one side of the face: the mask keeps their detail off the other side.
void maskByView(std::int32_t viewType, const QimImgT<unsigned char>& mask, ImageB& reconstruction)
{
    // Photographs of any other view type keep every texel.
    if (viewType == mvview::profileRight9)
        qimScaleByMask(mask, reconstruction);
    else if (viewType == mvview::profileLeft9)
        qimScaleByMask(mirroredLeftRight(mask), reconstruction);
}

} // namespace

std::vector<ImageB> QmoSynthModelC::reconstructTextures(const std::vector<ImageB>& photos,
                                                        const QimImgT<unsigned char>& mask, MvThreadPool& pool) const
{
    // images_ is set by initForFit, and photos must hold exactly one entry per fitted image.
    mvAssert(images_ != nullptr && images_->size() == photos.size(), mvid::synthReconstructImages);
    const TexCache texCache = mvUvTriangleGrid(sam_->surface());
    mvout << mvNewline << "Reconstructing texture maps ";
    std::vector<MvVec3f> vertices, normals;
    // One geometry serves every photograph. The render jobs read vertices and normals by
    // reference, so these must outlive pool.wait.
    sam_->synthGeometry(coefficients_[shape], vertices, normals);

    std::vector<ImageB> outputs(photos.size());
    // A grey albedo of 128 makes the shading render read 128 where the shading factor is 1, the
    // scale unshade divides by. The white albedo gives the facing render its cosine in red.
    const QimImgRgbaF grey = qimSolid4x4(PixelF(128, 128, 128, 255));
    const QimImgRgbaF white = qimSolid4x4(PixelF(255, 255, 255, 255));
    // Every photograph's two renders and grid first, each a job of its own: they take longer
    // than the mapping itself and would otherwise keep all but one worker idle.
    struct View {
        MvMat4f transform;
        QimImgRgbaF shading, facing;
        ImgCache imgCache;
    };
    // The vector is sized before any job is scheduled, so the view pointers handed to the jobs
    // stay valid.
    std::vector<View> views(photos.size());
    for (std::uint32_t i = 0; i < photos.size(); ++i) {
        const MvMat4f V = cameraExt_[i].viewMatrix();
        const MvMat4f P = qmoProjectPoints(cameraInt_, cameraExt_[i]);
        View* view = &views[i];
        view->transform = P * V;
        // V and P are copied into the job because they are loop locals. The index i picks this
        // photograph's lighting.
        pool.schedule([&, i, view, V, P] {
            mv3SoftRender(0, normals, *sam_, vertices, grey, lighting_[i].shadeParams(), view->shading, V, P);
        });
        pool.schedule(
            [&, view, V, P] { mv3SoftRender(0, normals, *sam_, vertices, white, facingShade(), view->facing, V, P); });
        pool.schedule([&, view] { view->imgCache = qanImgCache(sam_->surface(), vertices, view->transform); });
    }
    // The band jobs below read every view's renders and cache, so all of them must finish first.
    pool.wait();

    for (std::uint32_t i = 0; i < photos.size(); ++i) {
        // The texture takes the mask's size, so reconstructTexture's check that the mask width
        // fits within W holds.
        outputs[i].resize(mask.width(), mask.height());
        const View& view = views[i];
        // One band of rows per worker, so every processor works on this photograph.
        const std::uint32_t rows = outputs[i].height();
        // This is ceiling division. With 512 rows and 6 workers the band is 86, giving six jobs,
        // the last covering rows 430..511.
        const std::uint32_t band = (rows + pool.size() - 1) / pool.size();
        for (std::uint32_t first = 0; first < rows; first += band) {
            // The facing render goes in as the weight image, so each sample is scaled by the
            // cosine between surface and line of sight. The grey render goes in as the shading
            // that unshade divides out.
            const Args args{&view.facing, &view.shading, i, view.transform, first, std::min(first + band, rows)};
            pool.schedule(
                [&, args] { reconstructTexture(outputs, vertices, mask, texCache, view.imgCache, photos, args); });
        }
        // Rethrows a job's exception here, on the caller's thread.
        pool.wait();
        // Masking must wait until every band of this photograph is written.
        maskByView((*images_)[i].landmarks.viewType(), mask, outputs[i]);
    }
    mvout << " done.";
    return outputs;
}

QmoSynthModelC::DetailTexture QmoSynthModelC::detailTexture(const std::vector<ImageB>& photos,
                                                            const QimImgT<unsigned char>& mask, bool preserveFacialHair,
                                                            bool sideDetailOff, bool mirror, MvThreadPool& pool) const
{
    // Each reconstruction is already masked by its view.
    const std::vector<ImageB> reconstructions = reconstructTextures(photos, mask, pool);
    Mv3FloatPlanes base;
    sam_->synthTexture(coefficients_[texture], base);

    DetailTexture result;
    result.sum.resize(reconstructions[0].width(), reconstructions[0].width(), PixelF(0, 0, 0, 0));
    // With side detail off, only photograph 0 contributes.
    const std::size_t k = sideDetailOff ? 1 : photos.size();
    for (std::size_t i = 0; i < k; ++i) {
        Mv3FixedPlanes delta0, deltaI;
        // Set 0 with the shared extra coefficients gives the same delta on every pass. deltaI uses
        // the photograph's own detail set and coefficients.
        sam_->extraTextureDelta(0, extraCoefficients_, delta0);
        sam_->extraTextureDelta(unsigned(imageSetKind_[i]), imageCoefficients_[i], deltaI);
        QimImgRgbaF modelTexture;
        // When facial hair is preserved, the set-0 delta is left out of the model texture.
        if (preserveFacialHair)
            sam_->renderTexture(base, deltaI, modelTexture);
        else
            sam_->renderTexture(base, delta0, deltaI, modelTexture);
        mvAssert(modelTexture.hasPixels(), mvid::qimImgResize);
        // This is overwritten on each pass, so the returned model texture is the last contributing
        // photograph's.
        result.modelTexture = qimConvert(modelTexture);

        QimImgRgbaF contribution;
        sam_->photoDetail(reconstructions[i], result.modelTexture, base[0], delta0, preserveFacialHair, contribution);
        // Mirroring applies only when exactly two photographs contribute, and only to the second.
        if (mirror && k == 2 && i == 1)
            qimAddMirrored(contribution);
        // The result is the plain sum of the contributions; nothing divides it by k.
        qimAccumulateRgbaF(result.sum, contribution);
    }
    return result;
}
