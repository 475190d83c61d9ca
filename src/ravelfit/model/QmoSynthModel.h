#pragma once

#include "ravelfit/core/maths/MvMatrixC.h"
#include "ravelfit/core/maths/MvMatrixV.h"
#include "ravelfit/core/image/QimImg.h"
#include "ravelfit/core/image/QimRgba.h"
#include "ravelfit/model/QmoCamera.h"
#include "ravelfit/model/QmoImageResponse.h"
#include "ravelfit/model/QmoLighting.h"
#include "ravelfit/model/QmoPriorParam.h"
#include "ravelfit/model/QanSurfTopology.h"
#include "ravelfit/model/QmoSynthImage.h"

#include <cstdint>
#include <vector>

class Mv3LkSam;
class MvCameraMesh;
class QmoInputKey;
struct MvThreadPool;
struct MvSampleRecord;

// What an image-fit parameter changes: the cameras (intrinsics and extrinsics) move every
// projected vertex, the lighting and image response only colours, the texture coefficients the
// texture, the shape coefficients the vertices themselves.
enum class QmoParamKind : std::uint8_t { camera, light, texture, shape };

// Per photograph, the model points matched to its valid landmarks, in landmark order.
using QmoLandmarkMatches = std::vector<std::vector<MvVec2f>>;

// One photograph's share of an image merit: the squared colour difference of its composite
// from its target, and the cost of each of its valid landmarks, in landmark order.
struct QmoPhotographMerit {
    double ssd = 0.0;
    std::vector<float> landmarkCosts;
};

// The face being fitted: the statistical model's coefficients with the camera, lighting and
// image response of every photograph, all prior parameters. It points to the sampled model and
// to the fit state's per-photograph records without owning them; everything else it owns, and
// copies are independent: a copy's coefficient parameters are bound to the copy's own
// coefficients (the dependency graph writes state vectors into copies on several threads).
class QmoSynthModelC {
public:
    static constexpr unsigned shape = 0;
    static constexpr unsigned texture = 1;
    static constexpr unsigned symmetric = 0;
    static constexpr unsigned asymmetric = 1;
    static constexpr unsigned maxImages = 4;

    // One job of the texture reconstruction: rows firstRow..endRow - 1 of output texture
    // imageIndex from photograph imageIndex.
    struct Args {
        // The photograph's facing render: red / 255 weighs the photograph's colour.
        const QimImgT<QimRgbaT<float>>* weightImage;
        // The photograph's shading render of a uniform 128 texture: 128 is a factor of 1.
        const QimImgT<QimRgbaT<float>>* shadingImage;
        std::uint32_t imageIndex;
        // Projection x view matrix of the photograph.
        MvMat4f transform;
        std::uint32_t firstRow;
        std::uint32_t endRow;
    };

    QmoSynthModelC() = default;
    QmoSynthModelC(const QmoSynthModelC& other);
    QmoSynthModelC& operator=(const QmoSynthModelC& other);

    // Builds the record of one photograph from its 512 x 512 marked work image (an assertion
    // failure otherwise), whose points are the 31 landmark positions by index (an internal
    // error otherwise), and its landmark set. A valid landmark whose name no surface point of
    // the model's mesh carries fails here, with MvException "Fit model has no surface point for
    // landmark" and the name, rather than later inside the fit.
    static void addImage(QmoSynthImageC& out, const QimMarkedImgC& image, const MvBootPoints& landmarks,
                         const Mv3LkSam& sam);

    // Binds the model to the sampled model and the photographs' records (1 to 4, an assertion
    // failure otherwise) and puts every parameter at its prior mean: the mean face, the camera
    // turned by each photograph's view, lights by its view, coefficients 0.
    bool initForFit(const Mv3LkSam& sam, const std::vector<QmoSynthImageC>& images);
    bool hasImages() const { return !cameraExt_.empty(); }

    // The parameters of the landmark fit: the field of view, each photograph's six extrinsics,
    // the shape coefficients. The pointers stay valid until the model is changed in size or
    // destroyed.
    std::vector<QmoPriorParamC*> bootFitParams();
    unsigned bootFitCount();
    // Normalised values, N x 1.
    MvMatrixV<double> bootFitValues();
    // The state must have one row per parameter (internal error otherwise, nothing changed).
    void setBootFitValues(const MvMatrixV<double>& state);

