// How long the build step takes to make the face model and to write the program folder.
#include "modelgen/FaceModel.h"
#include "modelgen/ProgramFolder.h"

#include <chrono>
#include <cstdio>
#include <string>

int main()
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const modelgen::FaceModel model = modelgen::buildFaceModel(modelgen::kDefaultSeed);
    const auto built = Clock::now();
    std::string failed;
    const bool written = modelgen::writeProgramFolder("benchmark-folder", model, failed);
    const auto done = Clock::now();
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    std::printf("build the face model: %.2f s\n", seconds(built - start));
    std::printf("write the program folder: %.2f s%s\n", seconds(done - built), written ? "" : " (failed)");
    return 0;
}
