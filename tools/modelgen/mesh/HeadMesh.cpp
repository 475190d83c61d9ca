#include "HeadMesh.h"

#include "modelgen/shape/Anatomy.h"
#include "EarMesh.h"
#include "EyeCap.h"
#include "modelgen/shape/HeadShape.h"
#include "LidRings.h"
#include "MouthRows.h"
#include "NeckRows.h"
#include "NoseUnderside.h"
#include "RayGrid.h"
#include "SkinGridLayout.h"
#include "TriangleFacing.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace modelgen {

namespace {

// Rounds of sliding the grid's vertices along the surface towards the middle of their neighbours:
// rays from one centre graze the sides of the nose and leave long thin triangles there.
constexpr int kRelaxRounds = 16;
constexpr int kLipRelaxRounds = 2; // for the nose lattice's row on the lip
constexpr double kRelaxStep = 0.6;
constexpr double kUpright = 0.2;      // least cosine between a moved triangle and the surface
constexpr double kRelaxBelow = -14.0; // height (cm) under which the grid is not relaxed

// A vertex and its texture coordinate.
struct Corner {
    int vertex, tex;
};

class Builder : public SkinGrid {
public:
    HeadMesh build();

    int gridVertex(int row, int column) const override { return grid_[row * kColumns + column]; }
    GridParam gridParam(int row, double column) const override { return {columnT(column), rowS(row)}; }
    int addVertex(const Vec3& p, const GridParam& g) override { return addSkinVertex(p, g); }
    const std::vector<Vec3>& positions() const override { return mesh_.skin.positions; }
    void addTriangle(const Triangle& t) override
    {
        mesh_.skin.triangles.push_back(t);
        mesh_.skin.texTriangles.push_back(t);
    }

private:
    int addSkinVertex(const Vec3& p, const GridParam& g);
    void buildGrid(const Block& left, const Block& right);
    void buildGridTriangles(const Block& left, const Block& right);
    void buildPoleCapTriangles(const PoleCap& cap);
    void buildSparseBandTriangles();
    // The two triangles of the grid's cell from (i, j) across `rows` rows and `columns` columns.
    void addGridQuad(int i, int j, int rows, int columns);
    // The texture coordinate of grid point (i, j), j up to kColumns, for a cell `cellColumns` wide.
    int gridTex(int i, int j, int cellColumns);
    Corner gridCorner(int i, int j, int cellColumns = 1);
    // Triangles between the edge l-r of a cell and the chain of points along its opposite edge: l takes
    // the first `split` links of the chain, r the rest.
    void fan(const Corner& l, const Corner& r, const std::vector<Corner>& chain, int split);
    // Returns the skin's rim vertices. The left eye lays its rings (rim in left-eye angles) into
    // `lid`; the right eye takes them from there, mirrored point by point.
    std::vector<int> buildLidRings(const std::vector<std::array<int, 2>>& cells, bool leftEye, LidRings& lid);
    void addSkinTriangle(Triangle t, Triangle tex);
    void buildNosePatch();
    void buildMirror();
    void relaxGrid();

