#include "plastiq/util/BlowfishTables.h"

const BlowfishTables& blowfishInitialTables()
{
    // P then S0..S3, in the order the words follow each other in pi.
    static const BlowfishTables tables = {
#include "PiFractionWords.inc"
    };
    return tables;
}
