/*
 * Serialises a CtlContent into control-file bytes through one LeBytes buffer. The fields go in
 * this order: the signature, which wideNames chooses, then the two basis ids, the four sizes, the
 * four named lists, and finally the statistics. The call order in encodeCtl is therefore the file
 * layout. No statistic vector is preceded by its length, so a reader must derive every length from
 * the sizes.
 */
#include "CtlWriter.h"

namespace modelfiles {
namespace {

void encodeName(LeBytes& out, const CtlNamedControl& control, bool wide)
{
    if (wide) {
        // Wide names are an int32 count of UTF-16 units followed by each unit as two bytes. Narrow
        // names are a count of chars followed by the chars. Neither form has a terminator.
        out.i32(fileCount(control.wideName.size()));
        for (char16_t unit : control.wideName)
            out.u16(static_cast<uint16_t>(unit));
    } else {
        out.i32(fileCount(control.name.size()));
        out.text(control.name);
    }
}

void encodeNamedLists(LeBytes& out, const CtlContent& content)
{
    for (const auto& list : content.named) {
        // Each of the four lists is an int32 control count, then for each control its direction
        // floats, written without a length, and then its name.
        out.i32(fileCount(list.size()));
        for (const auto& control : list) {
            out.f32s(control.direction);
            encodeName(out, control, content.wideNames);
        }
    }
}

void encodeStatistics(LeBytes& out, const CtlContent& content)
{
    for (const auto& group : content.linear)
        for (const auto& control : group)
            for (const auto& channel : control) {
                out.f32s(channel.direction);
                out.f32(channel.offset);
            }
    // A race morph is written for every ordered pair of distinct groups, source-major; with 5
    // groups that is 20 records, and the diagonal is skipped.
    for (int source = 0; source < kCtlGroupCount; ++source)
        for (int target = 0; target < kCtlGroupCount; ++target) {
            if (source == target)
                continue;
            const CtlRaceMorph& morph = content.race[source][target];
            out.f32s(morph.shape);
            out.f32s(morph.texture);
            out.f32(morph.offset);
        }
    for (const auto& group : content.groups) {
        out.f32s(group.meanShape);
        out.f32s(group.meanTexture);
        out.f32s(group.joint);
        out.f32s(group.whitenShape);
        out.f32s(group.whitenTexture);
    }
    // When genders is empty, nothing follows the group statistics.
    for (const auto& gender : content.genders) {
        out.f32s(gender.meanShape);
        out.f32s(gender.meanTexture);
        out.f32s(gender.joint);
    }
}

} // namespace

Bytes encodeCtl(const CtlContent& content)
{
    LeBytes out;
    out.text(content.wideNames ? "QXCTL002" : "QXCTL001");
    out.i32(content.geometryBasisId);
    out.i32(content.textureBasisId);
    for (int32_t size : content.sizes)
        out.i32(size);
    encodeNamedLists(out, content);
    encodeStatistics(out, content);
    return out.take();
}

bool writeCtlFile(const std::string& path, const CtlContent& content)
{
    return writeFileBytes(path, encodeCtl(content));
}

} // namespace modelfiles
