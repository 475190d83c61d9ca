/*
 * Reads a TRI mesh. qanOpenModelFile checks the signature, fills fourteen header words and sets up
 * the read budget. TriHeader widens the first ten words into counts. TriBodyReader then reads
 * geometry, labelled vertices, surface points, texture coordinates, delta morphs and target
 * morphs, in that order. Each section starts where the previous one left the file, so this order
 * must match the file layout. The whole result is built in a local mesh and moved out only after
 * every section has passed its checks.
 */
#include "common/TriFile.h"

#include "common/LastError.h"
#include "common/ModelFileOpen.h"
#include "common/ScaledDeltas.h"

#include <utility>

namespace {

// Bits of header word 6.
constexpr uint32_t kFlagTextureCoordinates = 1;
constexpr uint32_t kFlagWideNames = 2;

struct TriHeader {
    uint64_t vertexCount;   // V
    uint64_t triangleCount; // T
    uint64_t quadCount;     // Q
    uint64_t labelledVertexCount;
    uint64_t surfacePointCount;
    uint64_t textureCoordinateCount; // X; 0 = one per vertex
    uint32_t flags;
    uint64_t deltaMorphCount;
    uint64_t targetMorphCount;
    uint64_t extraVertexCount; // K

    // Each word goes through uint32 before widening, so a word of -1 becomes 4294967295 rather
    // than a huge 64-bit count. Sums of two counts then cannot overflow. Words 10 to 13 are
    // ignored here.
    explicit TriHeader(const int32_t (&words)[14])
        : vertexCount(uint32_t(words[0])), triangleCount(uint32_t(words[1])), quadCount(uint32_t(words[2])),
          labelledVertexCount(uint32_t(words[3])), surfacePointCount(uint32_t(words[4])),
          textureCoordinateCount(uint32_t(words[5])), flags(uint32_t(words[6])), deltaMorphCount(uint32_t(words[7])),
          targetMorphCount(uint32_t(words[8])), extraVertexCount(uint32_t(words[9]))
    {}
    bool wideNames() const { return flags & kFlagWideNames; }
    bool hasTextureCoordinates() const { return flags & kFlagTextureCoordinates; }
    // Quads count as two facets each. For example, T = 10 and Q = 3 give 16 facets, so surface
    // point facet indices 0 to 15 are valid.
    uint64_t facetCount() const { return triangleCount + 2 * quadCount; }
};

// Reads the body section by section, each array in the one read call that the format
// fixes (a scrambled file deciphers call by call). Every count is taken from the read
// budget before anything is sized from it, and every index is checked against the
// counts it refers to.
class TriBodyReader {
public:
    // Holds references only, so the reader must not outlive path, file, budget or header. In
    // qanReadTriFile it is a temporary.
    TriBodyReader(const std::string& path, QutBinaryFileC& file, QanReadBudget& budget, const TriHeader& header)
        : path_(path), file_(file), budget_(budget), header_(header)
    {}

    bool read(QanTriMesh& mesh)
    {
        // The && chain stops at the first failing section, which has already set the last error.
        return reserveFixedParts() && readGeometry(mesh) && readLabelledVertices(mesh) && readSurfacePoints(mesh) &&
               readTextureCoordinates(mesh) && readDeltaMorphs(mesh) && readTargetMorphs(mesh);
    }

private:
    // Returns false so that it can end a boolean chain.
    bool corrupt() const
    {
        lastErrorSet(LE_FILE_CORRUPT, path_);
        return false;
    }

    // The smallest number of bytes each record list needs, before any list is sized.
    bool reserveFixedParts()
    {
        const TriHeader& h = header_;
        // Records are sized as follows: a label is index 4 + name length 4; a surface point is
        // facet 4 + position 12 + name length 4; a delta morph is name length 4 + scale 4 + 6
        // bytes per vertex. For example, V = 100 with 5 delta morphs takes 5 records of 608 bytes.
        // Name characters are taken later, in readName.
        return budget_.take({h.vertexCount + h.extraVertexCount, 12}) && budget_.take({h.triangleCount, 12}) &&
               budget_.take({h.quadCount, 16}) && budget_.take({h.labelledVertexCount, 4 + 4}) &&
               budget_.take({h.surfacePointCount, 4 + 12 + 4}) &&
               budget_.take({h.deltaMorphCount, 4 + 4 + 6 * h.vertexCount}) &&
               budget_.take({h.targetMorphCount, 4 + 4});
    }

