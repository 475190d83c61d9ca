/*
 * Prints the common code's stored last error only when one is set.
 */
#include "ravelfit/core/diagnostics/LastErrorPrint.h"

#include "common/LastError.h"

void lastErrorPrintIfSet()
{
    if (lastErrorIsSet())
        lastErrorPrint();
}
