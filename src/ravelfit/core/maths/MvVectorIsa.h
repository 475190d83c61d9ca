#pragma once
// Which instructions a loop with variants runs: the baseline's 128-bit registers or AVX2's
// 256-bit ones. Every variant gives the same bits; tests and benchmarks name one to compare.

#include "common/ProcessorFeatures.h"

enum class MvVectorIsa { baseline, avx2 };

// The widest variant this processor runs.
inline MvVectorIsa mvBestVectorIsa()
{
    return qanProcessorHasAvx2() ? MvVectorIsa::avx2 : MvVectorIsa::baseline;
}
