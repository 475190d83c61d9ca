#pragma once
// The library's TRI writer ("QXTRI003", plain). Nothing in the library calls it; it writes a
// mesh back in the layout that the TRI reader reads.

#include "common/QanTriMesh.h"

#include <string>

// True on success. False with the last error set: 5 when the file cannot be created, 6 on a
// short write, 11 for names of both widths or target morphs that do not own every extra vertex
// (the file then holds only its signature).
bool qanWriteTriFile(const std::string& path, const QanTriMesh& mesh);
