// Time per call of the fit's hot path on the generated fitting model at the prior camera: one
// render at levels 3, 2 and 0, the landmark merit, the image merit at levels 3 and 2, and the
// reconstruction of one 512 x 512 texture as one job. One thread. Prints figures only.

#include "../model/GeneratedModel.h"
#include "ravelfit/core/diagnostics/MvOut.h"
#include "ravelfit/model/Mv3LkSam.h"
#include "ravelfit/model/Mv3SoftRenderModel.h"
#include "ravelfit/model/QanSurfTopology.h"
#include "ravelfit/model/QmoSynthModel.h"
#include "ravelfit/render/Mv3SoftRender.h"
#include "ravelfit/render/MvCameraMesh.h"
#include "ravelfit/render/RayCaster.h"
#include "ravelfit/render/Shader.h"
#include "support/MicrosecondsPerCall.h"

#include <cstdio>
#include <string>

namespace {

using PixelB = QimRgbaT<unsigned char>;
using PixelF = QimRgbaT<float>;
using ImageF = QimImgT<PixelF>;

// Three batches, each of at least three calls and at least 300 000 microseconds, keeping the best
// batch; a 2 ms call thus runs about 150 times per batch.
double microsecondsPerCall(const std::function<void()>& call)
{
    return benchsupport::microsecondsPerCall(call, {3, 3, 300000.0});
}

// Label left-aligned and padded to 40 columns, then the figure to three decimals in 12 columns, so
// the rows line up.
void report(const char* what, double us)
{
    std::printf("%-40s %12.3f us/call\n", what, us);
}

// An n-row, one-column coefficient vector, sized below to match one mode set.
MvMatrixV<float> zeros(std::size_t n)
{
    return MvMatrixV<float>(std::uint32_t(n), 1);
}

} // namespace

