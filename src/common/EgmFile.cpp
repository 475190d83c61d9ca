/*
 * Reads a geometry-morph file. qanOpenModelFile reads the header and starts the budget. The
 * header's vertex and morph counts are then checked against the bytes left before any array is
 * sized. Symmetric morphs are read before asymmetric ones.
 */
#include "common/EgmFile.h"

#include "common/ModelFileOpen.h"
#include "common/ScaledDeltas.h"

namespace {

bool readMorphs(QutBinaryFileC& file, uint32_t vertexCount, std::vector<QanGeometryMorph>& morphs)
{
    for (QanGeometryMorph& morph : morphs)
        if (!qanReadScaledDeltas(file, vertexCount, morph))
            return false;
    return true;
}

} // namespace

bool qanReadEgmFile(const std::string& path, int32_t& basisId, std::vector<QanGeometryMorph>& symmetric,
                    std::vector<QanGeometryMorph>& asymmetric)
{
    int32_t header[14] = {};
    QanReadBudget budget;
    const auto file = qanOpenModelFile(path, "QXEGM002", ScrambledFileKind::Egm, header, budget);
    if (!file)
        return false;
    const uint32_t vertexCount = uint32_t(header[0]);
    const uint32_t symmetricCount = uint32_t(header[1]);
    const uint32_t asymmetricCount = uint32_t(header[2]);
    basisId = header[3];
    // Cleared only once the header is read, so a failed open leaves both arrays as they were.
    symmetric.clear();
    asymmetric.clear();
    // Every morph is a 4-byte scale and 6 bytes per vertex.
    if (!budget.take({4 + 6 * uint64_t(vertexCount), uint64_t(symmetricCount) + asymmetricCount}))
        return false;
    // Reached only when the budget held: for example, 5 morphs of 1000 vertices take 5 × 6004 =
    // 30020 bytes.
    symmetric.resize(symmetricCount);
    asymmetric.resize(asymmetricCount);
    return readMorphs(*file, vertexCount, symmetric) && readMorphs(*file, vertexCount, asymmetric);
}

bool qanIsEgmFile(const std::string& path)
{
    return QutBinaryFileC("QXEGM002").isFileOfType(path);
}
