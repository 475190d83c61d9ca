#pragma once
// The library never ends the process on a stored error: it prints it and goes on.

// Prints a stored last error on standard output; nothing when none is set.
void lastErrorPrintIfSet();
