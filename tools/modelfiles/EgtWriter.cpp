#include "EgtWriter.h"

#include "Quantize.h"

namespace modelfiles {
namespace {

void encodeMorph(LeBytes& out, const EgtMorphRecord& morph)
{
    out.f32(morph.scale);
    for (const auto& plane : morph.planes)
        for (int8_t value : plane)
            out.i8(value);
}

} // namespace

EgtMorphRecord quantizeEgtMorph(const std::array<std::vector<float>, 3>& planes)
{
    float largest = 0.0f;
    for (const auto& plane : planes)
        for (float value : plane)
            largest = std::max(largest, std::abs(value));

    EgtMorphRecord morph;
    morph.scale = quantizationScale(largest, 127);
    for (size_t k = 0; k < planes.size(); ++k) {
        morph.planes[k].reserve(planes[k].size());
        for (float value : planes[k])
            morph.planes[k].push_back(quantizeToInt8(value, morph.scale));
    }
    return morph;
}

Bytes encodeEgt(const EgtContent& content)
{
    LeBytes out;
    out.text("QXEGT003");
    out.u32(content.rows);
    out.u32(content.cols);
    out.i32(fileCount(content.symmetric.size()));
    out.i32(fileCount(content.asymmetric.size()));
    out.i32(content.basisId);
    for (int reserved = 5; reserved < 14; ++reserved)
        out.i32(0);
    for (const auto& morph : content.symmetric)
        encodeMorph(out, morph);
    for (const auto& morph : content.asymmetric)
        encodeMorph(out, morph);
    return out.take();
}

bool writeEgtFile(const std::string& path, const EgtContent& content)
{
    return writeFileBytes(path, encodeEgt(content));
}

} // namespace modelfiles
