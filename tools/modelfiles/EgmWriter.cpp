/*
 * Builds geometry-morph files. quantizeEgmMorph turns float displacements into an EgmMorphRecord.
 * encodeEgm then lays the records out in the shared morph-file layout, with header words vertex
 * count, symmetric count, asymmetric count and basis id, and the remaining words zero.
 */
#include "EgmWriter.h"

#include "MorphFileLayout.h"
#include "Quantize.h"

namespace modelfiles {
namespace {

// Each morph is its float scale followed by x, y and z as int16 for each vertex. No count is
// written, so a reader relies on the header vertex count.
void encodeMorph(LeBytes& out, const EgmMorphRecord& morph)
{
    out.f32(morph.scale);
    for (const auto& delta : morph.deltas)
        for (int16_t component : delta)
            out.i16(component);
}

} // namespace

EgmMorphRecord quantizeEgmMorph(const std::vector<std::array<float, 3>>& displacements)
{
    EgmMorphRecord morph;
    // Example: a largest component of 3.2767 gives a scale of 0.0001, so 3.2767 is stored as 32767
    // and -1.0 as -10000.
    morph.scale = quantizationScale(largestMagnitude(displacements), 32767);
    morph.deltas.reserve(displacements.size());
    for (const auto& d : displacements)
        morph.deltas.push_back({quantizeToInt16(d[0], morph.scale), quantizeToInt16(d[1], morph.scale),
                                quantizeToInt16(d[2], morph.scale)});
    return morph;
}

Bytes encodeEgm(const EgmContent& content)
{
    return encodeMorphFile("QXEGM002",
                           {content.vertexCount, uint32_t(fileCount(content.symmetric.size())),
                            uint32_t(fileCount(content.asymmetric.size())), uint32_t(content.basisId)},
                           content.symmetric, content.asymmetric, encodeMorph);
}

bool writeEgmFile(const std::string& path, const EgmContent& content)
{
    return writeFileBytes(path, encodeEgm(content));
}

} // namespace modelfiles