    template <typename T>
    bool readArray(std::vector<T>& items, uint64_t count)
    {
        // A zero count still resizes to empty, but issues no read call.
        items.resize(count);
        return items.empty() || file_.read(items.data(), sizeof(T), items.size());
    }

    template <std::size_t N>
    bool indicesBelow(const std::vector<std::array<int32_t, N>>& records, uint64_t limit) const
    {
        // Any negative value or value at or above limit fails the whole list.
        for (const auto& record : records)
            for (int32_t index : record)
                if (index < 0 || uint64_t(index) >= limit)
                    return false;
        return true;
    }

    static bool indexBelow(int32_t index, uint64_t limit) { return index >= 0 && uint64_t(index) < limit; }

    bool readGeometry(QanTriMesh& mesh)
    {
        // The V base vertices and K extra vertices are one array, with the extra ones after the
        // base ones. Faces are checked against V only, so they cannot refer to extra vertices.
        if (!readArray(mesh.vertices, header_.vertexCount + header_.extraVertexCount) ||
            !readArray(mesh.triangles, header_.triangleCount) || !readArray(mesh.quads, header_.quadCount))
            return false;
        if (!indicesBelow(mesh.triangles, header_.vertexCount) || !indicesBelow(mesh.quads, header_.vertexCount))
            return corrupt();
        return true;
    }

    // A length that counts a terminating character, then the characters; the name is all
    // but the last one. Lengths 0 and 1 both give an empty name.
    bool readName(std::string& name, std::wstring& wideName)
    {
        int32_t length = 0;
        if (!file_.read(&length, 4, 1))
            return false;
        if (length < 0)
            return corrupt();
        if (length == 0)
            return true;
        const uint64_t characterSize = header_.wideNames() ? 2 : 1;
        if (!budget_.take({uint64_t(length), characterSize}))
            return false;
        if (header_.wideNames()) {
            std::wstring characters(size_t(length), L'\0');
            static_assert(sizeof(wchar_t) == 2, "wide names are UTF-16");
            if (!file_.read(characters.data(), 2, characters.size()))
                return false;
            // For example, length 5 with the characters "abcd" and a terminator gives "abcd".
            wideName = characters.substr(0, characters.size() - 1);
        } else {
            std::string characters(size_t(length), '\0');
            if (!file_.read(characters.data(), 1, characters.size()))
                return false;
            name = characters.substr(0, characters.size() - 1);
        }
        return true;
    }

    bool readLabelledVertices(QanTriMesh& mesh)
    {
        mesh.labelledVertices.resize(header_.labelledVertexCount);
        for (QanTriLabelledVertex& label : mesh.labelledVertices) {
            // The flag records which of name and wideName holds the text.
            label.wide = header_.wideNames();
            if (!file_.read(&label.vertexIndex, 4, 1) || !readName(label.name, label.wideName))
                return false;
            if (!indexBelow(label.vertexIndex, header_.vertexCount))
                return corrupt();
        }
        return true;
    }

    bool readSurfacePoints(QanTriMesh& mesh)
    {
        mesh.surfacePoints.resize(header_.surfacePointCount);
        for (QanTriSurfacePoint& point : mesh.surfacePoints) {
            point.wide = header_.wideNames();
            // Three separate read calls, matching the format's per-field layout.
            if (!file_.read(&point.facetIndex, 4, 1) || !file_.read(point.position.data(), 4, 3) ||
                !readName(point.name, point.wideName))
                return false;
            if (!indexBelow(point.facetIndex, header_.facetCount()))
                return corrupt();
        }
        return true;
    }

