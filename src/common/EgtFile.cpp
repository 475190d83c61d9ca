#include "common/EgtFile.h"

#include "common/ModelFileOpen.h"

std::unique_ptr<QutBinaryFileC> qanOpenEgtFile(const std::string& path, QanEgtLayout& layout, bool& headerRead)
{
    headerRead = false;
    int32_t header[14] = {};
    QanReadBudget budget;
    auto file = qanOpenModelFile(path, "QXEGT003", ScrambledFileKind::Egt, header, budget);
    if (!file)
        return nullptr;
    layout.rows = uint32_t(header[0]);
    layout.cols = uint32_t(header[1]);
    layout.symmetricCount = uint32_t(header[2]);
    layout.asymmetricCount = uint32_t(header[3]);
    layout.basisId = header[4];
    headerRead = true;
    // Every morph is a 4-byte scale and three planes of rows x cols bytes; the planes are checked
    // on their own first so that the per-morph size cannot overflow.
    QanReadBudget planes = budget;
    const uint64_t morphCount = uint64_t(layout.symmetricCount) + layout.asymmetricCount;
    if (morphCount > 0 && !planes.take({3, layout.rows, layout.cols}))
        return nullptr;
    if (!budget.take({4 + 3 * uint64_t(layout.rows) * layout.cols, morphCount}))
        return nullptr;
    return file;
}

bool qanIsEgtFile(const std::string& path)
{
    return QutBinaryFileC("QXEGT003").isFileOfType(path);
}
