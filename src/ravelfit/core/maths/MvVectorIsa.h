#pragma once
// Which instructions a loop with variants runs: the baseline's 128-bit registers or AVX2's
// 256-bit ones. Every variant gives the same bits; tests and benchmarks name one to compare.

#include "common/ProcessorFeatures.h"

#include <vector>

enum class MvVectorIsa { baseline, avx2 };

// The widest variant this processor runs, or narrower after mvLimitVectorIsa.
MvVectorIsa mvBestVectorIsa();

// From now on, in every thread, mvBestVectorIsa answers at most widest: a benchmark times a whole
// fit with the baseline loops beside one with the widest, in one run.
void mvLimitVectorIsa(MvVectorIsa widest);

// Every variant this processor runs, the baseline first.
inline std::vector<MvVectorIsa> mvVectorIsasHere()
{
    if (qanProcessorHasAvx2())
        return {MvVectorIsa::baseline, MvVectorIsa::avx2};
    return {MvVectorIsa::baseline};
}

inline const char* mvVectorIsaName(MvVectorIsa isa)
{
    return isa == MvVectorIsa::avx2 ? "AVX2" : "baseline";
}
