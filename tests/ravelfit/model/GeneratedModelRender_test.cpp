// The fitting model that the build generates, rendered by the library's own renderer at the
// fit's prior camera: where the face lands, that its landmarks are drawn where the landmark
// term projects them, and pictures of both written to the test's folder.

#include "GeneratedModelSuite.h"
#include "ravelfit/core/maths/MvTransform.h"
#include "ravelfit/model/Mv3LkSam.h"
#include "ravelfit/model/QmoSynthModel.h"
#include "ravelfit/model/Mv3SoftRenderModel.h"

#include "modelgen/output/PngWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using PixelF = QimRgbaT<float>;
using ImageF = QimImgT<PixelF>;

// The premultiplied colour over black, clamped to bytes.
void writePicture(const std::string& path, const ImageF& image)
{
    std::vector<std::uint8_t> rgb;
    for (const PixelF& p : image)
        for (unsigned c = 0; c < 3; ++c)
            rgb.push_back(static_cast<std::uint8_t>(std::min(std::max(p[c], 0.0f), 255.0f)));
    EXPECT_TRUE(modelgen::writePng(path, int(image.width()), int(image.height()), rgb));
}

class GeneratedModelRender : public GeneratedModelSuite {
protected:
    void SetUp() override
    {
        QimMarkedImgC photo;
        photo.image = QimImgT<QimRgbaT<unsigned char>>(512, 512, QimRgbaT<unsigned char>(60, 90, 120, 255));
        photo.points.assign(MvBootPoints::count, MvVec2f(0, 0));
        MvBootPoints landmarks;
        landmarks.assign(mvlm::NOSE_TIP, MvUserPoint{256, 256});
        landmarks.setViewType(mvview::frontal11);
        images_.resize(1);
        QmoSynthModelC::addImage(images_[0], photo, landmarks, *sam_);
        ASSERT_TRUE(model_.initForFit(*sam_, images_));
        sam_->synthGeometry(zeroShape_, vertices_, normals_);
    }

    // The mean face drawn with `texture` at the prior camera, lit by the prior lighting.
    ImageF render(unsigned level, const ImageF& texture) const
    {
        return render(level, texture, model_.lighting(0).shadeParams());
    }

    ImageF render(unsigned level, const ImageF& texture, const QmoShadeParams& shading) const
    {
        ImageF out;
        mv3SoftRender(level, normals_, *sam_, vertices_, texture, shading, out, model_.cameraExt(0).viewMatrix(),
                      qmoProjectPoints(model_.cameraInt(), model_.cameraExt(0)));
        return out;
    }

    ImageF meanTexture() const
    {
        Mv3FloatPlanes base;
        MvMatrixV<float> zeroTexture[2] = {MvMatrixV<float>(std::uint32_t(sam_->textureModes(0).size()), 1),
                                           MvMatrixV<float>(std::uint32_t(sam_->textureModes(1).size()), 1)};
        sam_->synthTexture(zeroTexture, base);
        Mv3FixedPlanes none;
        sam_->extraTextureDelta(0, MvMatrixV<float>(std::uint32_t(sam_->extraTextureModes(0).size()), 1), none);
        ImageF texture;
        sam_->renderTexture(base, none, texture);
        return texture;
    }

    // Pixel position (x right, y down) of a model point in a side x side render.
    MvVec2f projectedPixel(const MvVec3f& p, unsigned side) const
    {
        const MvVec3f q = mvTransformHomogeneous(model_.transform(0), p);
        return MvVec2f((q.m[0] + 1.0f) * 0.5f * float(side) - 0.5f, (1.0f - q.m[1]) * 0.5f * float(side) - 0.5f);
    }

    std::vector<QmoSynthImageC> images_;
    QmoSynthModelC model_;
    MvMatrixV<float> zeroShape_[2] = {MvMatrixV<float>(std::uint32_t(sam_->geometryModes(0).size()), 1),
                                      MvMatrixV<float>(std::uint32_t(sam_->geometryModes(1).size()), 1)};
    std::vector<MvVec3f> vertices_, normals_;
};

} // namespace

TEST_F(GeneratedModelRender, FaceFillsTheProjectedBoundsOfTheMeshAroundTheMiddle)
{
    ASSERT_TRUE(sam_->isLoaded());
    const unsigned side = 256;
    const ImageF image = render(1, meanTexture());
    writePicture("GeneratedModel_mean_face.png", image);

    // The box of the projected vertices, inside which every covered pixel lies.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const MvVec3f& v : vertices_) {
        const MvVec2f p = projectedPixel(v, side);
        x0 = std::min(x0, p.m[0]), x1 = std::max(x1, p.m[0]);
        y0 = std::min(y0, p.m[1]), y1 = std::max(y1, p.m[1]);
    }
    double covered = 0, sumX = 0, sumY = 0;
    for (unsigned y = 0; y < side; ++y)
        for (unsigned x = 0; x < side; ++x) {
            const float a = image.at(x, y).a / 255.0f;
            if (a == 0.0f)
                continue;
            EXPECT_TRUE(x + 1 >= x0 && x <= x1 + 1 && y + 1 >= y0 && y <= y1 + 1) << x << ", " << y;
            covered += a, sumX += a * x, sumY += a * y;
        }
    const double boxArea =
        double(std::min(x1, float(side)) - std::max(x0, 0.0f)) * double(std::min(y1, float(side)) - std::max(y0, 0.0f));
    std::printf("face covers %.0f of %u x %u pixels, %.0f%% of the projected box\n", covered, side, side,
                100.0 * covered / boxArea);
    EXPECT_GT(covered, 0.5 * boxArea);
    EXPECT_GT(covered, 0.1 * side * side);
    EXPECT_NEAR(sumX / covered, side / 2.0, side * 0.1);
    EXPECT_NEAR(sumY / covered, side / 2.0, side * 0.15);
}

