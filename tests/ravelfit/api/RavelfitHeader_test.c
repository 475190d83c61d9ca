/* The public header is plain C: compiling it here checks that, and its layout asserts, as a C
 * caller sees them. */
#include "ravelfit/api/Ravelfit.h"

int ravelfitHeaderCompilesAsC(void)
{
    MvppImage image = {0};
    MvppFitResult result = {0};
    return image.pointCount + (int)result.jpegSize;
}
