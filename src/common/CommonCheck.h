#pragma once
// The internal checks of this folder's code. The program reports them through its
// internal-error report (which may return), the library through its assertion handler
// (which throws); each flavour has its own (source, line) ids for them.

enum class CommonCheck {
    LastErrorDetailTooLong,
    BinaryFileSignatureLength,
    BinaryFileSetSignatureLength,
    BinaryFileSetSignatureWhileOpen,
    BinaryFileAtEndNotOpen,
    Log2OfZero,
    SplitPathBaseOrder,
};

void commonCheckFailed(CommonCheck check);

// Reports `check` when `condition` is false and returns `condition`.
inline bool commonCheck(bool condition, CommonCheck check)
{
    if (!condition)
        commonCheckFailed(check);
    return condition;
}
