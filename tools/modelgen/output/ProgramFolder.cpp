/*
 * Builds a program folder under a root path from a FaceModel. FolderWriter::write makes four
 * subfolders, then writes qd.ctl, the display set, the fitting model, the detail bitmaps and the
 * example faces, in that order. Every file write passes through check, which keeps the first
 * failing path. The && chains and early returns stop at the first failure, so later files are not
 * attempted. writeProgramFolder runs one writer and hands back that path.
 */
#include "ProgramFolder.h"

#include "modelgen/shape/Anatomy.h"
#include "modelgen/paint/DetailTextures.h"
#include "ExampleFaces.h"
#include "FileFrame.h"
#include "modelgen/mesh/Landmarks.h"
#include "QimGridWriter.h"

#include "modelfiles/CtlWriter.h"
#include "modelfiles/EgmWriter.h"
#include "modelfiles/EgtWriter.h"
#include "modelfiles/Qx3dWriter.h"
#include "modelfiles/TriWriter.h"
#include "plastiq/image/QimBmpFile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace modelgen {

namespace {

constexpr int kDisplaySkinSide = 512;
// Side of the painted eye texture shared by both display eyes; the left eye gets a mirrored copy.
constexpr int kDisplayEyeSide = 128;
// Cells per side of each eye's qim grid, so 64 × 64 = 4096 cells per grid.
constexpr int kEyeGridSide = 64;

// Which vertices of the master order a part holds.
struct VertexRange {
    // writeEgm reads displacement[first] to displacement[first + count - 1] from every shape mode,
    // so the range must lie inside each mode's vertex list.
    size_t first = 0;
    size_t count = 0;
};

// Holds the root path and the model for one folder write, and records the path of the first file
// that failed.
class FolderWriter {
public:
    FolderWriter(const std::string& root, const FaceModel& model) : root_(root), model_(model) {}
    bool write();
    const std::string& failedPath() const { return failed_; }

private:
    // Only the first failure is kept, because later writes are never reached. Returning ok
    // unchanged lets each writer end with `return check(...)`.
    bool check(bool ok, const std::string& path)
    {
        if (!ok && failed_.empty())
            failed_ = path;
        return ok;
    }
    // Joins with a forward slash, so a root with a trailing slash yields a doubled separator.
    std::string path(const std::string& relative) const { return root_ + "/" + relative; }

    bool writeDisplaySet();
    bool writeFittingModel();
    bool writeDisplayPart(const std::string& name, const MeshPart& mesh, VertexRange range, const ColourImage& texture,
                          bool eye, const QimGrid& grid,
                          const std::vector<std::pair<std::string, std::u16string>>& material);
    bool writeTri(const std::string& file, const MeshPart& mesh, const std::vector<SurfacePoint>& points);
    bool writeEgm(const std::string& file, VertexRange range);
    bool writeEgt(const std::string& file, const std::vector<TextureMode>& modes, bool eye);
    bool writeBmp(const std::string& file, const ColourImage& image);