    // The parameters of the image fit: intrinsics ("P1_" names), per photograph extrinsics,
    // lighting and response ("P2_<nn>_" names), all coefficients, the extra-set coefficients.
    std::vector<QmoPriorParamC*> imageFitParams();
    // The kind of each parameter of imageFitParams, in its order.
    std::vector<QmoParamKind> imageFitKinds();
    unsigned imageFitCount();
    MvMatrixV<double> imageFitValues();
    void setImageFitValues(const MvMatrixV<double>& state);

    // Points every coefficient parameter at its own coefficient.
    void bindCoefficientParams();

    // The landmark term of all photographs for these vertices: squared distances, in
    // normalised image coordinates, of each valid landmark to the nearest point of its
    // projected surface-point polyline, a distance of 3/256 costing 0.5. No prior.
    double project(QmoLandmarkMatches& matches, const std::vector<MvVec3f>& vertices) const;
    // project of the synthesised geometry.
    double landmarkTerm(QmoLandmarkMatches& matches) const;
    // The merit of the landmark fit: landmark term plus the prior of its parameters; the
    // landmark term alone goes to landmarkTerm.
    double projectLandmarks(QmoLandmarkMatches& matches, double& landmarkTerm);
    // The merit of the image fit at render level 0..3: every photograph rendered, passed
    // through its image response, composited over the photograph and compared with the target;
    // plus the landmark term and the prior. rendered receives the composites; meanSquaredError
    // the sum over photographs of the mean squared difference per pixel.
    double render(QmoLandmarkMatches& matches, std::vector<QimImgT<QimRgbaT<float>>>& rendered, unsigned level,
                  double& meanSquaredError, double noiseVariance);
    // render in parts, so that the photographs of one model can be rendered side by side:
    // photograph `image` rendered and composited, its landmarks matched and its share of the
    // merit; the prior; and the merit and meanSquaredError of the photographs' shares, summed
    // in photograph order as render sums them.
    void renderPhotograph(unsigned image, unsigned level, QimImgT<QimRgbaT<float>>& composite,
                          std::vector<MvVec2f>& matches, QmoPhotographMerit& merit) const;
    double imageFitPrior();
    static double imageMerit(double prior, const std::vector<const QmoPhotographMerit*>& photographs, unsigned level,
                             double& meanSquaredError, double noiseVariance);

    // Texture reconstruction job: fills rows args.firstRow..args.endRow - 1 (columns 0 to the
    // column image's width - 1) of outputs[args.imageIndex] with photograph args.imageIndex's
    // colour, the render's shading divided out, premultiplied by its trust. Texels hidden in the
    // photograph, off it, or not fully covered by it are not written. Reads everything else, so
    // jobs of different rows or images run at once.
    void reconstructTexture(std::vector<QimImgT<QimRgbaT<unsigned char>>>& outputs,
                            const std::vector<MvVec3f>& vertices, const QimImgT<unsigned char>& columnImage,
                            const TexCache& texCache, const ImgCache& imgCache,
                            const std::vector<QimImgT<QimRgbaT<unsigned char>>>& photos, Args args) const;

    // One reconstruction per photograph, each the size of the enlarged mask: the photographs'
    // colours in texture space, lighting divided out; profile views are limited by the mask
    // (mirrored for a profile facing left). Runs its jobs on the pool and waits for it.
    std::vector<QimImgT<QimRgbaT<unsigned char>>>
    reconstructTextures(const std::vector<QimImgT<QimRgbaT<unsigned char>>>& photos, const QimImgT<unsigned char>& mask,
                        MvThreadPool& pool) const;

    struct DetailTexture {
        // Colour: weighted differences of photograph and model texture; alpha: the weight.
        QimImgT<QimRgbaT<float>> sum;
        // The model texture of the last contributing photograph.
        QimImgT<QimRgbaT<unsigned char>> modelTexture;
    };
    // The detail the photographs add to the model's texture. Only the first photograph
    // contributes when sideDetailOff; with mirror and two photographs the second one's detail
    // also goes to the other side of the face.
    DetailTexture detailTexture(const std::vector<QimImgT<QimRgbaT<unsigned char>>>& photos,
                                const QimImgT<unsigned char>& mask, bool preserveFacialHair, bool sideDetailOff,
                                bool mirror, MvThreadPool& pool) const;

