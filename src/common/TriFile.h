#pragma once
// TRI mesh files ("QXTRI003", ".tri"), plain or scrambled (program only).

#include "common/QanTriMesh.h"

#include <string>

// Reads the file into `mesh`, which is replaced only on success. False with the last error
// set: 4 or 2 from the open, 1 with the path for a short file, counts the file cannot hold,
// indices out of range, or target morphs whose sizes do not add up to the extra vertices.
bool qanReadTriFile(const std::string& path, QanTriMesh& mesh);

// True when the file starts with "QXTRI003", the mode digit ignored.
bool qanIsTriFile(const std::string& path);
