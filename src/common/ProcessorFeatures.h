#pragma once
// What the processor running the program offers beyond the baseline it is compiled for.

// True when AVX2 instructions run here (the processor has them and the system keeps their
// registers). Loops with an AVX2 variant choose it by this one answer, in both deliverables.
bool qanProcessorHasAvx2();
