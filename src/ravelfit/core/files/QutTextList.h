#pragma once

#include <string>
#include <vector>

// Reads a comma-separated text file into rows of fields. Double quotes group text (commas
// inside stay) and are dropped; lines of blanks and tabs only are skipped. Reports through the
// last-error store: "File not found", "File not readable", or "File corrupt" when reading
// fails before the end; returns false then.
bool qutReadTextList(const std::string& path, std::vector<std::vector<std::string>>& rows);
