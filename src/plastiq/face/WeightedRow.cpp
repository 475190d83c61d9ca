#include "plastiq/face/WeightedRow.h"

#include "common/ProcessorFeatures.h"

namespace {

// Both variants compile this loop. A product and a sum are each rounded (no fused multiply-add,
// which rounds once), so eight elements a step give the bytes of one element a step.
inline __attribute__((always_inline)) void addWeighted(float* out, const signed char* values, float weight, int count)
{
    for (int x = 0; x < count; ++x)
        out[x] += weight * float(values[x]);
}

// Widening eight bytes to floats takes one instruction here and several with the baseline's
// registers: with every coefficient of a face set, the synthesis takes about half the time.
__attribute__((target("avx2"))) void addWeightedAvx2(float* out, const signed char* values, float weight, int count)
{
    addWeighted(out, values, weight, count);
}

void addWeightedBaseline(float* out, const signed char* values, float weight, int count)
{
    addWeighted(out, values, weight, count);
}

using AddWeighted = void (*)(float*, const signed char*, float, int);

} // namespace

void qanAddWeightedRow(float* out, const signed char* values, float weight, int count)
{
    static const AddWeighted add = qanProcessorHasAvx2() ? addWeightedAvx2 : addWeightedBaseline;
    add(out, values, weight, count);
}
