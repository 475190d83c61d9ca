#include "common/ProcessorFeatures.h"

bool qanProcessorHasAvx2()
{
    // Asked once: the answer cannot change while the program runs.
    static const bool avx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return avx2;
}
