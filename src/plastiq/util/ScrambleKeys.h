#pragma once
// The keys of scrambled model files: one key text and one starting chain per file kind
// and scramble mode (1 or 2). The built-in defaults can be replaced without rebuilding
// (see ScrambleKeys.cpp); key texts are never logged nor shown.

#include "common/ModelFileOpen.h"
#include "plastiq/util/QutBinaryFilePrp.h"

#include <cstdint>
#include <optional>
#include <string>

struct ScrambleKey {
    std::string text;
    uint32_t chainLeft = 0;
    uint32_t chainRight = 0;
};

// The key of `kind` for mode 1 or 2; nothing for other modes.
std::optional<ScrambleKey> scrambleKey(ScrambledFileKind kind, uint8_t mode);

// Key `file` for mode 1 or 2 with that file kind's key; other modes leave it unkeyed.
void qutSelectTriKey(QutBinaryFilePrpC& file, uint8_t mode);
void qutSelectEgmKey(QutBinaryFilePrpC& file, uint8_t mode);
void qutSelectEgtKey(QutBinaryFilePrpC& file, uint8_t mode);
