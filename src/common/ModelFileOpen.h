#pragma once
// Opening of model files (TRI, EGM, EGT) for reading. Each deliverable makes the file object
// at link time: the program's probes the scramble mode and keys the file; the library's reads
// plain files only, so a scrambled one fails at open.

#include "common/QanReadBudget.h"
#include "common/QutBinaryFile.h"

#include <cstdint>
#include <memory>
#include <string>

// Which key set a scrambled file of this kind uses (the library only names the file by it).
enum class ScrambledFileKind { Tri, Egm, Egt };

// The deliverable's file object for `path`, not yet open. Null with the last error set when the
// program cannot read the file's mode digit.
std::unique_ptr<QutBinaryFileC> qanMakeModelFile(const std::string& path, const char* signature,
                                                 ScrambledFileKind kind);

// Opens `path` with `signature`, reads the 56-byte plain header into `header` and starts
// `budget` after it. Null with the last error set on failure.
std::unique_ptr<QutBinaryFileC> qanOpenModelFile(const std::string& path, const char* signature, ScrambledFileKind kind,
                                                 int32_t header[14], QanReadBudget& budget);