    const Mv3LkSam* sam() const { return sam_; }
    const std::vector<QmoSynthImageC>* images() const { return images_; }
    // [shape, texture] x [symmetric, asymmetric] coefficient columns.
    const MvMatrixV<float>& coefficients(unsigned channel, unsigned symmetry) const
    {
        return coefficients_[channel][symmetry];
    }
    MvMatrixV<float>& coefficients(unsigned channel, unsigned symmetry) { return coefficients_[channel][symmetry]; }
    const MvMatrixV<float>& extraCoefficients() const { return extraCoefficients_; }
    const MvMatrixV<float>& imageCoefficients(unsigned image) const { return imageCoefficients_[image]; }
    // 1: the photograph's detail coefficients belong to extra set 1 (frontal), 2: set 2 (profile).
    std::int32_t imageSetKind(unsigned image) const { return imageSetKind_[image]; }
    QmoCameraIntC& cameraInt() { return cameraInt_; }
    const QmoCameraIntC& cameraInt() const { return cameraInt_; }
    QmoCameraExtC& cameraExt(unsigned image) { return cameraExt_[image]; }
    const QmoCameraExtC& cameraExt(unsigned image) const { return cameraExt_[image]; }
    QmoImageResponseC& response(unsigned image) { return response_[image]; }
    const QmoImageResponseC& response(unsigned image) const { return response_[image]; }
    QmoLightingC& lighting(unsigned image) { return lighting_[image]; }
    const QmoLightingC& lighting(unsigned image) const { return lighting_[image]; }
    // The projection x view matrix of photograph `image`.
    MvMat4f transform(unsigned image) const;

private:
    // imageFitParams, with their kinds into kinds when given.
    std::vector<QmoPriorParamC*> imageFitList(std::vector<QmoParamKind>* kinds);
    static double negativeLogPrior(const std::vector<QmoPriorParamC*>& params);
    // The matches and landmark costs of one photograph; the costs added to sum in their order.
    void projectPhotograph(unsigned image, const std::vector<MvVec3f>& vertices, std::vector<MvVec2f>& matches,
                           std::vector<float>& costs) const;
    static double landmarkSum(const std::vector<float>& costs, double sum);
    // The corners of every triangle that a valid landmark's surface point lies on.
    void landmarkVertices(std::vector<std::uint32_t>& out) const;
    static MvMatrixV<double> values(const std::vector<QmoPriorParamC*>& params);
    static void setValues(const std::vector<QmoPriorParamC*>& params, const MvMatrixV<double>& state,
                          const MvCheckId& sizeCheck);
    // The syntheses of an image evaluation, reused from this thread's last ones with the same
    // inputs. The geometry's vertices (normals through the argument); the inputs of photograph
    // image's render texture, and the texture itself under the thread's texture key, with the
    // shared base planes under their own; its projected mesh under the thread's mesh key,
    // with the record of the surface points under its samples when the mesh was kept from an
    // earlier render (null for a mesh projected now).
    const std::vector<MvVec3f>& reusedGeometry(const std::vector<MvVec3f>*& normals) const;
    void textureKey(unsigned image, QmoInputKey& key) const;
    const QimImgT<QimRgbaT<float>>& reusedTexture(unsigned image) const;
    MvCameraMesh& reusedView(unsigned image, const std::vector<MvVec3f>& vertices, const std::vector<MvVec3f>& normals,
                             MvSampleRecord*& samples) const;

    const Mv3LkSam* sam_ = nullptr;
    const std::vector<QmoSynthImageC>* images_ = nullptr;
    MvMatrixV<float> coefficients_[2][2];
    MvMatrixV<float> extraCoefficients_;
    std::vector<MvMatrixV<float>> imageCoefficients_;
    std::vector<std::int32_t> imageSetKind_;
    std::vector<QmoPPNormStdPFC> coefficientParams_[2][2];
    std::vector<QmoPPNormStdPFC> extraParams_;
    std::vector<std::vector<QmoPPNormStdPFC>> imageParams_;
    QmoCameraIntC cameraInt_;
    std::vector<QmoCameraExtC> cameraExt_;
    std::vector<QmoImageResponseC> response_;
    std::vector<QmoLightingC> lighting_;
};
