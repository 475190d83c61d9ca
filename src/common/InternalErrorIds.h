#pragma once
// Every internal check of the program reports a fixed (source name, line) pair, so a
// report names the same place whatever the build. This is the one table of them:
// add an entry here (grouped by source name) and pass it to internalError.

struct InternalErrorId {
    const char* source;
    int line;
};

namespace internal_error_ids {

// qx2Diagnostics/lastError
inline constexpr InternalErrorId lastErrorDetailTooLong{"qx2Diagnostics/lastError", 65};

// util/binaryFile
inline constexpr InternalErrorId binaryFileSignatureLength{"util/binaryFile", 27};
inline constexpr InternalErrorId binaryFileSetSignatureLength{"util/binaryFile", 41};
inline constexpr InternalErrorId binaryFileSetSignatureWhileOpen{"util/binaryFile", 42};
inline constexpr InternalErrorId binaryFileAtEndNotOpen{"util/binaryFile", 363};

} // namespace internal_error_ids
