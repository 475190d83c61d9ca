// How long the build step takes to make the face model and to write the program folder.
#include "modelgen/paint/BakedShading.h"
#include "modelgen/modes/FaceModel.h"
#include "modelgen/output/ProgramFolder.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

int main()
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const modelgen::FaceModel model = modelgen::buildFaceModel(modelgen::kDefaultSeed);
    const auto built = Clock::now();
    std::string failed;
    const bool written = modelgen::writeProgramFolder("benchmark-folder", model, failed);
    const auto done = Clock::now();
    // Once more on its own: the share of the model's build that the head's own shading takes.
    const std::vector<double> openness = modelgen::skinOpenness(model.mesh);
    const auto shaded = Clock::now();
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    std::printf("build the face model: %.2f s\n", seconds(built - start));
    std::printf("of which the head's own shading: %.2f s (%zu skin vertices)\n", seconds(shaded - done),
                openness.size());
    std::printf("write the program folder: %.2f s%s\n", seconds(done - built), written ? "" : " (failed)");
    return 0;
}