    HeadMesh mesh_;
    std::vector<int> grid_; // vertex index of grid point (i, j), -1 inside an eye block
    std::vector<GridParam> params_;
    int topPole_ = -1, bottomPole_ = -1;
    EarMesh ears_{leftEarCells(), kColumns};
    std::vector<std::vector<int>> lidRingsLeft_, lidRingsRight_;
    Block nose_{};
    int noseFirst_ = 0;             // the nose patch's first vertex
    std::vector<int> noseMirror_;   // the mirror images of the nose patch's vertices
    std::vector<int> nosePinned_;   // vertices of the nose patch and round it that relaxing leaves alone
    std::vector<int> noseOnTheLip_; // vertices of the nose patch that relaxing moves only in its first rounds
    std::set<int> neckRow_;         // spread along the neck and its cut
    std::vector<int> mouthRows_;    // spread along the lips, rows on their borders
};

int Builder::addSkinVertex(const Vec3& p, const GridParam& g)
{
    mesh_.skin.positions.push_back(p);
    mesh_.skin.texCoords.push_back({skinU(g.t), skinV(g.s)});
    params_.push_back(g);
    return static_cast<int>(mesh_.skin.positions.size()) - 1;
}

void Builder::addSkinTriangle(Triangle t, Triangle tex)
{
    // Over the lower ends of the neck's muscles the skin turns towards the ray centre; it faces away from
    // the point inside the neck that its rows were spread from.
    const bool neck = std::all_of(t.begin(), t.end(), [&](int v) { return neckRow_.count(v) != 0; });
    if (!facesOutward(mesh_.skin.positions, t, neck ? kNeckSight : anatomy::rayCentre)) {
        std::swap(t[1], t[2]);
        std::swap(tex[1], tex[2]);
    }
    mesh_.skin.triangles.push_back(t);
    mesh_.skin.texTriangles.push_back(tex);
}

void Builder::buildGrid(const Block& left, const Block& right)
{
    grid_.assign((kRows + 1) * kColumns, -1);
    const Vec3 top = outerSurfacePoint(anatomy::rayCentre, {0.0, 1.0, 0.0});
    const Vec3 bottom = outerSurfacePoint(anatomy::rayCentre, {0.0, -1.0, 0.0});
    topPole_ = addSkinVertex(top, {0.0, 0.0});
    for (int i = 1; i < kRows; ++i)
        for (int j = 0; j < kColumns; ++j) {
            if (left.interior(i, j) || right.interior(i, j) || nose_.interior(i, j) || ears_.replaces(i, j) ||
                skippedByPoleCap(i, j) || skippedBySparseBand(i, j))
                continue;
            const GridParam g{columnT(j), rowS(i)};
            grid_[i * kColumns + j] = addSkinVertex(outerSurfacePoint(anatomy::rayCentre, rayDirection(g)), g);
        }
    bottomPole_ = addSkinVertex(bottom, {0.0, 1.0});
    for (int j = 0; j < kColumns; ++j) {
        grid_[j] = topPole_;
        grid_[kRows * kColumns + j] = bottomPole_;
    }
}

int Builder::gridTex(int i, int j, int cellColumns)
{
    // Texture coordinates of their own where the layout breaks: column kColumns repeats column 0 at
    // u = 1, and each pole has one coordinate per cell, in the cell's middle.
    const int vertex = grid_[i * kColumns + j % kColumns];
    const bool pole = i == 0 || i == kRows;
    if (!pole && j < kColumns)
        return vertex;
    const double u = pole ? skinU(columnT(std::min(j, kColumns - 1) + 0.5 * cellColumns)) : 1.0;
    mesh_.skin.texCoords.push_back({u, skinV(rowS(i))});
    return static_cast<int>(mesh_.skin.texCoords.size()) - 1;
}

Corner Builder::gridCorner(int i, int j, int cellColumns)
{
    return {grid_[i * kColumns + j % kColumns], gridTex(i, j, cellColumns)};
}

void Builder::buildSparseBandTriangles()
{
    for (const SparseBand& band : kSparseBands)
        for (int i = band.rows[0]; i < band.rows[1]; i += band.stride) {
            const int below = i + band.stride;
            // The edge columns fan out from the band's rows to their own.
            for (const int edge : {band.edgeColumn, kColumns - band.edgeColumn}) {
                const int inner = edge == band.edgeColumn ? edge + 1 : edge - 1;
                std::vector<Corner> chain;
                for (int k = i; k <= below; ++k)
                    chain.push_back(gridCorner(k, edge));
                fan(gridCorner(i, inner), gridCorner(below, inner), chain, band.stride / 2);
            }
            for (int cell = band.edgeColumn + 1; cell < 2 * kColumns - band.edgeColumn - 1; ++cell)
                addGridQuad(i, cell % kColumns, below - i, 1);
        }
}

void Builder::buildPoleCapTriangles(const PoleCap& cap)
{
    const int sparse = cap.sparseRow();
    for (int j = 0; j < kColumns; j += cap.stride) {
        for (int i = std::min(sparse, cap.pole); i < std::max(sparse, cap.pole); ++i)
            addGridQuad(i, j, 1, cap.stride);
        // The cap's sparse row next to the full one fans out to it.
        std::vector<Corner> chain;
        for (int k = j; k <= j + cap.stride; ++k)
            chain.push_back(gridCorner(cap.fullRow, k));
        fan(gridCorner(sparse, j), gridCorner(sparse, j + cap.stride), chain, cap.stride / 2);
    }
}

void Builder::addGridQuad(int i, int j, int rows, int columns)
{
    // At a pole one of the two triangles is empty; the corners are taken only for those added, as a pole
    // takes a texture coordinate per triangle.
    // The bottom pole's texture coordinate lies in the middle of the cell, whichever corner it stands for.
    const Corner a = gridCorner(i, j, columns);
    const Corner c = gridCorner(i + rows, i + rows == kRows ? j : j + columns, columns);
    if (i > 0) {
        const Corner b = gridCorner(i, j + columns, columns);
        addSkinTriangle({a.vertex, b.vertex, c.vertex}, {a.tex, b.tex, c.tex});
    }
    if (i + rows < kRows) {
        const Corner d = gridCorner(i + rows, j, columns);
        addSkinTriangle({a.vertex, c.vertex, d.vertex}, {a.tex, c.tex, d.tex});
    }
}

void Builder::buildGridTriangles(const Block& left, const Block& right)
{
    for (const PoleCap& cap : kPoleCaps)
        buildPoleCapTriangles(cap);
    buildSparseBandTriangles();
    for (int i = kPoleCaps[0].fullRow; i < kPoleCaps[1].fullRow; ++i)
        for (int j = 0; j < kColumns; ++j)
            if (!left.holds(i, j) && !right.holds(i, j) && !ears_.holds(i, j) && !nose_.holds(i, j) &&
                !inSparseBand(i, j))
                addGridQuad(i, j, 1, 1);
}

void Builder::fan(const Corner& l, const Corner& r, const std::vector<Corner>& chain, int split)
{
    for (size_t k = 0; k + 1 < chain.size(); ++k) {
        const Corner& apex = static_cast<int>(k) < split ? l : r;
        addSkinTriangle({apex.vertex, chain[k].vertex, chain[k + 1].vertex},
                        {apex.tex, chain[k].tex, chain[k + 1].tex});
    }
    addSkinTriangle({l.vertex, r.vertex, chain[split].vertex}, {l.tex, r.tex, chain[split].tex});
}

std::vector<int> Builder::buildLidRings(const std::vector<std::array<int, 2>>& cells, bool leftEye, LidRings& lid)
{
    const size_t n = cells.size();
    std::vector<std::vector<int>> rings(1);
    for (const auto& cell : cells)
        rings[0].push_back(grid_[cell[0] * kColumns + cell[1]]);
    if (leftEye) {
        std::vector<LidPoint> perimeter;
        for (int v : rings[0])
            perimeter.push_back({mesh_.skin.positions[v], params_[v]});
        lid = layLeftLidRings(perimeter);
    }
    const LidRings placed = leftEye ? lid : mirroredLidRings(lid);
    for (const auto& ring : placed.rings) {
        rings.emplace_back();
        for (const LidPoint& p : ring)
            rings.back().push_back(addSkinVertex(p.position, p.param));
    }
    // All quads between the rings share one winding, taken from the outermost ring, where the skin faces
    // away from the rays' centre: further in, the lid's margin is a wall that runs along the rays.
    const auto quad = [&](size_t r, size_t k) {
        const size_t kn = (k + 1) % n;
        return std::array<Triangle, 2>{Triangle{rings[r][k], rings[r][kn], rings[r + 1][kn]},
                                       Triangle{rings[r][k], rings[r + 1][kn], rings[r + 1][k]}};
    };
    const auto otherSplit = [&](size_t r, size_t k) {
        const size_t kn = (k + 1) % n;
        return std::array<Triangle, 2>{Triangle{rings[r][k], rings[r][kn], rings[r + 1][k]},
                                       Triangle{rings[r][kn], rings[r + 1][kn], rings[r + 1][k]}};
    };
    int outward = 0;
    for (size_t k = 0; k < n; ++k)
        for (const Triangle& t : quad(0, k))
            outward += facesOutward(mesh_.skin.positions, t, anatomy::rayCentre) ? 1 : -1;
    const std::vector<Vec3>& p = mesh_.skin.positions;
    const auto split = [&](size_t r, size_t k) {
        const std::array<Triangle, 2> first = quad(r, k);
        const Triangle& t = first[0];
        const int d = first[1][2];
        const bool along = outward >= 0 ? splitsAlongFirstDiagonal(p[t[0]], p[t[1]], p[t[2]], p[d])
                                        : splitsAlongFirstDiagonal(p[t[0]], p[d], p[t[2]], p[t[1]]);
        return along ? first : otherSplit(r, k);
    };
    for (size_t r = 0; r + 1 < rings.size(); ++r)
        for (size_t k = 0; k < n; ++k)
            for (Triangle t : split(r, k)) {
                if (outward < 0)
                    std::swap(t[1], t[2]);
                addTriangle(t);
            }
    (leftEye ? lidRingsLeft_ : lidRingsRight_) = rings;
    return rings.back();
}

// The patch is wound outwards by its own lattice: rays from the head's centre meet the walls of the nostrils
// from behind, so addSkinTriangle's turning would fold them.
void Builder::buildNosePatch()
{
    PatchFrame frame{{columnT(nose_.j0), rowS(nose_.i0)},
                     {columnT(nose_.j1), rowS(nose_.i1)},
                     nose_.i1 - nose_.i0,
                     nose_.j1 - nose_.j0,
                     {}};
    for (const auto& [i, j] : perimeter(nose_)) {
        const int v = grid_[i * kColumns + j];
        frame.border.push_back({v, params_[v]});
    }
    noseFirst_ = static_cast<int>(mesh_.skin.positions.size());
    const NosePatch patch = buildNoseUnderside(frame, noseFirst_);
    for (size_t k = 0; k < patch.positions.size(); ++k) {
        addSkinVertex(patch.positions[k], patch.params[k]);
        noseMirror_.push_back(noseFirst_ + patch.mirror[k]);
    }
    nosePinned_ = patch.pinned;
    noseOnTheLip_ = patch.onTheLip;
    for (const Triangle& t : patch.triangles)
        addTriangle(t);
}

void Builder::buildMirror()
{
    const int skinCount = static_cast<int>(mesh_.skin.positions.size());
    const int capCount = static_cast<int>(mesh_.eyeRight.positions.size());
    mesh_.mirror.assign(skinCount + 2 * capCount, -1);
    for (int i = 0; i <= kRows; ++i)
        for (int j = 0; j < kColumns; ++j) {
            const int a = grid_[i * kColumns + j];
            if (a >= 0)
                mesh_.mirror[a] = grid_[i * kColumns + (kColumns - j) % kColumns];
        }
    for (size_t r = 0; r < lidRingsLeft_.size(); ++r)
        for (size_t k = 0; k < lidRingsLeft_[r].size(); ++k) {
            mesh_.mirror[lidRingsLeft_[r][k]] = lidRingsRight_[r][k];
            mesh_.mirror[lidRingsRight_[r][k]] = lidRingsLeft_[r][k];
        }
    ears_.addMirrorPairs(mesh_.mirror);
    for (size_t k = 0; k < noseMirror_.size(); ++k)
        mesh_.mirror[noseFirst_ + k] = noseMirror_[k];
    for (int k = 0; k < capCount; ++k) {
        mesh_.mirror[skinCount + k] = skinCount + capCount + k;
        mesh_.mirror[skinCount + capCount + k] = skinCount + k;
    }
}

HeadMesh Builder::build()
{
    const Block left = leftEyeBlock();
    const Block right = mirroredBlock(left);
    nose_ = blockAround(noseUndersideOutline(), 0);
    buildGrid(left, right);
    const std::vector<int> neck = lineNeckRows(*this, mesh_.skin.positions, kColumns, kRows);
    neckRow_.insert(neck.begin(), neck.end());
    mouthRows_ = lineMouthRows(*this, mesh_.skin.positions, kColumns);
    ears_.addVertices(*this);
    // Every vertex of the skin has the texture coordinate of its own index; the lid rings are
    // added before the grid triangles append the extra coordinates of the layout's seam and poles.
    LidRings lid;
    std::vector<std::array<int, 2>> cells = perimeter(left);
    mesh_.rimLeft = buildLidRings(cells, true, lid);
    // The right eye's perimeter mirrors the left one's cell by cell, in the same order.
    for (auto& cell : cells)
        cell[1] = kColumns - cell[1];
    mesh_.rimRight = buildLidRings(cells, false, lid);
    buildNosePatch();
    buildGridTriangles(left, right);
    ears_.addTriangles(*this);
    mesh_.eyeLeft = buildEyeCap(lid.rim, true);
    mesh_.eyeRight = buildEyeCap(lid.rim, false);
    buildMirror();
    relaxGrid();
    return std::move(mesh_);
}

// Newton steps along a fixed normal back onto the zero level of the head's field.
Vec3 ontoSurface(Vec3 p, const Vec3& normal)
{
    for (int i = 0; i < 2; ++i)
        p = p - normal * headField(p);
    return p;
}

void Builder::relaxGrid()
{
    MeshPart& skin = mesh_.skin;
    const int count = static_cast<int>(skin.positions.size());
    std::vector<std::vector<int>> neighbours(count), around(count);
    for (size_t f = 0; f < skin.triangles.size(); ++f)
        for (int k = 0; k < 3; ++k) {
            const Triangle& t = skin.triangles[f];
            neighbours[t[k]].push_back(t[(k + 1) % 3]);
            around[t[k]].push_back(static_cast<int>(f));
        }
    // How well the triangles round a vertex face the way the surface does there: the least cosine
    // between a triangle's normal and the surface normal.
    const auto facing = [&](int v, const Vec3& at, const Vec3& normal) {
        double least = 1.0;
        for (int f : around[v]) {
            const Triangle& t = skin.triangles[f];
            Vec3 p[3];
            for (int k = 0; k < 3; ++k)
                p[k] = t[k] == v ? at : skin.positions[t[k]];
            least = std::min(least, dot(normalized(cross(p[1] - p[0], p[2] - p[0])), normal));
        }
        return least;
    };
    // The poles, the lid rings and the rims stay where they are, and so does the neck, whose sharp
    // cut at the bottom would pull vertices across its edge. Each vertex moves in its first rounds only.
    std::vector<int> movable(count, 0);
    for (int v = 0; v < count; ++v)
        movable[v] = v != topPole_ && v != bottomPole_ && skin.positions[v].y > kRelaxBelow ? kRelaxRounds : 0;
    for (const auto* rings : {&lidRingsLeft_, &lidRingsRight_})
        for (const auto& ring : *rings)
            for (int v : ring)
                movable[v] = 0;
    for (int v : ears_.placed())
        movable[v] = 0;
    for (int v : nosePinned_)
        movable[v] = 0;
    for (int v : noseOnTheLip_)
        movable[v] = std::min(movable[v], kLipRelaxRounds);
    for (int v : neckRow_)
        movable[v] = 0;
    for (int v : mouthRows_)
        movable[v] = 0;
    for (int round = 0; round < kRelaxRounds; ++round) {
        std::vector<Vec3> next = skin.positions;
        for (int v = 0; v < count; ++v) {
            if (round >= movable[v])
                continue;
            Vec3 mean;
            for (int n : neighbours[v])
                mean += skin.positions[n];
            const Vec3 pull = mean * (1.0 / neighbours[v].size()) - skin.positions[v];
            const Vec3 normal = surfaceNormal(skin.positions[v]);
            // Only along the surface, so the head keeps its shape; and no move may fold a
            // triangle over, while those that already lean (on the grazing sides of the nose)
            // may only get better.
            const Vec3 moved =
                ontoSurface(skin.positions[v] + (pull - normal * dot(pull, normal)) * kRelaxStep, normal);
            if (facing(v, moved, normal) >= std::min(kUpright, facing(v, skin.positions[v], normal)))
                next[v] = moved;
        }
        // Keep the grid an exact mirror image of itself.
        for (int v = 0; v < count; ++v)
            if (round < movable[v])
                skin.positions[v] = (next[v] + mirrored(next[mesh_.mirror[v]])) * 0.5;
    }
}

} // namespace

HeadMesh buildHeadMesh()
{
    return Builder().build();
}

std::vector<Vec3> allPositions(const HeadMesh& mesh)
{
    std::vector<Vec3> all = mesh.skin.positions;
    all.insert(all.end(), mesh.eyeRight.positions.begin(), mesh.eyeRight.positions.end());
    all.insert(all.end(), mesh.eyeLeft.positions.begin(), mesh.eyeLeft.positions.end());
    return all;
}

std::vector<Vec3> vertexNormals(const std::vector<Vec3>& p, const std::vector<Triangle>& triangles)
{
    std::vector<Vec3> n(p.size());
    for (const Triangle& t : triangles) {
        const Vec3 f = cross(p[t[1]] - p[t[0]], p[t[2]] - p[t[0]]);
        for (int k : t)
            n[k] += f;
    }
    for (Vec3& v : n)
        v = normalized(v);
    return n;
}

} // namespace modelgen
