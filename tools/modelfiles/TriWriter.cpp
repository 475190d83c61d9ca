/*
 * Encodes a triangle-mesh file as a list of byte units rather than a single buffer; each unit is
 * one read call of a reader. joinUnits concatenates the units for writeTriFile. encodeTriUnits
 * writes the header, geometry, labels, texture coordinates and morphs, in that order, through one
 * UnitWriter. The counts written in the header must match what the later sections emit. Names use
 * 8- or 16-bit characters according to wideNames.
 */
#include "TriWriter.h"

namespace modelfiles {
namespace {

// These bit flags are or-ed into the header's flag word.
constexpr int32_t kFlagTextureCoordinates = 1;
constexpr int32_t kFlagWideNames = 2;

class UnitWriter {
public:
    explicit UnitWriter(bool wideNames) : wideNames_(wideNames) {}

    // Everything written until the next call of endUnit forms one read call.
    LeBytes& unit() { return current_; }
    // An empty current unit is dropped. Ending twice, or ending after writing nothing (an empty
    // quad list, for example), adds no zero-length unit.
    void endUnit()
    {
        if (!current_.bytes().empty())
            units_.push_back(current_.take());
        current_ = LeBytes();
    }

    // An empty name is stored with length 0; others count a terminating zero character.
    void name(const std::u16string& text)
    {
        // Example: u"ab" is stored as count 3 in its own unit, then a, b and 0 in a second unit,
        // which is 3 bytes narrow or 6 bytes wide.
        unit().i32(text.empty() ? 0 : fileCount(text.size() + 1));
        endUnit();
        if (text.empty())
            return;
        // Narrow names keep only the low byte of each unit.
        for (char16_t c : text + u'\0') {
            if (wideNames_)
                unit().u16(c);
            else
                unit().u8(static_cast<uint8_t>(c));
        }
        endUnit();
    }

    // Moves the ended units out; bytes still in current_ that were never ended are not included.
    std::vector<Bytes> take() { return std::move(units_); }

private:
    bool wideNames_;
    LeBytes current_;
    std::vector<Bytes> units_;
};

// Every target position of every target morph counts as an extra vertex. writeGeometry stores
// these positions right after the regular vertices.
int32_t extraVertexCount(const TriContent& content)
{
    size_t count = 0;
    for (const TriTargetMorph& morph : content.targetMorphs)
        count += morph.targets.size();
    return fileCount(count);
}

// Coordinates are per vertex when neither face index list has entries. In that case the header's
// coordinate count is 0 and no index lists follow.
bool perVertexTextureCoordinates(const TriContent& content)
{
    return content.triangleTextureIndices.empty() && content.quadTextureIndices.empty();
}

void writeHeader(UnitWriter& out, const TriContent& content)
{
    LeBytes& h = out.unit();
    h.text("QXTRI003");
    h.i32(fileCount(content.vertices.size()));
    h.i32(fileCount(content.triangles.size()));
    h.i32(fileCount(content.quads.size()));
    h.i32(fileCount(content.labelledVertices.size()));
    h.i32(fileCount(content.surfacePoints.size()));
    h.i32(perVertexTextureCoordinates(content) ? 0 : fileCount(content.textureCoordinates.size()));
    h.i32((content.hasTextureCoordinates ? kFlagTextureCoordinates : 0) | (content.wideNames ? kFlagWideNames : 0));
    h.i32(fileCount(content.deltaMorphs.size()));
    h.i32(fileCount(content.targetMorphs.size()));
    h.i32(extraVertexCount(content));
    // Words 10 to 13 are zero, bringing the header to 14 int32 after the signature.
    for (int reserved = 10; reserved < 14; ++reserved)
        h.i32(0);
    out.endUnit();
}

// Every component of every record is written as an int32 into a single unit, which is dropped when
// the list is empty.
template <typename T, size_t N>
void writeInts(UnitWriter& out, const std::vector<std::array<T, N>>& records)
{
    for (const auto& record : records)
        for (T value : record)
            out.unit().i32(value);
    out.endUnit();
}

void writeGeometry(UnitWriter& out, const TriContent& content)
{
    // The regular vertices and then all target-morph positions form one float unit, matching the
    // header's vertex and extra-vertex counts.
    for (const auto& v : content.vertices)
        out.unit().f32s({v[0], v[1], v[2]});
    for (const TriTargetMorph& morph : content.targetMorphs)
        for (const auto& v : morph.targets)
            out.unit().f32s({v[0], v[1], v[2]});
    out.endUnit();
    writeInts(out, content.triangles);
    writeInts(out, content.quads);
}

void writeLabels(UnitWriter& out, const TriContent& content)
{
    // Each labelled vertex is an index unit, followed by the two units of its name.
    for (const TriLabelledVertex& label : content.labelledVertices) {
        out.unit().i32(label.vertexIndex);
        out.endUnit();
        out.name(label.name);
    }
    // Each surface point is a facet index unit, then a unit of three position floats, then its
    // name.
    for (const TriSurfacePoint& point : content.surfacePoints) {
        out.unit().i32(point.facetIndex);
        out.endUnit();
        out.unit().f32s({point.position[0], point.position[1], point.position[2]});
        out.endUnit();
        out.name(point.name);
    }
}

void writeTextureCoordinates(UnitWriter& out, const TriContent& content)
{
    if (!content.hasTextureCoordinates)
        return;
    for (const auto& uv : content.textureCoordinates)
        out.unit().f32s({uv[0], uv[1]});
    out.endUnit();
    // With per-vertex coordinates only the coordinate unit is written; the index lists follow only
    // when coordinates are per face.
    if (perVertexTextureCoordinates(content))
        return;
    writeInts(out, content.triangleTextureIndices);
    writeInts(out, content.quadTextureIndices);
}

void writeMorphs(UnitWriter& out, const TriContent& content)
{
    // A delta morph is its name, a scale unit, then one unit of three int16 for each delta.
    for (const TriDeltaMorph& morph : content.deltaMorphs) {
        out.name(morph.name);
        out.unit().f32(morph.scale);
        out.endUnit();
        for (const auto& delta : morph.deltas) {
            for (int16_t value : delta)
                out.unit().i16(value);
            out.endUnit();
        }
    }
    // A target morph is its name, its index count as its own unit, and then all its indices in one
    // unit. Its positions were already written with the geometry.
    for (const TriTargetMorph& morph : content.targetMorphs) {
        out.name(morph.name);
        out.unit().i32(fileCount(morph.vertexIndices.size()));
        out.endUnit();
        for (int32_t index : morph.vertexIndices)
            out.unit().i32(index);
        out.endUnit();
    }
}

} // namespace

std::vector<Bytes> encodeTriUnits(const TriContent& content)
{
    UnitWriter out(content.wideNames);
    writeHeader(out, content);
    writeGeometry(out, content);
    writeLabels(out, content);
    writeTextureCoordinates(out, content);
    writeMorphs(out, content);
    return out.take();
}

// Concatenates the units in order; nothing separates them in the file.
Bytes joinUnits(const std::vector<Bytes>& units)
{
    Bytes joined;
    for (const Bytes& unit : units)
        joined.insert(joined.end(), unit.begin(), unit.end());
    return joined;
}

bool writeTriFile(const std::string& path, const TriContent& content)
{
    return writeFileBytes(path, joinUnits(encodeTriUnits(content)));
}

} // namespace modelfiles
