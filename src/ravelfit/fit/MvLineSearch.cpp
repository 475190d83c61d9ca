#include "ravelfit/fit/MvLineSearch.h"

#include "ravelfit/core/diagnostics/AssertIds.h"
#include "ravelfit/core/diagnostics/MvException.h"
#include "ravelfit/core/maths/MvNumeric.h"
#include "ravelfit/core/diagnostics/MvOut.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

// Each extension doubles the distance beyond the best point, so 20 of them reach 2^21 times
// the Newton step, whose length is at most 1 prior standard deviation.
constexpr std::uint32_t extensionLimit = 20;
// 80 bisections shrink the bracket by 2^-40 at least; a merit that still varies by more than a
// tenth of the tolerance there is noisy at that scale, and a smaller bracket gains nothing.
constexpr std::uint32_t bisectionLimit = 80;

// An abscissa along the line and the merit there.
struct LinePoint {
    double t;
    double m;
};

// The bracket: b is the best point found so far, a and c lie on either side of it.
struct Bracket {
    LinePoint a;
    LinePoint b;
    LinePoint c;
};

class LineWalk {
public:
    LineWalk(MvFitBasis& basis, double directionLength, double tolerance)
        : basis_(basis), length_(directionLength), gain_(0.1 * tolerance)
    {}

    LinePoint at(double t) { return LinePoint{t, mvFitEvalAlong(basis_, t)}; }

    // Halves the first trial step while the merit there rises by a tenth of the tolerance
    // or more; the bracket then extends toward positive t, or toward negative t ("X ")
    // when the merit rises at the smallest step too.
    Bracket firstTrial(const LinePoint& start)
    {
        LinePoint t = at(1.0);
        std::uint32_t halvings = 0;
        while (t.m > start.m) {
            if (t.t * length_ < mvStepFloor() || t.m - start.m < gain_)
                break;
            t = at(t.t / 2);
            ++halvings;
        }
        mvout << " " << halvings << " ";
        if (t.m > start.m) {
            mvout << "X ";
            return Bracket{t, start, LinePoint{}};
        }
        return Bracket{start, t, LinePoint{}};
    }

    // Moves c outward, each time twice as far beyond b, while the merit keeps falling.
    // Returns false when the limit ends it still falling: b is then the best point found.
    bool extend(Bracket& br, std::uint32_t& extensions)
    {
        br.c = at(2 * br.b.t - br.a.t);
        extensions = 0;
        while (br.c.m < br.b.m) {
            if (extensions == extensionLimit) {
                br.a = br.b;
                br.b = br.c;
                return false;
            }
            const double oldB = br.b.t;
            br.a = br.b;
            br.b = br.c;
            br.c = at(br.c.t + 2 * (br.c.t - oldB));
            ++extensions;
        }
        return true;
    }

    // Halves the longer side of the bracket until its ends rise less than a tenth of the
    // tolerance above b, or the bracket is too narrow to split ("D " absolute, "E " relative).
    // Returns false when the limit ends it first.
    bool bisect(Bracket& br, std::uint32_t& bisections)
    {
        bisections = 0;
        for (;;) {
            const double upper = std::max(br.a.m, br.c.m);
            mvCheckInternal(!(upper < br.b.m), mvid::lineSearchBracket);
            if (upper - br.b.m < gain_)
                return true;
            const double width = std::fabs(br.c.t - br.a.t);
            if (width * length_ < 2 * mvStepFloor()) {
                mvout << "D ";
                return true;
            }
            if (width / std::max(std::fabs(br.a.t), std::fabs(br.c.t)) < mvStepFloor()) {
                mvout << "E ";
                return true;
            }
            if (bisections == bisectionLimit)
                return false;
            if (std::fabs(br.b.t - br.a.t) < std::fabs(br.c.t - br.b.t))
                std::swap(br.a, br.c);
            const LinePoint x = at(br.b.t + (br.a.t - br.b.t) / 2);
            if (x.m < br.b.m) {
                br.c = br.b;
                br.b = x;
            } else {
                br.a = x;
            }
            ++bisections;
        }
    }

private:
    MvFitBasis& basis_;
    double length_;
    double gain_;
};

// A search cut short by a limit still ends at its best point ("L "), which is a step
// forward as long as it lies below the start; otherwise the search has failed.
void endAtLimit(const Bracket& br, const LinePoint& start, const MvCheckId& failure)
{
    mvCheckInternal(br.b.m < start.m, failure);
    mvout << "L ";
}

} // namespace

double mvLineSearch(const MvMatrixV<double>& d, MvFitBasis& basis, double tolerance)
{
    const double length = d.len();
    mvCheckInternal(length > 0.0, mvid::lineSearchZeroDirection);
    mvout << mvNewline << "Bracketing: ";
    mvFitSetLine(basis, d);

    LineWalk walk(basis, length, tolerance);
    const LinePoint start = walk.at(0.0);
    Bracket br = walk.firstTrial(start);

    std::uint32_t extensions = 0;
    const bool bracketed = walk.extend(br, extensions);
    mvout << extensions << " Converging: ";

    std::uint32_t bisections = 0;
    if (!bracketed)
        endAtLimit(br, start, mvid::lineSearchExtensions);
    else if (!walk.bisect(br, bisections))
        endAtLimit(br, start, mvid::lineSearchBisections);
    mvout << bisections << "  Step: " << length * br.b.t << "  RelStep: " << br.b.t;

    // Evaluated once more so that the fit function is left at the chosen point.
    return mvFitEvalAlong(basis, br.b.t);
}
