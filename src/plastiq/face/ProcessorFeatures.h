#pragma once
// What the processor running the program offers beyond the baseline it is compiled for.

// True when AVX2 instructions run here (the processor has them and the system keeps their
// registers); the texture synthesis loops then take their AVX2 variants.
bool qanProcessorHasAvx2();
