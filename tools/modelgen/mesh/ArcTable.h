#pragma once
// Running lengths along a chain of samples (0 at the first), and where along the chain a given length falls:
// for spreading rows evenly along a section of the skin.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace modelgen {

// A place between the sample `sample` and the next, `share` of the way (0..1) to it.
struct ArcPlace {
    int sample;
    double share;
};

class ArcTable {
public:
    // Adds the next sample, `step` on from the last.
    void extend(double step) { lengths_.push_back(lengths_.back() + step); }
    double operator[](std::size_t sample) const { return lengths_[sample]; }
    double total() const { return lengths_.back(); }

    // Where the running length reaches `length`; lengths beyond either end are clamped to it.
    ArcPlace placeOf(double length) const
    {
        const int last = static_cast<int>(lengths_.size()) - 1;
        const int k = std::clamp(
            static_cast<int>(std::lower_bound(lengths_.begin(), lengths_.end(), length) - lengths_.begin()), 1, last);
        const double f =
            std::clamp((length - lengths_[k - 1]) / std::max(lengths_[k] - lengths_[k - 1], 1e-12), 0.0, 1.0);
        return {k - 1, f};
    }

private:
    std::vector<double> lengths_{0.0};
};

} // namespace modelgen
