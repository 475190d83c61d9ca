#include "common/ModelFileOpen.h"

namespace {

constexpr uint64_t kSignatureBytes = 8;
constexpr uint64_t kHeaderBytes = 14 * 4;

#ifndef RAVELFIT_LIBRARY
void selectKey(QanModelFile& file, ScrambledFileKind kind, uint8_t mode)
{
    switch (kind) {
    case ScrambledFileKind::Tri:
        qutSelectTriKey(file, mode);
        break;
    case ScrambledFileKind::Egm:
        qutSelectEgmKey(file, mode);
        break;
    case ScrambledFileKind::Egt:
        qutSelectEgtKey(file, mode);
        break;
    }
}
#endif

} // namespace

std::unique_ptr<QanModelFile> qanOpenModelFile(const std::string& path, const char* signature,
                                               [[maybe_unused]] ScrambledFileKind kind, int32_t header[14],
                                               QanReadBudget& budget)
{
    auto file = std::make_unique<QanModelFile>(signature);
#ifndef RAVELFIT_LIBRARY
    const uint8_t mode = qutBinaryFileMode(path);
    if (mode == 255)
        return nullptr;
    selectKey(*file, kind, mode);
#endif
    // The header of a scrambled file is stored plain.
    if (!file->openRead(path) || !file->readRaw(header, 4, 14) || !budget.start(path, kSignatureBytes + kHeaderBytes))
        return nullptr;
    return file;
}