    std::string root_;
    const FaceModel& model_;
    std::string failed_;
};

// toBytes packs kRgbChannels bytes per texel, row after row. For width 4, texel (x=2, y=1) starts
// at (1·4+2)·kRgbChannels; alpha is always opaque.
QimRgbaImage toRgba(const ColourImage& image)
{
    QimRgbaImage out(image.width, image.height);
    const std::vector<uint8_t> bytes = toBytes(image);
    for (int y = 0; y < image.height; ++y) {
        QimRgba8* row = out.writableRow(y);
        for (int x = 0; x < image.width; ++x) {
            constexpr uint8_t kOpaque = 255;
            const size_t i = (size_t(y) * image.width + x) * kRgbChannels;
            row[x] = {bytes[i], bytes[i + 1], bytes[i + 2], kOpaque};
        }
    }
    return out;
}

// The eye caps in the fitting model's texture: the discs above the skin.
std::vector<TexCoord> eyeDiscTexCoords(const MeshPart& eye, bool leftEye)
{
    // The left eye's disc sits at the mirror column, measured from the texture's right edge.
    const double centre = leftEye ? anatomy::textureSide - anatomy::eyeDiscRightColumn : anatomy::eyeDiscRightColumn;
    std::vector<TexCoord> out;
    for (const TexCoord& t : eye.texCoords) {
        // Maps u and v from [0, 1] to [-1, 1] about the part's texture centre. For example, t =
        // (1, 0.5) gives column centre + eyeDiscRadius on row eyeDiscRow.
        const double du = 2.0 * (t.u - 0.5), dv = 2.0 * (t.v - 0.5);
        const double column = centre + anatomy::eyeDiscRadius * du;
        // Rows count downward while v counts upward, hence the subtraction here and the 1 − row
        // flip below.
        const double row = anatomy::eyeDiscRow - anatomy::eyeDiscRadius * dv;
        out.push_back({column / anatomy::textureSide, 1.0 - row / anatomy::textureSide});
    }
    return out;
}

// Detail images are laid out like the fitting model's texture: the skin maps onto itself.
QimGrid skinGrid()
{
    // Rows i run top to bottom and columns j left to right; each cell holds the u, v of its own
    // centre. Rows above anatomy::skinRowTop are marked (-1, -1) instead.
    QimGrid grid{kModeSide, kModeSide, {}};
    for (int i = 0; i < kModeSide; ++i)
        for (int j = 0; j < kModeSide; ++j) {
            const bool skin = i >= anatomy::skinRowTop;
            grid.cells.push_back(skin ? std::array<float, 2>{(j + 0.5f) / kModeSide, 1.0f - (i + 0.5f) / kModeSide}
                                      : std::array<float, 2>{-1.0f, -1.0f});
        }
    return grid;
}

QimGrid eyeGrid(bool leftEye)
{
    // A throwaway part holding one texture coordinate per cell centre, so eyeDiscTexCoords can
    // place the cells on the fitting texture's disc.
    MeshPart cells;
    QimGrid grid{kEyeGridSide, kEyeGridSide, {}};
    for (int i = 0; i < kEyeGridSide; ++i)
        for (int j = 0; j < kEyeGridSide; ++j)
            cells.texCoords.push_back({(j + 0.5) / kEyeGridSide, 1.0 - (i + 0.5) / kEyeGridSide});
    const std::vector<TexCoord> fit = eyeDiscTexCoords(cells, leftEye);
    for (size_t k = 0; k < fit.size(); ++k) {
        const double du = 2.0 * (cells.texCoords[k].u - 0.5), dv = 2.0 * (cells.texCoords[k].v - 0.5);
        // Only cells inside the unit disc get a position. The corner cell has du ≈ −0.98 and dv ≈
        // 0.98, so du² + dv² ≈ 1.94 and it is marked (-1, -1).
        grid.cells.push_back(du * du + dv * dv <= 1.0 ? std::array<float, 2>{float(fit[k].u), float(fit[k].v)}
                                                      : std::array<float, 2>{-1.0f, -1.0f});
    }
    return grid;
}

bool FolderWriter::writeBmp(const std::string& file, const ColourImage& image)
{
    return check(qimSaveBmp(path(file), toRgba(image)), path(file));
}

bool FolderWriter::writeTri(const std::string& file, const MeshPart& mesh, const std::vector<SurfacePoint>& points)
{
    // Positions go through toFileFrame; texture coordinates and their triangles are copied as they
    // are.
    modelfiles::TriContent tri;
    for (const Vec3& p : mesh.positions)
        tri.vertices.push_back(toFileFrame(p));
    for (const Triangle& t : mesh.triangles)
        tri.triangles.push_back({t[0], t[1], t[2]});
    tri.hasTextureCoordinates = true;
    for (const TexCoord& t : mesh.texCoords)
        tri.textureCoordinates.push_back({float(t.u), float(t.v)});
    for (const Triangle& t : mesh.texTriangles)
        tri.triangleTextureIndices.push_back({t[0], t[1], t[2]});
    // Each byte of a point's name becomes one UTF-16 unit.
    for (const SurfacePoint& p : points)
        tri.surfacePoints.push_back({p.facet,
                                     {float(p.weights[0]), float(p.weights[1]), float(p.weights[2])},
                                     std::u16string(p.name.begin(), p.name.end())});
    return check(modelfiles::writeTriFile(path(file), tri), path(file));
}

bool FolderWriter::writeEgm(const std::string& file, VertexRange range)
{
    modelfiles::EgmContent egm;
    // Writes one quantized morph per shape mode, symmetric then asymmetric. Each morph holds only
    // the range's vertices, so vertexCount must equal range.count.
    egm.basisId = kBasisIds.geometry;
    egm.vertexCount = static_cast<uint32_t>(range.count);
    const auto quantize = [&](const ShapeMode& mode) {
        std::vector<std::array<float, 3>> d;
        for (size_t i = range.first; i < range.first + range.count; ++i)
            d.push_back(toFileFrame(mode.displacement[i]));
        return modelfiles::quantizeEgmMorph(d);
    };
    for (const ShapeMode& m : model_.shape.symmetric)
        egm.symmetric.push_back(quantize(m));
    for (const ShapeMode& m : model_.shape.asymmetric)
        egm.asymmetric.push_back(quantize(m));
    return check(modelfiles::writeEgmFile(path(file), egm), path(file));
}

bool FolderWriter::writeEgt(const std::string& file, const std::vector<TextureMode>& modes, bool eye)
{
    modelfiles::EgtContent egt;
    egt.basisId = kBasisIds.texture;
    // Eye files take each mode's eye image at kEyeModeSide; other files take its skin image at
    // kModeSide.
    const int side = eye ? kEyeModeSide : kModeSide;
    egt.rows = egt.cols = static_cast<uint32_t>(side);
    for (const TextureMode& m : modes) {
        const ColourImage& image = eye ? m.eye : m.skin;
        std::array<std::vector<float>, kRgbChannels> planes;
        // Planes are filled channel by channel, each holding every texel of the image in stored
        // order. All modes go into the symmetric list.
        for (int c = 0; c < kRgbChannels; ++c)
            for (const Rgb& t : image.texels)
                planes[c].push_back(t[c]);
        egt.symmetric.push_back(modelfiles::quantizeEgtMorph(planes));
    }
    return check(modelfiles::writeEgtFile(path(file), egt), path(file));
}

bool FolderWriter::writeDisplayPart(const std::string& name, const MeshPart& mesh, VertexRange range,
                                    const ColourImage& texture, bool eye, const QimGrid& grid,
                                    const std::vector<std::pair<std::string, std::u16string>>& material)
{
    // Writes six files sharing one base name under csamDefault. The tri carries no surface points,
    // and every part gets the model's full set of texture modes.
    const std::string base = "csamDefault/" + name;
    return writeTri(base + ".tri", mesh, {}) && writeEgm(base + ".egm", range) && writeBmp(base + ".bmp", texture) &&
           writeEgt(base + ".egt", model_.texture, eye) &&
           check(writeQimGrid(path(base + ".qim"), grid), path(base + ".qim")) &&
           check(modelfiles::writeQx3dFile(path(base + ".qx3d"), material), path(base + ".qx3d"));
}

bool FolderWriter::writeDisplaySet()
{
    const HeadMesh& mesh = model_.mesh;
    // The master vertex order is skin, then the right eye, then the left eye. The left eye's range
    // reuses the right eye's count, so both eyes must have equal vertex counts.
    const size_t skinCount = mesh.skin.positions.size(), eyeCount = mesh.eyeRight.positions.size();
    const ColourImage eyeTexture = paintEyeTexture(kDisplayEyeSide);
    // A soft sheen where the skin faces the light. A broad lobe with a strong rim adds light all along the
    // outline instead, which ends in a dark seam where the sheen stops at the edge of its map.
    const std::vector<std::pair<std::string, std::u16string>> skinMaterial{
        {"SHININESS", u"0.35"}, {"FRESNELLOW", u"0.08"}, {"FRESNELHIGH", u"0.1"}};
    // The eyes' gloss is a small bright spot; a flat lobe would wash the iris grey and light the whites' edges.
    const std::vector<std::pair<std::string, std::u16string>> eyeMaterial{
        {"SHININESS", u"0.12"}, {"FRESNELLOW", u"0.3"}, {"FRESNELHIGH", u"0.3"}};
    // The skin loads first: an eye part links its rim to the seams of parts loaded before it.
    const std::vector<std::pair<std::string, std::u16string>> setKeys{{"DESCRIPTION", u"Default Face Model"},
                                                                      {"DEFAULTLOAD", u"skin_hi eyeL_hi eyeR_hi"}};
    // The display skin is painted from surface512, while the fitting model uses surface256.
    return writeDisplayPart("skin_hi", mesh.skin, {0, skinCount}, paintSkinTexture(model_.surface512, model_.texture),
                            false, skinGrid(), skinMaterial) &&
           writeDisplayPart("eyeR_hi", mesh.eyeRight, {skinCount, eyeCount}, eyeTexture, true, eyeGrid(false),
                            eyeMaterial) &&
           writeDisplayPart("eyeL_hi", mesh.eyeLeft, {skinCount + eyeCount, eyeCount}, mirroredLeftRight(eyeTexture),
                            true, eyeGrid(true), eyeMaterial) &&
           check(modelfiles::writeQx3dFile(path("csamDefault/main.qx3d"), setKeys), path("csamDefault/main.qx3d"));
}

bool FolderWriter::writeFittingModel()
{
    const HeadMesh& mesh = model_.mesh;
    // The eyes' texture coordinates are replaced with the disc positions, so the merged head
    // samples a single texture.
    const MeshPart merged =
        mergedHead(mesh, eyeDiscTexCoords(mesh.eyeRight, false), eyeDiscTexCoords(mesh.eyeLeft, true));
    // Landmarks are placed on the merged mesh, so their facets index its triangles.
    return writeTri("Internal/qd.tri", merged, placeLandmarks(merged)) &&
           writeEgm("Internal/qd.egm", {0, model_.positions.size()}) &&
           writeBmp("Internal/qd.bmp", paintSkinTexture(model_.surface256, model_.texture)) &&
           writeEgt("Internal/qd.egt", model_.texture, false) &&
           writeEgt("Internal/qdH.egt", model_.detail[0], false) &&
           writeEgt("Internal/qdF.egt", model_.detail[1], false) &&
           writeEgt("Internal/qdP.egt", model_.detail[2], false) &&
           writeBmp("Internal/qdFade.bmp", fadeImage(model_.surface256)) &&
           writeBmp("Internal/qdMask.bmp", profileMaskImage(kModeSide));
}

bool FolderWriter::write()
{
    // The folders must exist first, because the file writers below write into them without
    // creating any folders.
    for (const char* folder : {"csamDefault", "Detail", "Internal", "Examples"}) {
        std::error_code ec;
        // The error_code overload reports failure through ec instead of throwing, and u8path reads
        // the path as UTF-8.
        std::filesystem::create_directories(std::filesystem::u8path(path(folder)), ec);
        if (!check(!ec, path(folder)))
            return false;
    }
    if (!check(modelfiles::writeCtlFile(path("qd.ctl"), model_.controls), path("qd.ctl")))
        return false;
    if (!writeDisplaySet() || !writeFittingModel())
        return false;
    for (const auto& [name, image] : detailTextures(model_.surface256))
        if (!writeBmp("Detail/" + name + ".bmp", image))
            return false;
    for (const ExampleFace& face : exampleFaces(model_.controls))
        if (!check(writeExampleFace(path("Examples/" + face.name + ".mv"), face),
                   path("Examples/" + face.name + ".mv")))
            return false;
    return true;
}

} // namespace

bool writeProgramFolder(const std::string& root, const FaceModel& model, std::string& failedPath)
{
    FolderWriter writer(root, model);
    // failedPath is overwritten on every call: it is empty after success and names the first
    // failed file otherwise.
    const bool ok = writer.write();
    failedPath = writer.failedPath();
    return ok;
}

} // namespace modelgen