int main()
{
    // Only figures on the console: no load summary, no progress marks.
    mvout.logToConsole(false);
    Mv3LkSam sam;
    loadGeneratedModel(sam);

    // One frontal photograph with every landmark the mesh carries.
    QimMarkedImgC photo;
    // A flat-coloured 512 x 512 image whose points all sit at the centre; the fit setup only needs
    // a photograph and landmark positions here.
    photo.image = QimImgT<PixelB>(512, 512, PixelB(60, 90, 120, 255));
    photo.points.assign(MvBootPoints::count, MvVec2f(256, 256));
    std::vector<std::string> names;
    sam.surface().surfacePointNames(names);
    MvBootPoints landmarks;
    // Landmark j is set only when the surface carries a point of the same name, so validCount
    // reports the names the two share; a repeated name just sets the same point again.
    for (unsigned j = 0; j < MvBootPoints::count; ++j)
        for (const std::string& name : names)
            if (name == mvBootPointName(j))
                landmarks.assign(j, MvUserPoint{256, 256});
    landmarks.setViewType(mvview::frontal11);
    std::vector<QmoSynthImageC> images(1);
    QmoSynthModelC::addImage(images[0], photo, landmarks, sam);
    QmoSynthModelC model;
    // initForFit reads the images, so addImage must fill them first.
    model.initForFit(sam, images);
    std::printf("model: %zu vertices, %zu triangles, %zu valid landmarks\n", sam.surface().vertices().size(),
                sam.surface().triangles().size(), landmarks.validCount());

    std::vector<MvVec3f> vertices, normals;
    // One coefficient vector for each of the two geometry and two texture mode sets, sized from
    // the model.
    const MvMatrixV<float> shape[2] = {zeros(sam.geometryModes(0).size()), zeros(sam.geometryModes(1).size())};
    const MvMatrixV<float> texture[2] = {zeros(sam.textureModes(0).size()), zeros(sam.textureModes(1).size())};
    // These vertices and normals feed every render, the hash and the texture reconstruction below.
    sam.synthGeometry(shape, vertices, normals);
    Mv3FloatPlanes base;
    sam.synthTexture(texture, base);
    Mv3FixedPlanes none;
    // The extra delta of set 0 goes into `none`, and renderTexture combines it with the base into
    // the float texture the shader samples.
    sam.extraTextureDelta(0, zeros(sam.extraTextureModes(0).size()), none);
    ImageF renderTexture;
    sam.renderTexture(base, none, renderTexture);

    const QanSurface& surface = sam.surface();
    const MvRenderMesh mesh = mvRenderMesh(sam);
    // Both matrices come from the camera of image 0, the only image.
    const MvMat4f V = model.cameraExt(0).viewMatrix();
    const MvMat4f P = qmoProjectPoints(model.cameraInt(), model.cameraExt(0));
    const QmoShadeParams shading = model.lighting(0).shadeParams();
    // The camera mesh is rebuilt on each call, so this times projection and hashing together.
    report("camera mesh: projection and hash",
           microsecondsPerCall([&] { MvCameraMesh(normals, mesh, vertices, V, P); }));
    const std::vector<MvVec2f> projected = MvCameraMesh(normals, mesh, vertices, V, P).projectedPoints();
    MvTriangleHash hash;
    report("mvHashTriangles", microsecondsPerCall([&] { mvHashTriangles(projected, surface.triangles(), hash); }));
    // The average is the hash's total cell entries divided by its cell count.
    std::printf("hash: %u x %u cells, %.2f triangles per cell\n", hash.columns, hash.rows,
                double(hash.cellTriangles.size()) / hash.cellCount());
    // The ray caster alone, over a 256 x 256 grid of the image, and how many samples the
    // adaptive sampler asks of it per pixel at each level.
    {
        Shader shader{&renderTexture, MvVec3f(0.5f, 0.5f, 0.5f), MvVec3f(1, 1, 1), MvVec3f(0, 0, 0)};
        const MvCameraMesh cameraMesh(normals, mesh, vertices, V, P);
        const RayCaster<Shader> caster(cameraMesh, shader);
        float sink = 0;
        // One call is 256 x 256 = 65536 samples, hence the division below.
        const double us = microsecondsPerCall([&] {
            for (unsigned y = 0; y < 256; ++y)
                for (unsigned x = 0; x < 256; ++x)
                    sink += caster.sample((x + 0.5f) / 256, (y + 0.5f) / 256).a;
        });
        report("RayCaster::sample", us / 65536);
        // Printing whether any alpha was positive makes the samples' results reach the output.
        std::printf("(%g)\n", double(sink > 0));
        // Wraps any sampler and counts the calls made to it; the count is mutable because sample
        // is const.
        struct Counting : MvSample {
            const MvSample& inner;
            mutable unsigned calls = 0;
            explicit Counting(const MvSample& s) : inner(s) {}
            // The comma operator counts first, then returns the inner sample.
            PixelF sample(float x, float y) const override { return ++calls, inner.sample(x, y); }
        };
        for (unsigned level : {3u, 2u, 0u}) {
            Counting counting(caster);
            ImageF image(mvRenderSide(level), mvRenderSide(level));
            // A fresh counter per level: calls over pixelCount gives 1.00 when each pixel is
            // sampled once, more where the sampler asks for extra samples.
            mvSampleImage(image, counting, 4);
            std::printf("level %u: %.2f samples per pixel\n", level, double(counting.calls) / image.pixelCount());
        }
    }
    ImageF out;
    // The same output image is reused across levels and calls.
    for (unsigned level : {3u, 2u, 0u}) {
        const std::string what = "mv3SoftRender level " + std::to_string(level);
        report(what.c_str(), microsecondsPerCall([&] {
                   mv3SoftRender(level, normals, mesh, vertices, renderTexture, shading, out, V, P);
               }));
    }

    QmoLandmarkMatches matches;
    double landmark = 0;
    report("landmark merit (projectLandmarks)",
           microsecondsPerCall([&] { model.projectLandmarks(matches, landmark); }));
    std::vector<ImageF> rendered;
    double mse = 0;
    // A thread keeps what its last evaluations synthesised, two of each: three faces of other
    // shapes in turn are made from nothing every time, as the steps of a fit mostly are.
    std::vector<QmoSynthModelC> faces(3, model);
    for (unsigned k = 0; k < faces.size(); ++k)
        faces[k].coefficients(QmoSynthModelC::shape, QmoSynthModelC::symmetric)[0] = 0.1f * float(k + 1);
    unsigned next = 0;
    // `next` keeps counting across levels: 0, 1, 2, 0, … so successive calls cycle through the
    // three faces.
    for (unsigned level : {3u, 2u}) {
        const std::string what = "image merit (render) level " + std::to_string(level);
        report(what.c_str(),
               microsecondsPerCall([&] { faces[next++ % faces.size()].render(matches, rendered, level, mse, 20000); }));
    }

    const MvMat4f transform = model.transform(0);
    const TexCache texCache = mvUvTriangleGrid(surface);
    const ImgCache imgCache = qanImgCache(surface, vertices, transform);
    // Uniform inputs: full-white facing, mid-grey shade, every column at 255, and one black,
    // transparent 512 x 512 target.
    const ImageF facing(512, 512, PixelF(255, 255, 255, 255));
    const ImageF shade(512, 512, PixelF(128, 128, 128, 255));
    const QimImgT<unsigned char> columns(512, 512, 255);
    const std::vector<QimImgT<PixelB>> photos{photo.image};
    std::vector<QimImgT<PixelB>> textures{QimImgT<PixelB>(512, 512, PixelB(0, 0, 0, 0))};
    // Every call writes into the same target texture from the single photograph.
    report("reconstructTexture 512 x 512, one job", microsecondsPerCall([&] {
               model.reconstructTexture(textures, vertices, columns, texCache, imgCache, photos,
                                        {&facing, &shade, 0, transform, 0, 512});
           }));
    // Nothing is asserted; the figures are the result.
    return 0;
}
