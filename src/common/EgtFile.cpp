#include "common/EgtFile.h"

#include "common/ModelFileOpen.h"

namespace {

// Rows are read one call each, straight into the plane: in a scrambled file every row is its own
// cipher unit, its whole 8-byte blocks enciphered and its tail plain.
bool readPlane(QanModelFile& file, unsigned rows, unsigned cols, QanEgtPlane& plane)
{
    // A plane without rows or columns stays empty: the library's images have no zero sides.
    if (rows == 0 || cols == 0)
        return true;
    plane.resize(cols, rows);
    for (unsigned row = 0; row < rows; ++row)
        if (!file.read(plane.rowPtr(row), 1, cols))
            return false;
    return true;
}

bool readMorphs(QanModelFile& file, unsigned rows, unsigned cols, std::vector<QanEgtMorph>& morphs)
{
    for (QanEgtMorph& morph : morphs) {
        if (!file.read(&morph.scale, 4, 1))
            return false;
        for (QanEgtPlane& plane : morph.planes)
            if (!readPlane(file, rows, cols, plane))
                return false;
    }
    return true;
}

} // namespace

bool qanReadEgtFile(const std::string& path, int32_t& basisId, std::vector<QanEgtMorph>& symmetric,
                    std::vector<QanEgtMorph>& asymmetric)
{
    int32_t header[14] = {};
    QanReadBudget budget;
    const auto file = qanOpenModelFile(path, "QXEGT003", ScrambledFileKind::Egt, header, budget);
    if (!file)
        return false;
    const uint32_t rows = uint32_t(header[0]);
    const uint32_t cols = uint32_t(header[1]);
    const uint32_t symmetricCount = uint32_t(header[2]);
    const uint32_t asymmetricCount = uint32_t(header[3]);
    basisId = header[4];
    symmetric.clear();
    asymmetric.clear();
    // Every morph is a 4-byte scale and three planes of rows x cols bytes; the planes are checked
    // on their own first so that the per-morph size cannot overflow.
    QanReadBudget planes = budget;
    const uint64_t morphCount = uint64_t(symmetricCount) + asymmetricCount;
    if (morphCount > 0 && !planes.take({3, rows, cols}))
        return false;
    if (!budget.take({4 + 3 * uint64_t(rows) * cols, morphCount}))
        return false;
    symmetric.resize(symmetricCount);
    asymmetric.resize(asymmetricCount);
    return readMorphs(*file, rows, cols, symmetric) && readMorphs(*file, rows, cols, asymmetric);
}

bool qanIsEgtFile(const std::string& path)
{
    return QutBinaryFileC("QXEGT003").isFileOfType(path);
}
