/*
 * Prints any stored last error, then exits with code -1.
 */
#include "plastiq/util/LastErrorExit.h"

#include "common/LastError.h"

#include <cstdlib>

void lastErrorExitIfSet()
{
    if (!lastErrorIsSet())
        return;
    lastErrorPrint();
    std::exit(-1);
}
