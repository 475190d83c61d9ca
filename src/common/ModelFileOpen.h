#pragma once
// Opening of scrambled model files (TRI, EGM, EGT) for reading: the program probes the mode digit
// and keys the file; the library reads plain files only, so a scrambled one fails at open.

#include "common/QanReadBudget.h"

#include <cstdint>
#include <memory>
#include <string>

#ifdef RAVELFIT_LIBRARY
#include "common/QutBinaryFile.h"
using QanModelFile = QutBinaryFileC;
// The library has no keys; the kind only names the file being opened.
enum class ScrambledFileKind { Tri, Egm, Egt };
#else
#include "common/QutBinaryFilePrp.h"
#include "common/ScrambleKeys.h"
using QanModelFile = QutBinaryFilePrpC;
#endif

// Opens `path` with `signature`, keyed for its scramble mode (program only), reads the 56-byte
// plain header into `header` and starts `budget` after it. Null with the last error set on failure.
std::unique_ptr<QanModelFile> qanOpenModelFile(const std::string& path, const char* signature, ScrambledFileKind kind,
                                               int32_t header[14], QanReadBudget& budget);
