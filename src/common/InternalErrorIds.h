/*
 * Gives each internal check of the program an InternalErrorId, a source-name literal and a line
 * number, for the check to pass to internalError when it fails. Every entry is an inline constexpr
 * variable, so all files that include the header share one object and need no separate definition.
 * The namespace is opened twice; both blocks add to the one namespace, so every entry is named
 * internal_error_ids::name alike.
 */
#pragma once
// Every internal check of the program reports a fixed (source name, line) pair, so a
// report names the same place whatever the build. This is the one table of them:
// add an entry here (grouped by source name) and pass it to internalError.

struct InternalErrorId {
    // Points at a string literal, which has static storage, so the pointer stays valid for the
    // whole run and nothing owns or frees it.
    const char* source;
    // A literal written in the entry, not taken from __LINE__, so moving or editing the checking
    // code leaves every report unchanged.
    int line;
};

namespace internal_error_ids {

// qx2Diagnostics/lastError
inline constexpr InternalErrorId lastErrorDetailTooLong{"qx2Diagnostics/lastError", 65};

// util/binaryFile
inline constexpr InternalErrorId binaryFileSignatureLength{"util/binaryFile", 27};
// These three share one source with binaryFileSignatureLength and differ only in line, so the line
// alone tells their reports apart; their names match CommonCheck's BinaryFile enumerators.
inline constexpr InternalErrorId binaryFileSetSignatureLength{"util/binaryFile", 41};
inline constexpr InternalErrorId binaryFileSetSignatureWhileOpen{"util/binaryFile", 42};
inline constexpr InternalErrorId binaryFileAtEndNotOpen{"util/binaryFile", 363};

} // namespace internal_error_ids

