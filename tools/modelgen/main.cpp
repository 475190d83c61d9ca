// Writes the program folder of our own face model into the folder given as the only argument.
#include "FaceModel.h"
#include "ProgramFolder.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: modelgen OUTPUT-FOLDER\n");
        return 2;
    }
    const modelgen::FaceModel model = modelgen::buildFaceModel(modelgen::kDefaultSeed);
    std::string failed;
    if (!modelgen::writeProgramFolder(argv[1], model, failed)) {
        std::fprintf(stderr, "modelgen: cannot write %s\n", failed.c_str());
        return 1;
    }
    return 0;
}
