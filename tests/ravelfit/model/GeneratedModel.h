#pragma once
// The fitting model that the build generates into the program folder's "Internal\", for the
// tests and benchmarks that read it (their targets define RAVELFIT_PROGRAM_FOLDER).

#include "ravelfit/model/Mv3LkSam.h"

#include <string>

inline const std::string generatedProgramFolder = RAVELFIT_PROGRAM_FOLDER;

// Loads the nine files the fit loads, by the names the program passes; throws as Mv3LkSam::load.
inline void loadGeneratedModel(Mv3LkSam& sam)
{
    const std::string dir = generatedProgramFolder + "/Internal/";
    sam.load(dir + "qd.tri", dir + "qd.bmp", dir + "qd.egm", dir + "qd.egt", dir + "qdH.egt", dir + "qdF.egt",
             dir + "qdP.egt");
}