namespace internal_error_ids {

// util/matrixVT
inline constexpr InternalErrorId matrixMulSizes{"util/matrixVT", 243};
// Each size check of util/matrixVT has its own line, so a report separates the plus, minus and
// assigning forms.
inline constexpr InternalErrorId matrixPlusSizes{"util/matrixVT", 327};
inline constexpr InternalErrorId matrixMinusSizes{"util/matrixVT", 412};
inline constexpr InternalErrorId matrixAddAssignSizes{"util/matrixVT", 534};
inline constexpr InternalErrorId matrixSubtractAssignSizes{"util/matrixVT", 605};
inline constexpr InternalErrorId matrixSubMatrixBounds{"util/matrixVT", 979};
inline constexpr InternalErrorId matrixConcatColumns{"util/matrixVT", 1194};

// util/algs
inline constexpr InternalErrorId log2OfZero{"util/algs", 38};
// algsCheck hands this or log2OfZero to internalError according to its AlgsCheck argument, only in
// the program build; the library build passes an mvid id to mvAssertFailed instead.
inline constexpr InternalErrorId splitPathBaseOrder{"util/algs", 168};

// qx2image/qimImgBase
inline constexpr InternalErrorId imageDetachRoi{"qx2image/qimImgBase", 382};
inline constexpr InternalErrorId imageDetachMaskRoi{"qx2image/qimImgBase", 383};
inline constexpr InternalErrorId imageDetachImageId{"qx2image/qimImgBase", 384};
inline constexpr InternalErrorId imageDetachTileInfo{"qx2image/qimImgBase", 385};
// The three copyPixels entries take consecutive lines of one source, one per condition, as the
// four imageDetach entries above do.
inline constexpr InternalErrorId copyPixelsEmpty{"qx2image/qimImgBase", 994};
inline constexpr InternalErrorId copyPixelsWidth{"qx2image/qimImgBase", 995};
inline constexpr InternalErrorId copyPixelsHeight{"qx2image/qimImgBase", 996};

// qx2image/QimImg
inline constexpr InternalErrorId imageAllocateWidth{"qx2image/QimImg", 332};
inline constexpr InternalErrorId imageAllocateHeight{"qx2image/QimImg", 333};
inline constexpr InternalErrorId imageAllocateFailed{"qx2image/QimImg", 351};
inline constexpr InternalErrorId toGreyNotAllocated{"qx2image/QimImg", 537};
inline constexpr InternalErrorId toGreyChannels{"qx2image/QimImg", 538};
inline constexpr InternalErrorId toGreyConvertFailed{"qx2image/QimImg", 547};
inline constexpr InternalErrorId fromDibNull{"qx2image/QimImg", 568};
inline constexpr InternalErrorId toDibNotAllocated{"qx2image/QimImg", 617};
inline constexpr InternalErrorId toDibChannels{"qx2image/QimImg", 700};
inline constexpr InternalErrorId deepCopyNotAllocated{"qx2image/QimImg", 839};
inline constexpr InternalErrorId magnifyNotAllocated{"qx2image/QimImg", 1276};
inline constexpr InternalErrorId magnifyFactor{"qx2image/QimImg", 1277};
inline constexpr InternalErrorId convertSourceNotAllocated{"qx2image/QimImg", 1766};
inline constexpr InternalErrorId convertTargetNotAllocated{"qx2image/QimImg", 1767};
inline constexpr InternalErrorId convertWidth{"qx2image/QimImg", 1768};
inline constexpr InternalErrorId convertHeight{"qx2image/QimImg", 1769};
inline constexpr InternalErrorId showNotAllocated{"qx2image/qimImg", 206};

// qx2image/qimImgOps (header) and qimImgOps (source)
inline constexpr InternalErrorId fillNotAllocated{"qx2image/qimImgOps", 183};
inline constexpr InternalErrorId pairFirstNotAllocated{"qx2image/qimImgOps", 236};
inline constexpr InternalErrorId pairSecondNotAllocated{"qx2image/qimImgOps", 237};
inline constexpr InternalErrorId pairWidth{"qx2image/qimImgOps", 240};
inline constexpr InternalErrorId pairHeight{"qx2image/qimImgOps", 241};
inline constexpr InternalErrorId sourceTargetSourceNotAllocated{"qx2image/qimImgOps", 267};
inline constexpr InternalErrorId sourceTargetTargetNotAllocated{"qx2image/qimImgOps", 268};
inline constexpr InternalErrorId sourceTargetWidth{"qx2image/qimImgOps", 271};
inline constexpr InternalErrorId sourceTargetHeight{"qx2image/qimImgOps", 272};
// Its line is higher than those of the entries after it; the table's order has no effect, only the
// literal values do.
inline constexpr InternalErrorId extractChannelIndex{"qx2image/qimImgOps", 1273};
inline constexpr InternalErrorId copySourceNotAllocated{"qx2image/qimImgOps", 918};
inline constexpr InternalErrorId copySourceEmpty{"qx2image/qimImgOps", 919};
inline constexpr InternalErrorId rotateWidth{"qx2image/qimImgOps", 1619};
inline constexpr InternalErrorId rotateHeight{"qx2image/qimImgOps", 1620};
inline constexpr InternalErrorId setChannelIndex{"qx2image/qimImgOps", 1781};
// From here the source text has no folder prefix, so these reports name a different source string
// from the qx2image/qimImgOps entries above.
inline constexpr InternalErrorId resampleNotAllocated{"qimImgOps", 157};
inline constexpr InternalErrorId resampleXOrder{"qimImgOps", 158};
inline constexpr InternalErrorId resampleYOrder{"qimImgOps", 159};
inline constexpr InternalErrorId resampleWidth{"qimImgOps", 160};
inline constexpr InternalErrorId resampleHeight{"qimImgOps", 161};
inline constexpr InternalErrorId compositeBaseHeight{"qimImgOps", 703};
inline constexpr InternalErrorId compositeOverlayHeight{"qimImgOps", 704};
inline constexpr InternalErrorId compositeAspect{"qimImgOps", 707};
inline constexpr InternalErrorId resizeAreaNotAllocated{"qimImgOps", 766};
inline constexpr InternalErrorId resizeAreaWidth{"qimImgOps", 767};
inline constexpr InternalErrorId resizeAreaHeight{"qimImgOps", 768};
inline constexpr InternalErrorId halveNotAllocated{"qimImgOps", 868};
inline constexpr InternalErrorId shrinkBoxFx{"qimImgOps", 1014};
inline constexpr InternalErrorId shrinkBoxFy{"qimImgOps", 1015};
// The value 1016 is skipped between shrinkBoxFy and this entry; each value is given by hand, so
// gaps need nothing.
inline constexpr InternalErrorId shrinkBoxTargetEmpty{"qimImgOps", 1017};

// qx2image/qimMipMap
inline constexpr InternalErrorId mipMapWidthNoLevel{"qx2image/qimMipMap", 33};
// The width and height checks of qimMipMap take adjacent lines, 33 and 34, one report each.
inline constexpr InternalErrorId mipMapHeightNoLevel{"qx2image/qimMipMap", 34};

// qimViewer
inline constexpr InternalErrorId viewDibNull{"qimViewer", 81};

// qx2Animate/QanWin3d
inline constexpr InternalErrorId win3dDescribePixelFormat{"qx2Animate/QanWin3d", 131};
inline constexpr InternalErrorId win3dViewportWidth{"qx2Animate/QanWin3d", 198};
// Kept apart from win3dViewportWidth so a report names whether the width or the height failed.
inline constexpr InternalErrorId win3dViewportHeight{"qx2Animate/QanWin3d", 206};

// qx2Animate/QanWinSliders
inline constexpr InternalErrorId slidersNeedVerticalScroll{"qx2Animate/QanWinSliders", 226};
// Adding an entry changes no existing value, so the reports of other checks stay as they were.
inline constexpr InternalErrorId slidersNegativeTopGap{"qx2Animate/QanWinSliders", 548};

} // namespace internal_error_ids
