#pragma once
// Control files ("QXCTL001" with 8-bit names, "QXCTL002" with UTF-16 names; never scrambled): the
// basis ids and block sizes of a model set, its named sliders and the statistics of its controls.

#include "plastiq/face/Controls.h"

#include <cstdint>
#include <string>
#include <vector>

class QanReadBudget;

using QanNamedControlLists = std::vector<QanNamedControl>[4];

// True for "QXCTL001" files only (mode digit ignored).
bool qanIsCtlFile(const std::string& path);

// False with the last error set: 4 or 2 when neither signature opens, 1 with the path for a short
// or inconsistent file (negative sizes, counts the file cannot hold).
bool qanReadCtlFile(const std::string& path, int32_t& geometryBasisId, int32_t& textureBasisId, int32_t sizes[4],
                    QanNamedControlLists& lists, QanControlsC& controls);

// The named-control half of the reader; `budget` holds the bytes still unread.
bool qanReadCtlNamedControls(QutBinaryFileC& file, QanReadBudget& budget, const int32_t sizes[4],
                             QanNamedControlLists& lists, bool wide);