TEST_F(GeneratedModelRender, LandmarksAreDrawnWhereTheLandmarkTermProjectsThem)
{
    const QanSurface& surface = sam_->surface();
    std::vector<std::string> names;
    surface.surfacePointNames(names);
    const unsigned side = 256;
    // Points on skin that faces the camera. Where the surface turns away round a point (the nose tip,
    // the nostrils, the outer eye corners, the mouth corners in their hollows) part of its spot is
    // hidden and the visible centre lies off the point itself by up to a pixel.
    for (const char* name : {"BROW_CENTRE", "SELLION", "NOSE_BRIDGE", "EYE_RIGHT_CENTRE", "EYE_LEFT_CENTRE"}) {
        SCOPED_TRACE(name);
        const auto found = std::find(names.begin(), names.end(), name);
        ASSERT_NE(found, names.end());
        const QanSurfacePoint& point = surface.surfacePoints()[std::size_t(found - names.begin())];

        // A dark texture with a bright spot at the landmark's texture position: the 2 x 2 texels
        // around it, weighted bilinearly so that the spot's centre is that position (texel i
        // sits at (i + 0.5) / 256).
        MvVec2f t0, t1, t2;
        surface.facetTexCoords(point.facet, t0, t1, t2);
        const MvVec2f uv = t0 * point.w0 + t1 * point.w1 + t2 * point.w2;
        ImageF spot(256, 256, PixelF(0, 0, 0, 255));
        const float sx = uv.m[0] * 256.0f - 0.5f, sy = uv.m[1] * 256.0f - 0.5f;
        const unsigned cx = unsigned(sx), cy = unsigned(sy);
        const float fx = sx - float(cx), fy = sy - float(cy);
        const float wx[2] = {1 - fx, fx}, wy[2] = {1 - fy, fy};
        for (unsigned j = 0; j < 2; ++j)
            for (unsigned i = 0; i < 2; ++i) {
                const float v = 255.0f * wx[i] * wy[j];
                spot.at(cx + i, cy + j) = PixelF(v, v, v, 255);
            }
        // Ambient light alone, so that shading does not pull the spot's centre toward the side
        // that faces the light.
        QmoShadeParams flat;
        flat.ambient[0] = flat.ambient[1] = flat.ambient[2] = 1.0f;
        flat.lights[0].enabled = true;
        const ImageF image = render(1, spot, flat);
        if (std::string(name) == "NOSE_BRIDGE")
            writePicture("GeneratedModel_nose_bridge_spot.png", image);

        double weight = 0, sumX = 0, sumY = 0;
        for (unsigned y = 0; y < side; ++y)
            for (unsigned x = 0; x < side; ++x) {
                const float r = image.at(x, y).r;
                weight += r, sumX += r * x, sumY += r * y;
            }
        ASSERT_GT(weight, 0.0);
        const MvVec2f expected =
            projectedPixel(surface.surfacePointPosition(std::uint32_t(found - names.begin()), vertices_), side);
        std::printf("%s: drawn at %.2f, %.2f, projected to %.2f, %.2f\n", name, sumX / weight, sumY / weight,
                    expected.m[0], expected.m[1]);
        EXPECT_NEAR(sumX / weight, expected.m[0], 0.5);
        EXPECT_NEAR(sumY / weight, expected.m[1], 0.5);
    }
}

TEST_F(GeneratedModelRender, CompositeOverThePhotographIsWhatTheImageMeritCompares)
{
    QmoLandmarkMatches matches;
    std::vector<ImageF> rendered;
    double mse = 0;
    model_.render(matches, rendered, 2, mse, 20000);
    writePicture("GeneratedModel_composite_level2.png", rendered[0]);
    ASSERT_EQ(rendered[0].width(), 128u);
    EXPECT_GT(mse, 0.0);

    // Two pixels or more from the face (the reach of the two blurs) the composite is the
    // photograph itself.
    const ImageF face = render(2, meanTexture());
    unsigned clear = 0;
    for (unsigned y = 2; y + 2 < 128; ++y)
        for (unsigned x = 2; x + 2 < 128; ++x) {
            bool uncovered = true;
            for (unsigned j = y - 2; j <= y + 2; ++j)
                for (unsigned i = x - 2; i <= x + 2; ++i)
                    uncovered = uncovered && face.at(i, j).a == 0.0f;
            if (!uncovered)
                continue;
            ++clear;
            const PixelF& p = rendered[0].at(x, y);
            EXPECT_NEAR(p.r, 60.0f, 1e-3f) << x << ", " << y;
            EXPECT_NEAR(p.b, 120.0f, 1e-3f) << x << ", " << y;
        }
    EXPECT_GT(clear, 0u);
}
