// The operation of the graph tests and the benchmark: every sink gets the sum of the
// sources plus one, so each value shows which inputs reached it and how many links deep.
#pragma once

#include "ravelfit/core/graph/MvVariant.h"

#include <vector>

namespace graphtest {

inline void sumPlusOne(const std::vector<const MvVariant*>& sources, const std::vector<MvVariant*>& sinks)
{
    double sum = 1.0;
    for (const MvVariant* source : sources)
        sum += mvVal<double>(source);
    for (MvVariant* sink : sinks)
        mvRef<double>(sink) = sum;
}

} // namespace graphtest
