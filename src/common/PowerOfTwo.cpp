/*
 * Computes base-2 logarithms by shifting: qutLog2Floor(12) shifts three times to give 3, and 12 &
 * 11 is nonzero, so qutLog2Ceil gives 4.
 */
#include "common/PowerOfTwo.h"

#include "common/CommonCheck.h"

int qutLog2Floor(unsigned n)
{
    if (!commonCheck(n != 0, CommonCheck::Log2OfZero))
        return 0;
    int log = 0;
    while (n >>= 1)
        ++log;
    return log;
}

int qutLog2Ceil(unsigned n)
{
    const int floor = qutLog2Floor(n);
    return (n & (n - 1)) == 0 ? floor : floor + 1;
}

bool qutIsPowerOf2(unsigned n)
{
    return qutLog2Floor(n) == qutLog2Ceil(n);
}
