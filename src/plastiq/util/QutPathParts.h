#pragma once
// Walking a path part by part, a drive ("X:" or "X:\") or a network root
// ("\\server\share\") counting as one part.

// The position just after the next separator of `p` (or just after a drive colon
// with no separator behind it); null when no further part follows.
const char* qutPathNextPart(const char* p);