    bool readTextureCoordinates(QanTriMesh& mesh)
    {
        if (!header_.hasTextureCoordinates())
            return true;
        const uint64_t count = header_.textureCoordinateCount;
        if (count == 0) {
            // One coordinate per vertex, no index records.
            return budget_.take({header_.vertexCount, 8}) && readArray(mesh.textureCoordinates, header_.vertexCount);
        }
        // All three lists are taken from the budget before any is sized. For example, X = 50, T =
        // 10, Q = 2 takes 400, 120 and 32 bytes.
        if (!budget_.take({count, 8}) || !budget_.take({header_.triangleCount, 12}) ||
            !budget_.take({header_.quadCount, 16}))
            return false;
        if (!readArray(mesh.textureCoordinates, count) ||
            !readArray(mesh.triangleTextureIndices, header_.triangleCount) ||
            !readArray(mesh.quadTextureIndices, header_.quadCount))
            return false;
        // Texture indices refer to the X coordinates, not to vertices.
        if (!indicesBelow(mesh.triangleTextureIndices, count) || !indicesBelow(mesh.quadTextureIndices, count))
            return corrupt();
        return true;
    }

    bool readDeltaMorphs(QanTriMesh& mesh)
    {
        mesh.deltaMorphs.resize(header_.deltaMorphCount);
        for (QanTriDeltaMorph& morph : mesh.deltaMorphs) {
            morph.wide = header_.wideNames();
            if (!readName(morph.name, morph.wideName) || !qanReadScaledDeltas(file_, header_.vertexCount, morph.deltas))
                return false;
        }
        return true;
    }

    // Each target morph owns the next n extra vertices; together they must own all K.
    bool readTargetMorphs(QanTriMesh& mesh)
    {
        // For example, V = 100, K = 30, with targets of 10 and 20: the first gets baseIndex 100,
        // the second 110, and next ends at 130, which equals end. With counts 10 and 15, next
        // stops at 125 and the file is corrupt.
        uint64_t next = header_.vertexCount;
        const uint64_t end = header_.vertexCount + header_.extraVertexCount;
        mesh.targetMorphs.resize(header_.targetMorphCount);
        for (QanTriTargetMorph& morph : mesh.targetMorphs) {
            morph.wide = header_.wideNames();
            int32_t count = 0;
            if (!readName(morph.name, morph.wideName) || !file_.read(&count, 4, 1))
                return false;
            // The count is checked against what remains before it is budgeted or sized, so next
            // never passes end.
            if (count < 0 || uint64_t(count) > end - next)
                return corrupt();
            // This fits in int32 because V + K was checked against INT32_MAX before the body was
            // read.
            morph.baseIndex = int32_t(next);
            if (!budget_.take({uint64_t(count), 4}) || !readArray(morph.vertexIndices, uint64_t(count)))
                return false;
            // A target's vertex indices name base vertices only.
            for (int32_t index : morph.vertexIndices)
                if (!indexBelow(index, header_.vertexCount))
                    return corrupt();
            next += uint64_t(count);
        }
        return next == end || corrupt();
    }

    const std::string& path_;
    QutBinaryFileC& file_;
    QanReadBudget& budget_;
    const TriHeader& header_;
};

} // namespace

bool qanReadTriFile(const std::string& path, QanTriMesh& mesh)
{
    int32_t words[14] = {};
    QanReadBudget budget;
    // On failure, the open has already set the last error.
    const auto file = qanOpenModelFile(path, "QXTRI003", ScrambledFileKind::Tri, words, budget);
    if (!file)
        return false;
    const TriHeader header(words);
    // Vertex indices are stored as int32: more vertices could not be addressed.
    if (header.vertexCount + header.extraVertexCount > uint64_t(INT32_MAX)) {
        lastErrorSet(LE_FILE_CORRUPT, path);
        return false;
    }
    QanTriMesh read;
    if (!TriBodyReader(path, *file, budget, header).read(read))
        return false;
    mesh = std::move(read);
    return true;
}

bool qanIsTriFile(const std::string& path)
{
    // A temporary object, used only for its signature; isFileOfType ignores the mode digit.
    return QutBinaryFileC("QXTRI003").isFileOfType(path);
}
