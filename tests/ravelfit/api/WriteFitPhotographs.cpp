// Writes a photograph of a known face for the program's Likento tests, which cannot link the
// library's renderer: the generated fitting model with a few shape modes far from the mean,
// rendered frontally by the library's own renderer and halved to 256 x 256 pixels. The render
// shows the whole head, as the library's own fit tests do.
//   likento_fit_photographs FOLDER
// makes FOLDER\frontal.bmp (24-bit), FOLDER\frontal.txt (one "x y" line per user point, in the
// written photograph's pixels) and FOLDER\truth.txt (the symmetric shape coefficients, one a line).

#include "FitPhotographs.h"

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

constexpr int shrink = 2;

std::uint8_t sourceByte(const FitPhotograph& photo, int x, int y, int channel)
{
    return photo.pixels[(size_t(y) * size_t(photo.side) + size_t(x)) * 4 + size_t(channel)];
}

bool writeBmp(const std::string& path, const FitPhotograph& photo)
{
    const int side = photo.side / shrink;
    const int rowBytes = (side * 3 + 3) & ~3;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = side;
    info.biHeight = side; // bottom-up
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biSizeImage = DWORD(rowBytes * side);
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + info.biSizeImage;
    std::vector<unsigned char> pixels(info.biSizeImage, 0);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            for (int c = 0; c < 3; ++c) {
                // The mean of the source pixels; BMP rows run bottom-up in blue, green, red.
                int sum = 0;
                for (int dy = 0; dy < shrink; ++dy)
                    for (int dx = 0; dx < shrink; ++dx)
                        sum += sourceByte(photo, x * shrink + dx, y * shrink + dy, c);
                pixels[size_t(side - 1 - y) * size_t(rowBytes) + size_t(x) * 3 + size_t(2 - c)] =
                    static_cast<unsigned char>(sum / (shrink * shrink));
            }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info), sizeof info);
    out.write(reinterpret_cast<const char*>(pixels.data()), std::streamsize(pixels.size()));
    return bool(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: likento_fit_photographs FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string model = std::string(RAVELFIT_PROGRAM_FOLDER) + "/Internal/";
    Mv3LkSam sam;
    sam.load(model + "qd.tri", model + "qd.bmp", model + "qd.egm", model + "qd.egt", model + "qdH.egt",
             model + "qdF.egt", model + "qdP.egt");
    MvMatrixV<float> truth(std::uint32_t(sam.geometryModes(0).size()), 1);
    for (std::uint32_t i = 0; i < truth.rows() && i < 4; ++i)
        truth[i] = (i % 2 == 0 ? 1.5f : -1.2f);
    const FitPhotograph photo = renderPhotograph(sam, truth, 2.0f, 0, 7);

    if (!writeBmp(folder + "/frontal.bmp", photo)) {
        std::fprintf(stderr, "cannot write %s/frontal.bmp\n", folder.c_str());
        return 1;
    }
    std::ofstream points(folder + "/frontal.txt");
    for (const MvUserPoint& p : photo.points)
        points << float(p.x) / shrink << ' ' << float(p.y) / shrink << '\n';
    std::ofstream coefficients(folder + "/truth.txt");
    for (std::uint32_t i = 0; i < truth.rows(); ++i)
        coefficients << truth[i] << '\n';
    return points && coefficients ? 0 : 1;
}
