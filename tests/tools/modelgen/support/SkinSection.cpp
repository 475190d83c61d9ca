/*
 * Samples a horizontal row of the skin from the front, then measures how deep the row sinks below
 * its chords and how sharply its direction turns.
 */
#include "SkinSection.h"

#include "modelgen/common/Angles.h"
#include "modelgen/mesh/MeshRay.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

double deepestDip(const Section& section)
{
    double deepest = 0.0;
    for (size_t a = 0; a < section.size(); ++a)
        for (size_t b = a + 2; b < section.size(); ++b)
            for (size_t k = a + 1; k < b; ++k) {
                // f is point k's share of the way from a to b along x. The chord's height there
                // minus k's height is the dip: (0, 0), (1, -0.5), (2, 0) gives 0.5.
                const double f = (section[k].first - section[a].first) / (section[b].first - section[a].first);
                const double line = section[a].second + f * (section[b].second - section[a].second);
                deepest = std::max(deepest, line - section[k].second);
            }
    return deepest;
}

double sharpestTurn(const Section& section, double span)
{
    std::vector<double> directions; // of each step, in degrees
    for (size_t k = 0; k + 1 < section.size(); ++k)
        directions.push_back(modelgen::radiansToDegrees(
            std::atan2(section[k + 1].second - section[k].second, section[k + 1].first - section[k].first)));
    double sharpest = 0.0;
    for (size_t a = 0; a < directions.size(); ++a)
        for (size_t b = a + 1; b < directions.size() && section[b].first - section[a].first <= span + 1e-9; ++b)
            sharpest = std::max(sharpest, std::abs(directions[b] - directions[a]));
    return sharpest;
}

Section sectionAcrossTheFront(const modelgen::MeshPart& skin, double y, double fromX, double toX)
{
    Section section;
    for (double x = fromX; x <= toX; x += 0.1)
        if (const std::optional<modelgen::MeshHit> hit = castFromFront(skin, x, y))
            section.emplace_back(pointOf(skin, *hit).x, pointOf(skin, *hit).z);
    return section;
}
