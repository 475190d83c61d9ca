/*
 * Gives every internal check a fixed (source name, line) pair to report. The pair is written here
 * instead of coming from the compiler's line macro, so a report names the same place when the code
 * around a check moves. A check passes an entry to internalError or internalCheck, which forwards
 * both fields to internalError(const char*, int), and the report keeps them as its id. Each entry
 * is inline constexpr, so every translation unit that includes this header shares one compile-time
 * constant with no definition elsewhere. Entries are used by name, never by position, so their
 * order inside a group carries no meaning.
 */
#pragma once
// Every internal check of the program reports a fixed (source name, line) pair, so a
// report names the same place whatever the build. This is the one table of them:
// add an entry here (grouped by source name) and pass it to internalError.

struct InternalErrorId {
    // Source text shown in the report. Every entry here points at a string literal, which lasts
    // for the whole run, so the report can keep the pointer. The spelling need not match the group
    // heading exactly; the qimImgOps group holds both forms its comment names.
    const char* source;
    // Line shown next to the source text. It is stored exactly as written here and checked against
    // nothing, so any int is accepted and reported unchanged.
    int line;
};

namespace internal_error_ids {

// qx2Diagnostics/lastError
inline constexpr InternalErrorId lastErrorDetailTooLong{"qx2Diagnostics/lastError", 65};

// util/binaryFile
inline constexpr InternalErrorId binaryFileSignatureLength{"util/binaryFile", 27};
// Entries for one source differ only in their line. Here 41 and 42 name two neighbouring checks,
// and a report tells them apart by that number alone.
inline constexpr InternalErrorId binaryFileSetSignatureLength{"util/binaryFile", 41};
inline constexpr InternalErrorId binaryFileSetSignatureWhileOpen{"util/binaryFile", 42};
// Lines within a group need not be close together or in sequence: 27, 41, 42 and 363 all name
// util/binaryFile.
inline constexpr InternalErrorId binaryFileAtEndNotOpen{"util/binaryFile", 363};

// util/matrixVT
inline constexpr InternalErrorId matrixMulSizes{"util/matrixVT", 243};
// Each matrix operation has its own size entry, so a report at 327 is told apart from one at 412
// by the number alone, with no further text.
inline constexpr InternalErrorId matrixPlusSizes{"util/matrixVT", 327};
inline constexpr InternalErrorId matrixMinusSizes{"util/matrixVT", 412};
inline constexpr InternalErrorId matrixAddAssignSizes{"util/matrixVT", 534};
inline constexpr InternalErrorId matrixSubtractAssignSizes{"util/matrixVT", 605};
inline constexpr InternalErrorId matrixSubMatrixBounds{"util/matrixVT", 979};
// The report shows the pair, never the constant's name, so a new entry's name matters only to the
// code that passes it.
inline constexpr InternalErrorId matrixConcatColumns{"util/matrixVT", 1194};

// util/algs
inline constexpr InternalErrorId log2OfZero{"util/algs", 38};
inline constexpr InternalErrorId splitPathBaseOrder{"util/algs", 168};

// qx2image/qimImgBase
inline constexpr InternalErrorId imageDetachRoi{"qx2image/qimImgBase", 382};
inline constexpr InternalErrorId imageDetachMaskRoi{"qx2image/qimImgBase", 383};
inline constexpr InternalErrorId imageDetachImageId{"qx2image/qimImgBase", 384};
inline constexpr InternalErrorId imageDetachTileInfo{"qx2image/qimImgBase", 385};
inline constexpr InternalErrorId copyPixelsEmpty{"qx2image/qimImgBase", 994};
inline constexpr InternalErrorId copyPixelsWidth{"qx2image/qimImgBase", 995};
inline constexpr InternalErrorId copyPixelsHeight{"qx2image/qimImgBase", 996};

// qx2image/QimImg
inline constexpr InternalErrorId imageAllocateWidth{"qx2image/QimImg", 332};
// Width and height have separate entries (332 and 333), so the report says which dimension failed.
inline constexpr InternalErrorId imageAllocateHeight{"qx2image/QimImg", 333};
inline constexpr InternalErrorId imageAllocateFailed{"qx2image/QimImg", 351};
// 537 and 538 are two checks run one after the other; 547 names a later one in the same source.
inline constexpr InternalErrorId toGreyNotAllocated{"qx2image/QimImg", 537};
inline constexpr InternalErrorId toGreyChannels{"qx2image/QimImg", 538};
inline constexpr InternalErrorId toGreyConvertFailed{"qx2image/QimImg", 547};
inline constexpr InternalErrorId fromDibNull{"qx2image/QimImg", 568};
inline constexpr InternalErrorId toDibNotAllocated{"qx2image/QimImg", 617};
inline constexpr InternalErrorId toDibChannels{"qx2image/QimImg", 700};
// A single entry per operation where only one condition is checked.
inline constexpr InternalErrorId deepCopyNotAllocated{"qx2image/QimImg", 839};
inline constexpr InternalErrorId magnifyNotAllocated{"qx2image/QimImg", 1276};
// Paired with 1276: one entry for the image state and one for the factor.
inline constexpr InternalErrorId magnifyFactor{"qx2image/QimImg", 1277};
inline constexpr InternalErrorId convertSourceNotAllocated{"qx2image/QimImg", 1766};
// Source and target allocation plus width and height take four consecutive lines, 1766 to 1769.
inline constexpr InternalErrorId convertTargetNotAllocated{"qx2image/QimImg", 1767};
inline constexpr InternalErrorId convertWidth{"qx2image/QimImg", 1768};
inline constexpr InternalErrorId convertHeight{"qx2image/QimImg", 1769};
inline constexpr InternalErrorId showNotAllocated{"qx2image/qimImg", 206};

// qx2image/qimImgOps (header) and qimImgOps (source)
inline constexpr InternalErrorId fillNotAllocated{"qx2image/qimImgOps", 183};
// Two images checked in turn give two allocation entries (236, 237) and two size entries (240,
// 241).
inline constexpr InternalErrorId pairFirstNotAllocated{"qx2image/qimImgOps", 236};
inline constexpr InternalErrorId pairSecondNotAllocated{"qx2image/qimImgOps", 237};
inline constexpr InternalErrorId pairWidth{"qx2image/qimImgOps", 240};
inline constexpr InternalErrorId pairHeight{"qx2image/qimImgOps", 241};
inline constexpr InternalErrorId sourceTargetSourceNotAllocated{"qx2image/qimImgOps", 267};
inline constexpr InternalErrorId sourceTargetTargetNotAllocated{"qx2image/qimImgOps", 268};
inline constexpr InternalErrorId sourceTargetWidth{"qx2image/qimImgOps", 271};
inline constexpr InternalErrorId sourceTargetHeight{"qx2image/qimImgOps", 272};
// Entries here are not sorted by line; 1273 comes before 918, and nothing in this table relies on
// order.
inline constexpr InternalErrorId extractChannelIndex{"qx2image/qimImgOps", 1273};
inline constexpr InternalErrorId copySourceNotAllocated{"qx2image/qimImgOps", 918};
inline constexpr InternalErrorId copySourceEmpty{"qx2image/qimImgOps", 919};
inline constexpr InternalErrorId rotateWidth{"qx2image/qimImgOps", 1619};
inline constexpr InternalErrorId rotateHeight{"qx2image/qimImgOps", 1620};
inline constexpr InternalErrorId setChannelIndex{"qx2image/qimImgOps", 1781};
// From here the group uses the shorter source text "qimImgOps", so reports from these checks show
// that text, not "qx2image/qimImgOps".
inline constexpr InternalErrorId resampleNotAllocated{"qimImgOps", 157};
inline constexpr InternalErrorId resampleXOrder{"qimImgOps", 158};
inline constexpr InternalErrorId resampleYOrder{"qimImgOps", 159};
inline constexpr InternalErrorId resampleWidth{"qimImgOps", 160};
inline constexpr InternalErrorId resampleHeight{"qimImgOps", 161};
// 703, 704 and 707 share one source text, which is what keeps these three distinct in a report.
inline constexpr InternalErrorId compositeBaseHeight{"qimImgOps", 703};
inline constexpr InternalErrorId compositeOverlayHeight{"qimImgOps", 704};
inline constexpr InternalErrorId compositeAspect{"qimImgOps", 707};
inline constexpr InternalErrorId resizeAreaNotAllocated{"qimImgOps", 766};
inline constexpr InternalErrorId resizeAreaWidth{"qimImgOps", 767};
inline constexpr InternalErrorId resizeAreaHeight{"qimImgOps", 768};
inline constexpr InternalErrorId halveNotAllocated{"qimImgOps", 868};
// The two factors get separate entries (1014, 1015), and the empty-target check a third (1017).
inline constexpr InternalErrorId shrinkBoxFx{"qimImgOps", 1014};
inline constexpr InternalErrorId shrinkBoxFy{"qimImgOps", 1015};
inline constexpr InternalErrorId shrinkBoxTargetEmpty{"qimImgOps", 1017};

// qx2image/qimMipMap
inline constexpr InternalErrorId mipMapWidthNoLevel{"qx2image/qimMipMap", 33};
// qimMipMap appears in two groups: this one holds 33 and 34, the later one 55 to 59, and both
// report the same source text.
inline constexpr InternalErrorId mipMapHeightNoLevel{"qx2image/qimMipMap", 34};

// qimViewer
inline constexpr InternalErrorId viewDibNull{"qimViewer", 81};

// qx2Animate/QanWin3d
inline constexpr InternalErrorId win3dDescribePixelFormat{"qx2Animate/QanWin3d", 131};
// Viewport width and height are checked at separate places, 198 and 206.
inline constexpr InternalErrorId win3dViewportWidth{"qx2Animate/QanWin3d", 198};
inline constexpr InternalErrorId win3dViewportHeight{"qx2Animate/QanWin3d", 206};

// qx2Animate/QanWinSliders
inline constexpr InternalErrorId slidersNeedVerticalScroll{"qx2Animate/QanWinSliders", 226};
inline constexpr InternalErrorId slidersNegativeTopGap{"qx2Animate/QanWinSliders", 548};

// qx2Animate/QanControls
inline constexpr InternalErrorId controlsAgeDirectionZero{"qx2Animate/QanControls", 145};
// Each QanControls check gets its own entry even where three sit together, as at 224 to 226, so a
// report picks out one of the three.
inline constexpr InternalErrorId controlsGenderDirectionParallel{"qx2Animate/QanControls", 153};
inline constexpr InternalErrorId controlsLinearValueGroup{"qx2Animate/QanControls", 224};
inline constexpr InternalErrorId controlsLinearValueControl{"qx2Animate/QanControls", 225};
inline constexpr InternalErrorId controlsLinearValueChannel{"qx2Animate/QanControls", 226};
inline constexpr InternalErrorId controlsSetAgeGenderArgs{"qx2Animate/QanControls", 254};
inline constexpr InternalErrorId controlsCaricatureGroup{"qx2Animate/QanControls", 292};
inline constexpr InternalErrorId controlsCaricatureChannel{"qx2Animate/QanControls", 293};
inline constexpr InternalErrorId controlsCaricatureKind{"qx2Animate/QanControls", 294};
inline constexpr InternalErrorId controlsCaricatureOtherKind{"qx2Animate/QanControls", 328};
inline constexpr InternalErrorId controlsSetCaricatureGroup{"qx2Animate/QanControls", 354};
inline constexpr InternalErrorId controlsSetCaricatureChannel{"qx2Animate/QanControls", 355};
inline constexpr InternalErrorId controlsSetCaricatureKind{"qx2Animate/QanControls", 356};
inline constexpr InternalErrorId controlsRaceValueSource{"qx2Animate/QanControls", 420};
inline constexpr InternalErrorId controlsRaceValueTarget{"qx2Animate/QanControls", 421};
// The source/target/same triple is checked twice, at 420 to 422 and again at 452 to 454, with six
// separate entries.
inline constexpr InternalErrorId controlsRaceValueSame{"qx2Animate/QanControls", 422};
inline constexpr InternalErrorId controlsSetRaceSource{"qx2Animate/QanControls", 452};
inline constexpr InternalErrorId controlsSetRaceTarget{"qx2Animate/QanControls", 453};
inline constexpr InternalErrorId controlsSetRaceSame{"qx2Animate/QanControls", 454};
inline constexpr InternalErrorId controlsRandomFaceArgs{"qx2Animate/QanControls", 483};
inline constexpr InternalErrorId controlsRandomGenderedArgs{"qx2Animate/QanControls", 658};

// qx2Animate/QanCompSam
inline constexpr InternalErrorId compSamLoadControlsNotEmpty{"qx2Animate/QanCompSam", 48};
inline constexpr InternalErrorId compSamPartOutOfMemory{"qx2Animate/QanCompSam", 206};
// The channel and symmetry checks come as pairs on consecutive lines, and an index check joins
// them at 1241 and 1268.
inline constexpr InternalErrorId compSamSliderCountChannel{"qx2Animate/QanCompSam", 1194};
inline constexpr InternalErrorId compSamSliderCountSymmetry{"qx2Animate/QanCompSam", 1195};
inline constexpr InternalErrorId compSamSliderNameChannel{"qx2Animate/QanCompSam", 1239};
inline constexpr InternalErrorId compSamSliderNameSymmetry{"qx2Animate/QanCompSam", 1240};
inline constexpr InternalErrorId compSamSliderNameIndex{"qx2Animate/QanCompSam", 1241};
inline constexpr InternalErrorId compSamSliderValueChannel{"qx2Animate/QanCompSam", 1266};
inline constexpr InternalErrorId compSamSliderValueSymmetry{"qx2Animate/QanCompSam", 1267};
inline constexpr InternalErrorId compSamSliderValueIndex{"qx2Animate/QanCompSam", 1268};
inline constexpr InternalErrorId compSamClearBlockChannel{"qx2Animate/QanCompSam", 1313};
inline constexpr InternalErrorId compSamClearBlockSymmetry{"qx2Animate/QanCompSam", 1314};

// qx2Animate/QanMvFile
inline constexpr InternalErrorId mvFileControlBlockSize{"qx2Animate/QanMvFile", 660};

// qx2Animate/QanSurfSam
inline constexpr InternalErrorId surfSamEgmEmpty{"qx2Animate/QanSurfSam", 120};
// The EGM checks take 120 and 139, and the EGT check 191, in the same source.
inline constexpr InternalErrorId surfSamEgmVertexCount{"qx2Animate/QanSurfSam", 139};
inline constexpr InternalErrorId surfSamEgtEmpty{"qx2Animate/QanSurfSam", 191};
// The low and high bounds of one value have their own entries, 773 and 774.
inline constexpr InternalErrorId surfSamGammaExponentLow{"qx2Animate/QanSurfSam", 773};
inline constexpr InternalErrorId surfSamGammaExponentHigh{"qx2Animate/QanSurfSam", 774};
inline constexpr InternalErrorId surfSamShapeCoeffCount{"qx2Animate/QanSurfSam", 856};
inline constexpr InternalErrorId surfSamTextureCoeffCount{"qx2Animate/QanSurfSam", 938};
// 995 and 996 are adjacent checks; 1012 is a separate one.
inline constexpr InternalErrorId surfSamMorphCountKind{"qx2Animate/QanSurfSam", 995};
inline constexpr InternalErrorId surfSamMorphCountSymmetry{"qx2Animate/QanSurfSam", 996};
inline constexpr InternalErrorId surfSamMorphCountOtherKind{"qx2Animate/QanSurfSam", 1012};
inline constexpr InternalErrorId surfSamApplyChannel{"qx2Animate/QanSurfSam", 1030};
inline constexpr InternalErrorId surfSamApplyOtherChannel{"qx2Animate/QanSurfSam", 1051};
inline constexpr InternalErrorId surfSamUpsampleFactor{"qx2Animate/QanSurfSam", 1360};

// qx2Animate/QanSurface
inline constexpr InternalErrorId surfaceTexCoordCount{"qx2Animate/QanSurface", 162};
inline constexpr InternalErrorId surfaceOverlayNameFolder{"qx2Animate/QanSurface", 323};
inline constexpr InternalErrorId surfaceBoundingBoxEmpty{"qx2Animate/QanSurface", 491};
inline constexpr InternalErrorId surfaceSurfacePointFacet{"qx2Animate/QanSurface", 853};
inline constexpr InternalErrorId surfaceMarkedVertexRange{"qx2Animate/QanSurface", 1028};
inline constexpr InternalErrorId surfaceFacetPointRange{"qx2Animate/QanSurface", 1351};
inline constexpr InternalErrorId surfaceRenderPositionCounts{"qx2Animate/QanSurface", 1370};
inline constexpr InternalErrorId surfaceTooFewVertices{"qx2Animate/QanSurface", 1493};
// Triangle corners use 1504, 1506 and 1508, and quad corners 1514 to 1520, in steps of two, so
// each corner has its own report place.
inline constexpr InternalErrorId surfaceTriangleCorner0{"qx2Animate/QanSurface", 1504};
inline constexpr InternalErrorId surfaceTriangleCorner1{"qx2Animate/QanSurface", 1506};
inline constexpr InternalErrorId surfaceTriangleCorner2{"qx2Animate/QanSurface", 1508};
inline constexpr InternalErrorId surfaceQuadCorner0{"qx2Animate/QanSurface", 1514};
inline constexpr InternalErrorId surfaceQuadCorner1{"qx2Animate/QanSurface", 1516};
inline constexpr InternalErrorId surfaceQuadCorner2{"qx2Animate/QanSurface", 1518};
inline constexpr InternalErrorId surfaceQuadCorner3{"qx2Animate/QanSurface", 1520};

// qx2Animate/QanSurfTopology
inline constexpr InternalErrorId topologySphereLevels{"qx2Animate/QanSurfTopology", 505};
// Two checks at 505 and 510, before the texture-coordinate check at 802.
inline constexpr InternalErrorId topologySphereNotEmpty{"qx2Animate/QanSurfTopology", 510};
inline constexpr InternalErrorId topologySubdivideTexCoords{"qx2Animate/QanSurfTopology", 802};

// qx2image/qimMipMap (building a chain)
inline constexpr InternalErrorId mipMapBuildNoPixels{"qx2image/qimMipMap", 55};
// Building a chain runs five checks, 55 to 59, one per condition. A zero width (56) is thus told
// apart from a width that is not a power of two (58).
inline constexpr InternalErrorId mipMapBuildZeroWidth{"qx2image/qimMipMap", 56};
inline constexpr InternalErrorId mipMapBuildZeroHeight{"qx2image/qimMipMap", 57};
inline constexpr InternalErrorId mipMapBuildWidthNotPowerOfTwo{"qx2image/qimMipMap", 58};
inline constexpr InternalErrorId mipMapBuildHeightNotPowerOfTwo{"qx2image/qimMipMap", 59};

// util/MvValidVal (a texture name that was never generated)
inline constexpr InternalErrorId validValueUnset{"util/MvValidVal", 52};

// qx2Animate/QanSurfRender
inline constexpr InternalErrorId surfRenderGlErrorBeforeInit{"qx2Animate/QanSurfRender", 79};
// GL error checks at 79, 116, 216 and 379 each get an entry, so the report shows which stage found
// the error.
inline constexpr InternalErrorId surfRenderGlErrorAfterInit{"qx2Animate/QanSurfRender", 116};
inline constexpr InternalErrorId surfRenderGlErrorAfterRender{"qx2Animate/QanSurfRender", 216};
inline constexpr InternalErrorId surfRenderNoLight{"qx2Animate/QanSurfRender", 258};
inline constexpr InternalErrorId surfRenderFresnelLowRange{"qx2Animate/QanSurfRender", 259};
inline constexpr InternalErrorId surfRenderFresnelHighRange{"qx2Animate/QanSurfRender", 260};
inline constexpr InternalErrorId surfRenderZeroLightDirection{"qx2Animate/QanSurfRender", 267};
// The two mip checks take 356 and 357.
inline constexpr InternalErrorId surfRenderMipNarrower{"qx2Animate/QanSurfRender", 356};
inline constexpr InternalErrorId surfRenderMipLower{"qx2Animate/QanSurfRender", 357};
inline constexpr InternalErrorId surfRenderGlErrorBeforeUpload{"qx2Animate/QanSurfRender", 379};

// qx2Animate/QanWin3dCSam
inline constexpr InternalErrorId viewerMakeCurrent{"qx2Animate/QanWin3dCSam", 203};
inline constexpr InternalErrorId viewerLightPreset{"qx2Animate/QanWin3dCSam", 246};
// Azimuth and elevation index checks are separate entries, 379 and 392.
inline constexpr InternalErrorId viewerLightAzimuthIndex{"qx2Animate/QanWin3dCSam", 379};
inline constexpr InternalErrorId viewerLightElevationIndex{"qx2Animate/QanWin3dCSam", 392};
inline constexpr InternalErrorId viewerUnderlayEmpty{"qx2Animate/QanWin3dCSam", 452};
// Each opacity bound gets its own entry, 506 and 507.
inline constexpr InternalErrorId viewerOpacityBelowZero{"qx2Animate/QanWin3dCSam", 506};
inline constexpr InternalErrorId viewerOpacityAboveOne{"qx2Animate/QanWin3dCSam", 507};
inline constexpr InternalErrorId viewerGlSetUp{"qx2Animate/QanWin3dCSam", 984};
inline constexpr InternalErrorId viewerGlErrorAfterRender{"qx2Animate/QanWin3dCSam", 1270};
inline constexpr InternalErrorId viewerLightingMapNoLight{"qx2Animate/QanWin3dCSam", 1609};
inline constexpr InternalErrorId viewerLightingMapZeroDirection{"qx2Animate/QanWin3dCSam", 1617};
// 1670 and 1671 are adjacent checks after the lighting-map checks at 1609 and 1617.
inline constexpr InternalErrorId viewerLightingMapGlError{"qx2Animate/QanWin3dCSam", 1670};
inline constexpr InternalErrorId viewerLightingMapNoTexture{"qx2Animate/QanWin3dCSam", 1671};
inline constexpr InternalErrorId viewerLightingMapUploadError{"qx2Animate/QanWin3dCSam", 1705};

// Morvane/shell dialogs
inline constexpr InternalErrorId changeModelSetWithoutModel{"Morvane/MorvaneChangeMainModalDlg", 58};
// Each dialog is its own source text under "Morvane/", so entries with equal lines could still be
// told apart.
inline constexpr InternalErrorId changeModelSetListLengths{"Morvane/MorvaneChangeMainModalDlg", 87};
inline constexpr InternalErrorId changeModelPartsWithoutModel{"Morvane/MorvaneChangeSubModalDlg", 64};
inline constexpr InternalErrorId backgroundDialogWithoutView{"Morvane/MorvaneDisplayBackgroundModalDlg", 41};
inline constexpr InternalErrorId customTextureListWithoutScrollBar{"Morvane/MorvaneCustTextListWin", 112};
// plastiq pages: the Generate page's race tabs
inline constexpr InternalErrorId generateRaceTabUnknown{"MorvaneTabGenerate", 110};
// The count check at 245 shares the source text of the unknown-tab check at 110.
inline constexpr InternalErrorId generateRaceTabCount{"MorvaneTabGenerate", 245};
// plastiq pages: the Likento run's fitting-model load answered with a code it does not know
inline constexpr InternalErrorId likentoInitializeUnexpected{"MorvaneTabPhoto", 1262};

} // namespace internal_error_ids
