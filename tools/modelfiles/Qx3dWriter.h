#pragma once
// Writer of model-set keyword files (".qx3d"): for test fixtures and the model generator.
#include "LeBytes.h"

#include <string>
#include <utility>
#include <vector>

namespace modelfiles {

enum class Qx3dEncoding { Narrow, Utf16Le, Utf16Be };

// The text of a keyword file: the header line, then one "KEY value" line per entry, CR LF ends.
std::u16string qx3dText(const std::vector<std::pair<std::string, std::u16string>>& entries);

// Encodes a whole text (header included) with the byte-order mark of 16-bit encodings; narrow
// text keeps the low byte of every unit.
Bytes encodeQx3d(const std::u16string& text, Qx3dEncoding encoding);

bool writeQx3dFile(const std::string& path, const std::vector<std::pair<std::string, std::u16string>>& entries,
                   Qx3dEncoding encoding = Qx3dEncoding::Narrow);

} // namespace modelfiles
