// The program's model files: keyed for the scramble mode their signature names.
#include "common/ModelFileOpen.h"

#include "plastiq/util/QutBinaryFilePrp.h"
#include "plastiq/util/ScrambleKeys.h"

namespace {

// A kind outside the three cases selects no key.
void selectKey(QutBinaryFilePrpC& file, ScrambledFileKind kind, uint8_t mode)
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

} // namespace

std::unique_ptr<QutBinaryFileC> qanMakeModelFile(const std::string& path, const char* signature, ScrambledFileKind kind)
{
    const uint8_t mode = qutBinaryFileMode(path);
    // Mode 255 makes the result null, so callers must check for it; any other mode keys the new
    // file.
    if (mode == 255)
        return nullptr;
    auto file = std::make_unique<QutBinaryFilePrpC>(signature);
    selectKey(*file, kind, mode);
    return file;
}
