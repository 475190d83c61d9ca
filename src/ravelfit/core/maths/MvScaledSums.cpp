#include "ravelfit/core/maths/MvScaledSums.h"

#include <cstring>

namespace {

using Float4 = float __attribute__((vector_size(16)));
using Float8 = float __attribute__((vector_size(32)));

// out += in[k] x c[k] for k = 0 .. N - 1, V's lanes a step from i on, then one float at a time.
// A product and a sum are each rounded (no fused multiply-add), so every width gives the floats
// of the one-at-a-time loop.
template <class V, unsigned N>
inline __attribute__((always_inline)) void addScaled(float* out, const float* const* in, const float* c, std::size_t n)
{
    constexpr std::size_t lanes = sizeof(V) / sizeof(float);
    std::size_t i = 0;
    for (; i + lanes <= n; i += lanes) {
        V v;
        std::memcpy(&v, out + i, sizeof v);
        for (unsigned k = 0; k < N; ++k) {
            V d;
            std::memcpy(&d, in[k] + i, sizeof d);
            v += d * c[k];
        }
        std::memcpy(out + i, &v, sizeof v);
    }
    for (; i < n; ++i)
        for (unsigned k = 0; k < N; ++k)
            out[i] += in[k][i] * c[k];
}

void addScaledBaseline(float* out, const float* const* in, const float* c, unsigned streams, std::size_t n)
{
    if (streams == 2)
        addScaled<Float4, 2>(out, in, c, n);
    else
        addScaled<Float4, 1>(out, in, c, n);
}

__attribute__((target("avx2"))) void addScaledAvx2(float* out, const float* const* in, const float* c, unsigned streams,
                                                   std::size_t n)
{
    if (streams == 2)
        addScaled<Float8, 2>(out, in, c, n);
    else
        addScaled<Float8, 1>(out, in, c, n);
}

} // namespace

void mvAddScaledFloats(float* out, const float* const* in, const float* c, unsigned streams, std::size_t n,
                       MvVectorIsa isa)
{
    if (isa == MvVectorIsa::avx2)
        addScaledAvx2(out, in, c, streams, n);
    else
        addScaledBaseline(out, in, c, streams, n);
}
