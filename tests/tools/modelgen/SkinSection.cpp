/*
 * Finds how far a section sinks below the straight chord between any two of its points.
 */
#include "SkinSection.h"

#include <algorithm>

double deepestDip(const Section& section)
{
    double deepest = 0.0;
    for (size_t a = 0; a < section.size(); ++a)
        for (size_t b = a + 2; b < section.size(); ++b)
            for (size_t k = a + 1; k < b; ++k) {
                // f is k's share of the way from a to b along the first coordinate; deepest starts
                // at 0, so a section without dips gives 0.
                const double f = (section[k].first - section[a].first) / (section[b].first - section[a].first);
                const double line = section[a].second + f * (section[b].second - section[a].second);
                deepest = std::max(deepest, line - section[k].second);
            }
    return deepest;
}
