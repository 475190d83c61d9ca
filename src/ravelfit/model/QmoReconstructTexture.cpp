#include "ravelfit/model/QmoSynthModel.h"

#include "ravelfit/core/diagnostics/MvException.h"
#include "ravelfit/core/diagnostics/MvOut.h"
#include "ravelfit/core/maths/MvTransform.h"
#include "ravelfit/core/image/QimSample.h"
#include "ravelfit/model/Mv3LkSam.h"

#include <algorithm>

namespace {

using PixelF = QimRgbaT<float>;

// A clipped colour channel says little about the true colour: such a sample counts a tenth.
const float clippedWeight = 0.10000000149011612f;

bool clipped(const PixelF& s)
{
    return s.r == 255.0f || s.g == 255.0f || s.b == 255.0f;
}

// Divides the render's shading L (128 = a factor of 1) out of the colour and premultiplies it
// by the smallest shading factor m, the trust in the texel; alpha is kept within 255. A texel
// without light (m <= 0) gets no trust.
PixelF unshade(PixelF s, const PixelF& shading)
{
    const float inverse128 = 1.0f / 128.0f;
    const float L[3] = {shading.r * inverse128, shading.g * inverse128, shading.b * inverse128};
    const float m = std::min(std::min(L[0], L[1]), L[2]);
    if (!(m > 0.0f)) {
        s.a = 0.0f;
        return s;
    }
    for (unsigned c = 0; c < 3; ++c)
        s[c] = m * s[c] / L[c];
    s.a = m * s.a;
    if (s.a > 255.0f)
        s = s * (255.0f / s.a);
    return s;
}

QimRgbaT<unsigned char> toTexel(PixelF s)
{
    for (unsigned c = 0; c < 3; ++c)
        s[c] = std::min(std::max(s[c], 0.0f), s.a);
    QimRgbaT<unsigned char> texel;
    for (unsigned c = 0; c < 4; ++c)
        texel[c] = static_cast<unsigned char>(s[c] + 0.5f);
    return texel;
}

} // namespace

void QmoSynthModelC::reconstructTexture(std::vector<QimImgT<QimRgbaT<unsigned char>>>& outputs,
                                        const std::vector<MvVec3f>& vertices, const QimImgT<unsigned char>& columnImage,
                                        const TexCache& texCache, const ImgCache& imgCache,
                                        const std::vector<QimImgT<QimRgbaT<unsigned char>>>& photos, Args args) const
{
    QimImgT<QimRgbaT<unsigned char>>& out = outputs[args.imageIndex];
    const QimImgT<QimRgbaT<unsigned char>>& photo = photos[args.imageIndex];
    const QmoImageResponseC& response = response_[args.imageIndex];
    const QanSurface& surface = sam_->surface();
    const unsigned W = out.width(), H = out.height();
    // Jobs write only their own rows; these keep every write inside the texture.
    mvCheckInternal(columnImage.width() <= W && args.endRow <= H, mvid::synthReconstructRows);

    for (std::uint32_t y = args.firstRow; y < args.endRow; ++y) {
        for (unsigned x = 0; x < columnImage.width(); ++x) {
            const float u = (float(x) + 0.5f) / float(W), v = 1.0f - (float(y) + 0.5f) / float(H);
            std::int32_t facet = 0, seen = 0;
            MvVec3f point;
            if (!qanPickTexturePoint(surface, facet, point, vertices, texCache, u, v))
                continue;
            const MvVec3f q = mvTransformHomogeneous(args.transform, point);
            // Off the photograph or not fully covered by it; tested before the far dearer
            // visibility pick, which most such texels (outside the frame) would reach in vain.
            PixelF s = qimSampleNormB(photo, q.m[0], q.m[1]);
            if (s.a <= 253.0f)
                continue;
            // Hidden in this photograph: another triangle lies in front.
            if (!qanPickProjectedFacet(imgCache, q.m[0], q.m[1], seen) || seen != facet)
                continue;
            if (clipped(s))
                s = s * clippedWeight;
            s = s * (qimSampleNormF(*args.weightImage, q.m[0], q.m[1]).r * qimInv255);
            s = response.apply(s);
            out.at(x, y) = toTexel(unshade(s, qimSampleNormF(*args.shadingImage, q.m[0], q.m[1])));
        }
        if (y % 100 == 0)
            mvout << ".";
    }
}
