/*
 * Builds texture-morph files. quantizeEgtMorph turns three float planes into one EgtMorphRecord
 * under a single scale. encodeEgt then lays the records out in the shared morph-file layout, with
 * header words rows, cols, symmetric count, asymmetric count and basis id.
 */
#include "EgtWriter.h"

#include "MorphFileLayout.h"
#include "Quantize.h"

namespace modelfiles {
namespace {

void encodeMorph(LeBytes& out, const EgtMorphRecord& morph)
{
    out.f32(morph.scale);
    // The planes are written red, green, blue, each in full before the next, as one signed byte
    // per texel and with no count.
    for (const auto& plane : morph.planes)
        for (int8_t value : plane)
            out.i8(value);
}

} // namespace

EgtMorphRecord quantizeEgtMorph(const std::array<std::vector<float>, 3>& planes)
{
    EgtMorphRecord morph;
    // One scale covers all three planes. Example: a largest magnitude of 2.54 gives a scale of
    // 0.02, so 1.0 is stored as 50 and -2.54 as -127.
    morph.scale = quantizationScale(largestMagnitude(planes), 127);
    for (size_t k = 0; k < planes.size(); ++k) {
        morph.planes[k].reserve(planes[k].size());
        for (float value : planes[k])
            morph.planes[k].push_back(quantizeToInt8(value, morph.scale));
    }
    return morph;
}

Bytes encodeEgt(const EgtContent& content)
{
    return encodeMorphFile("QXEGT003",
                           {content.rows, content.cols, uint32_t(fileCount(content.symmetric.size())),
                            uint32_t(fileCount(content.asymmetric.size())), uint32_t(content.basisId)},
                           content.symmetric, content.asymmetric, encodeMorph);
}

bool writeEgtFile(const std::string& path, const EgtContent& content)
{
    return writeFileBytes(path, encodeEgt(content));
}

} // namespace modelfiles
