#pragma once
// The program's way out after an error it cannot go on from.

// Prints a stored last error and ends the process with exit code -1; nothing when none is set.
void lastErrorExitIfSet();
