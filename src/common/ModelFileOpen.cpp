/*
 * Opens a model file and reads its plain 14-int header. The budget starts after the 8 signature
 * bytes and 56 header bytes, 64 in all, and a failing step gives null.
 */
#include "common/ModelFileOpen.h"

namespace {

constexpr uint64_t kSignatureBytes = 8;
constexpr uint64_t kHeaderBytes = 14 * 4;

} // namespace

std::unique_ptr<QutBinaryFileC> qanOpenModelFile(const std::string& path, const char* signature, ScrambledFileKind kind,
                                                 int32_t header[14], QanReadBudget& budget)
{
    auto file = qanMakeModelFile(path, signature, kind);
    // The header of a scrambled file is stored plain.
    if (!file || !file->openRead(path) || !file->readRaw(header, 4, 14) ||
        !budget.start(path, kSignatureBytes + kHeaderBytes))
        return nullptr;
    return file;
}
