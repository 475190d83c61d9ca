// Writes the program folder of our own face model into the folder given as the first argument,
// and pictures of the faces into the folder given as the optional second one.
#include "modelgen/modes/FaceModel.h"
#include "modelgen/output/Previews.h"
#include "modelgen/output/ProgramFolder.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: modelgen OUTPUT-FOLDER [PREVIEW-FOLDER]\n");
        return 2;
    }
    const modelgen::FaceModel model = modelgen::buildFaceModel(modelgen::kDefaultSeed);
    std::string failed;
    if (!modelgen::writeProgramFolder(argv[1], model, failed)) {
        std::fprintf(stderr, "modelgen: cannot write %s\n", failed.c_str());
        return 1;
    }
    if (argc == 3 && !modelgen::writePreviews(argv[2], model)) {
        std::fprintf(stderr, "modelgen: cannot write the previews into %s\n", argv[2]);
        return 1;
    }
    return 0;
}
