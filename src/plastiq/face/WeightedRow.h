#pragma once
// The inner loop of texture synthesis: a morph plane's row of signed bytes, weighted, added to
// the row of the sum.

// out[x] += weight x values[x] for x < count. Every element is rounded as in scalar code, so
// the result is the same to the bit on every processor.
void qanAddWeightedRow(float* out, const signed char* values, float weight, int count);
