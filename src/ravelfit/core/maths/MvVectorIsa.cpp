/*
 * Answers AVX2 only when the processor has it and no narrower limit has been stored; the limit is
 * one relaxed atomic shared by all threads.
 */
#include "ravelfit/core/maths/MvVectorIsa.h"

#include <atomic>

namespace {

std::atomic<MvVectorIsa> widestAllowed{MvVectorIsa::avx2};

} // namespace

MvVectorIsa mvBestVectorIsa()
{
    if (!qanProcessorHasAvx2())
        return MvVectorIsa::baseline;
    return widestAllowed.load(std::memory_order_relaxed);
}

void mvLimitVectorIsa(MvVectorIsa widest)
{
    widestAllowed.store(widest, std::memory_order_relaxed);
}
