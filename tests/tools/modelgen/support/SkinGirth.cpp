/*
 * Sums, over every triangle the plane cuts, the length of the segment between that triangle's two
 * edge crossings.
 */
#include "SkinGirth.h"

#include <vector>

using namespace modelgen;

double girthAt(const MeshPart& skin, const Vec3& on, const Vec3& normal)
{
    double girth = 0.0;
    for (const Triangle& t : skin.triangles) {
        std::vector<Vec3> ends;
        for (int k = 0; k < 3; ++k) {
            const Vec3& a = skin.positions[t[k]];
            const Vec3& b = skin.positions[t[(k + 1) % 3]];
            const double aAbove = dot(a - on, normal), bAbove = dot(b - on, normal);
            // A vertex exactly on the plane counts as above it. The crossing lies at the share
            // aAbove / (aAbove - bAbove) along the edge: signed distances 1 and -3 give 0.25.
            if ((aAbove < 0.0) != (bAbove < 0.0))
                ends.push_back(a + (b - a) * (aAbove / (aAbove - bAbove)));
        }
        if (ends.size() == 2)
            girth += length(ends[1] - ends[0]);
    }
    return girth;
}
