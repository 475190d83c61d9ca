#pragma once
// Geometry-morph files ("QXEGM002", ".egm"): a symmetric and an asymmetric set of morphs, each
// one displacement per vertex (mesh vertices, then the extra vertices of target morphs).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

using QanVec3f = std::array<float, 3>;
// One morph's displacements, already multiplied by the morph's scale.
using QanGeometryMorph = std::vector<QanVec3f>;

// Empties both arrays, sets the basis id once the header is read, then reads the morphs.
// False with the last error set: 4 or 2 on open, 1 with the path for a short or inconsistent file.
bool qanReadEgmFile(const std::string& path, int32_t& basisId, std::vector<QanGeometryMorph>& symmetric,
                    std::vector<QanGeometryMorph>& asymmetric);

// True when the file starts with "QXEGM002", the mode digit ignored.
bool qanIsEgmFile(const std::string& path);
