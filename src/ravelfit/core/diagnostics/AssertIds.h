/*
 * Gives internal checks named constants holding the location each reports, so a check refers to
 * its entry by name instead of spelling out a source and line. The entries are inline constexpr,
 * so each has one definition shared by every translation unit that includes the header, fixed at
 * compile time. Entries sit under headings by component; neither source nor line order is kept
 * within a group, so an entry is found by its name.
 */
#pragma once

// The library's one table of internal-check locations. A violated check reports a fixed
// (source name, line) pair so that reports stay comparable across builds and refactorings;
// every check of the library names its entry here. Append new entries within their source group.
struct MvCheckId {
    // The reported source name, a string literal with static storage, so the pointer stays valid
    // for any report at any time; a folder prefix, where written, is part of the name.
    const char* source;
    // The reported number, fixed in this table; it is not taken from where the check now sits, so
    // editing the checking file leaves it unchanged.
    int line;
};

namespace mvid {

// Diagnostic output.
inline constexpr MvCheckId outPop{"MvOut", 74};

// File system and path texts.
inline constexpr MvCheckId pushDirectorySaved{"MvFileSystem", 127};
inline constexpr MvCheckId pathJoinParts{"MvFileSystem", 181};
inline constexpr MvCheckId cleanPathEmpty{"MvFileSystem", 233};
inline constexpr MvCheckId loadTextFileOpen{"MvFileSystem", 272};

// Small algorithms.
inline constexpr MvCheckId powerOf2Zero{"algs", 31};
// Lines in a group need not rise: this entry, at 161, comes before the entries at 75 and 87.
inline constexpr MvCheckId splitPathBaseOrder{"algs", 161};
inline constexpr MvCheckId pairIndexCount{"algs", 75};
inline constexpr MvCheckId pairIndexRange{"algs", 87};
// These two checks differ only by line, 371 against 372, so the number alone tells which failed; a
// new pair must differ from every other in the same way, as a report carries nothing else.
inline constexpr MvCheckId subVectorLast{"algs", 371};
inline constexpr MvCheckId subVectorFirst{"algs", 372};

// Fixed-size matrices and cell grids.
inline constexpr MvCheckId matrixCSetCol{"MvMatrixCBase", 434};
inline constexpr MvCheckId imageEmpty{"MvImageBase", 158};
inline constexpr MvCheckId homogeneousZeroW{"matrixCTH", 143};

// Variable-size matrices and linear algebra.
inline constexpr MvCheckId matrixVProduct{"MvMatrixVBase", 180};
inline constexpr MvCheckId matrixVSum{"MvMatrixVBase", 204};
inline constexpr MvCheckId matrixVDifference{"MvMatrixVBase", 214};
inline constexpr MvCheckId matrixVColumn{"MvMatrixVBase", 307};
inline constexpr MvCheckId matrixVScaleColumns{"MvMatrixV", 165};
inline constexpr MvCheckId eigsNotSquare{"MvLinearAlgebra", 149};
inline constexpr MvCheckId meanEmpty{"MvStdVector", 189};
inline constexpr MvCheckId listDifferenceSizes{"MvStdVector", 203};

// Valid values and bounds.
inline constexpr MvCheckId validValSentinelUnset{"MvValidVal", 52};
inline constexpr MvCheckId validValFlaggedUnset{"MvValidVal", 111};
inline constexpr MvCheckId boundsEmptyDoubles{"MvBounds", 40};
inline constexpr MvCheckId boundsEmptyPoints{"MvBounds", 54};

// Geometry.
inline constexpr MvCheckId similarityFewPoints{"MvGeometry", 27};
// These two report MvGeometry while similarityScale below reports MvSimilarity: a shared name
// prefix says nothing of the source a report shows.
inline constexpr MvCheckId similarityCounts{"MvGeometry", 29};
inline constexpr MvCheckId quaternionZero{"MvQuaternion", 101};
inline constexpr MvCheckId similarityScale{"MvSimilarity", 32};
inline constexpr MvCheckId polylineEmpty{"QutGeom", 65};

// Fit basis and priors.
inline constexpr MvCheckId fitBasisSteps{"MvFitBasis", 68};
inline constexpr MvCheckId densityDeviation{"QutDensity", 93};

// The Newton fitter, its line search and its step adaptation.
inline constexpr MvCheckId lineSearchZeroDirection{"MvFitter", 36};
// The line-search entries follow one another with rising lines in one source: a report of MvFitter
// at 88 means the bisection check, at 91 the bracket check.
inline constexpr MvCheckId lineSearchExtensions{"MvFitter", 76};
inline constexpr MvCheckId lineSearchBisections{"MvFitter", 88};
inline constexpr MvCheckId lineSearchBracket{"MvFitter", 91};
inline constexpr MvCheckId fitInitialAxesSquare{"MvFitter", 143};
inline constexpr MvCheckId fitInitialAxesCount{"MvFitter", 159};
inline constexpr MvCheckId fitMeritChanged{"MvFitter", 195};
inline constexpr MvCheckId fitNewtonStepLength{"MvFitter", 221};
inline constexpr MvCheckId fitMeritRose{"MvFitter", 252};
// Listed under the fitter heading but reported as MvFitStep, so looking for these three under the
// MvFitter source finds none of them.
inline constexpr MvCheckId fitStepTolerance{"MvFitStep", 24};
inline constexpr MvCheckId fitStepRange{"MvFitStep", 26};
inline constexpr MvCheckId fitStepStuck{"MvFitStep", 54};

// Observation fit functions: the generic graph operations and the two observation models.
inline constexpr MvCheckId obsMeritPairsSinks{"Mv3FitFuncObs", 240};
// Sources and Sinks checks come in pairs one line apart, so in each pair the lower number is the
// Sources check, for example 254 for obsHessianTermSources and 255 for obsHessianTermSinks.
inline constexpr MvCheckId obsHessianTermSources{"Mv3FitFuncObs", 254};
inline constexpr MvCheckId obsHessianTermSinks{"Mv3FitFuncObs", 255};
inline constexpr MvCheckId obsHessianSumsSinks{"Mv3FitFuncObs", 265};
inline constexpr MvCheckId obsBptStateSources{"Mv3FitFuncObsBpt", 20};
inline constexpr MvCheckId obsBptStateSinks{"Mv3FitFuncObsBpt", 21};
inline constexpr MvCheckId obsBptAxisSources{"Mv3FitFuncObsBpt", 43};
inline constexpr MvCheckId obsBptAxisSinks{"Mv3FitFuncObsBpt", 44};
inline constexpr MvCheckId obsImgAxisSources{"Mv3FitFuncObsImg", 78};
inline constexpr MvCheckId obsImgAxisSinks{"Mv3FitFuncObsImg", 79};
inline constexpr MvCheckId obsImgStatePartSources{"Mv3FitFuncObsImg", 101};
inline constexpr MvCheckId obsImgStatePartSinks{"Mv3FitFuncObsImg", 102};
inline constexpr MvCheckId obsImgStateGatherSources{"Mv3FitFuncObsImg", 111};
inline constexpr MvCheckId obsImgStateGatherSinks{"Mv3FitFuncObsImg", 112};

// Library mesh surface and its picks.
inline constexpr MvCheckId surfacePerVertexTexCoords{"QanSurface", 53};
inline constexpr MvCheckId surfacePointIndex{"QanSurface", 143};
inline constexpr MvCheckId surfacePointFacet{"QanSurface", 146};
inline constexpr MvCheckId surfaceFacetIndex{"QanSurface", 163};
// Reports QanSurfTopology, not the QanSurface of the entries above it, though it sits in the same
// group.
inline constexpr MvCheckId pickWeightsRange{"QanSurfTopology", 118};

// Sampled statistical model: loading, synthesis and the detail texture.
inline constexpr MvCheckId samSynthMeanSize{"Mv3LkSam", 94};
inline constexpr MvCheckId samSynthAccumulatorSize{"Mv3LkSam", 105};
inline constexpr MvCheckId samNoGeometryModes{"Mv3LkSam", 155};
inline constexpr MvCheckId samNoTextureModes{"Mv3LkSam", 230};
inline constexpr MvCheckId samFirstTextureModeSize{"Mv3LkSam", 232};
inline constexpr MvCheckId samExtraSetEmpty{"Mv3LkSam", 279};
inline constexpr MvCheckId samExtraSetBasisId{"Mv3LkSam", 280};
inline constexpr MvCheckId samExtraSetWidth{"Mv3LkSam", 285};
inline constexpr MvCheckId samExtraSetHeight{"Mv3LkSam", 286};
inline constexpr MvCheckId samShapeRows{"Mv3LkSam", 307};
inline constexpr MvCheckId samFaceTextureBase{"Mv3LkSam", 330};
inline constexpr MvCheckId samExtraSetIndex{"Mv3LkSam", 424};
inline constexpr MvCheckId samExtraSetRows{"Mv3LkSam", 425};
inline constexpr MvCheckId samModeCountChannel{"Mv3LkSam", 457};
inline constexpr MvCheckId samModeCountSymmetry{"Mv3LkSam", 458};
// This group and the encode group below carry the same four suffixes; only the PhotoDetail or
// EncodeDetail part of the name, and the line, tell them apart.
inline constexpr MvCheckId samPhotoDetailPowerOf2{"Mv3LkSam", 481};
inline constexpr MvCheckId samPhotoDetailFactorZero{"Mv3LkSam", 484};
inline constexpr MvCheckId samPhotoDetailFactors{"Mv3LkSam", 485};
inline constexpr MvCheckId samPhotoDetailSize{"Mv3LkSam", 495};
inline constexpr MvCheckId samDetailMaskWidth{"Mv3LkSam", 537};
inline constexpr MvCheckId samDetailMaskHeight{"Mv3LkSam", 538};
inline constexpr MvCheckId samEncodeDetailPowerOf2{"Mv3LkSam", 641};
inline constexpr MvCheckId samEncodeDetailFactorZero{"Mv3LkSam", 644};
inline constexpr MvCheckId samEncodeDetailFactors{"Mv3LkSam", 645};
inline constexpr MvCheckId samEncodeDetailSize{"Mv3LkSam", 649};

// Landmark sets and their files.
inline constexpr MvCheckId bootPointsBptCount{"bootPoints", 180};
inline constexpr MvCheckId bootPointsName{"bootPoints", 369};
inline constexpr MvCheckId bootPointsCount14{"bootPoints", 433};
inline constexpr MvCheckId bootPointsCountThreeQuarter{"bootPoints", 451};
inline constexpr MvCheckId bootPointsCount5{"bootPoints", 518};
inline constexpr MvCheckId bootPointsCount6{"bootPoints", 554};
inline constexpr MvCheckId bootPointsCount11{"bootPoints", 621};
inline constexpr MvCheckId bootPointsCount9{"bootPoints", 673};

// Library images: the image template, the per-pixel loops, filters and coordinates.
inline constexpr MvCheckId qimImgResize{"LibMv3Main/qimImg", 221};
inline constexpr MvCheckId qimImgResizeFill{"LibMv3Main/qimImg", 229};
inline constexpr MvCheckId qimOpsMapInPlaceEmpty{"LibMv3Main/qimImgOps", 80};
inline constexpr MvCheckId qimOpsUpdateMapEmpty{"LibMv3Main/qimImgOps", 132};
inline constexpr MvCheckId qimOpsUpdateMapTargetSize{"LibMv3Main/qimImgOps", 133};
inline constexpr MvCheckId qimOpsMapEmpty{"LibMv3Main/qimImgOps", 160};
inline constexpr MvCheckId qimOpsReduceEmpty{"LibMv3Main/qimImgOps", 188};
inline constexpr MvCheckId qimOpsReduceWidths{"LibMv3Main/qimImgOps", 191};
inline constexpr MvCheckId qimOpsReduceHeights{"LibMv3Main/qimImgOps", 192};
inline constexpr MvCheckId qimOpsMap2FirstEmpty{"LibMv3Main/qimImgOps", 219};
inline constexpr MvCheckId qimOpsMap2SecondEmpty{"LibMv3Main/qimImgOps", 220};
inline constexpr MvCheckId qimOpsMap2Widths{"LibMv3Main/qimImgOps", 223};
inline constexpr MvCheckId qimOpsMap2Heights{"LibMv3Main/qimImgOps", 224};
inline constexpr MvCheckId qimOpsCopyEmpty{"LibMv3Main/qimImgOps", 782};
inline constexpr MvCheckId qimOpsCopySides{"LibMv3Main/qimImgOps", 783};
inline constexpr MvCheckId qimOpsMaskHeights{"LibMv3Main/qimImgOps", 812};
inline constexpr MvCheckId qimOpsMaskWidths{"LibMv3Main/qimImgOps", 813};
inline constexpr MvCheckId qimOpsCropEmpty{"LibMv3Main/qimImgOps", 848};
inline constexpr MvCheckId qimOpsCropTooSmall{"LibMv3Main/qimImgOps", 850};
inline constexpr MvCheckId qimOpsChannelIndex{"LibMv3Main/qimImgOps", 948};
inline constexpr MvCheckId qimOpsLutChannelIndex{"LibMv3Main/qimImgOps", 949};
inline constexpr MvCheckId qimOpsSetChannelIndex{"LibMv3Main/qimImgOps", 950};
inline constexpr MvCheckId qimOpsWindowInside{"LibMv3Main/qimImgOps", 960};
inline constexpr MvCheckId qimOpsSsdWidths{"LibMv3Main/qimImgOps", 1135};
inline constexpr MvCheckId qimOpsSsdHeights{"LibMv3Main/qimImgOps", 1136};
inline constexpr MvCheckId qimResampleEmpty{"qimImgOps", 219};
inline constexpr MvCheckId qimResampleX{"qimImgOps", 220};
inline constexpr MvCheckId qimResampleY{"qimImgOps", 221};
inline constexpr MvCheckId qimResampleWidth{"qimImgOps", 222};
inline constexpr MvCheckId qimResampleHeight{"qimImgOps", 223};
inline constexpr MvCheckId qimHalveEmpty{"qimImgOps", 463};
inline constexpr MvCheckId qimAccumulateInt8Empty{"qimImgOps", 582};
inline constexpr MvCheckId qimAccumulateInt8Fits{"qimImgOps", 587};
inline constexpr MvCheckId qimToneCurveEmpty{"qimImgOps", 675};
inline constexpr MvCheckId qimBlurSides{"qimImgOps", 738};
inline constexpr MvCheckId qimBlurBytesEmpty{"qimImgOps", 90};
inline constexpr MvCheckId qimBlurBytesSides{"qimImgOps", 91};
inline constexpr MvCheckId qimHalveBytesEmpty{"qimImgOps", 419};
inline constexpr MvCheckId qimShrinkBoxFactor{"qimImgOps", 437};
// The width and height checks of one conversion sit one line apart, 38 and 39 here, 59 and 60
// below.
inline constexpr MvCheckId qimNormToPixelWidth{"LibMv3Main/qimCoord", 38};
inline constexpr MvCheckId qimNormToPixelHeight{"LibMv3Main/qimCoord", 39};
inline constexpr MvCheckId qimPixelToNormWidth{"LibMv3Main/qimCoord", 59};
inline constexpr MvCheckId qimPixelToNormHeight{"LibMv3Main/qimCoord", 60};
inline constexpr MvCheckId qimPointToNormIndex{"LibMv3Main/qimCoord", 75};

// Last-error store and binary files built in from the program.
inline constexpr MvCheckId lastErrorDetailTooLong{"lastError", 65};
inline constexpr MvCheckId binaryFileSignatureLength{"binaryFile", 25};
inline constexpr MvCheckId binaryFileSetSignatureLength{"binaryFile", 34};
inline constexpr MvCheckId binaryFileSetSignatureWhileOpen{"binaryFile", 35};
inline constexpr MvCheckId binaryFileAtEndNotOpen{"binaryFile", 230};

// Dependency graph: its link structure, building and update.
inline constexpr MvCheckId linkGraphNoSinks{"MvLinkGraph", 133};
inline constexpr MvCheckId linkGraphSinkRange{"MvLinkGraph", 140};
inline constexpr MvCheckId linkGraphSourceRange{"MvLinkGraph", 148};
inline constexpr MvCheckId linkGraphAddSourceNode{"MvLinkGraph", 161};
// The node and link checks of adding a source sit at 161 and 162 of one source, so only the line
// tells which of them fired.
inline constexpr MvCheckId linkGraphAddSourceLink{"MvLinkGraph", 162};
inline constexpr MvCheckId linkGraphProducerNode{"MvLinkGraph", 173};
inline constexpr MvCheckId depGraphNullCancelFunc{"MvDepGraph", 105};
inline constexpr MvCheckId depGraphDirtySource{"MvDepGraph", 128};
inline constexpr MvCheckId depGraphInputProduced{"MvDepGraph", 138};
inline constexpr MvCheckId depGraphNullOperation{"MvDepGraph", 140};
inline constexpr MvCheckId depGraphSecondWaiter{"MvDepGraph", 222};

// Triangle hash, adaptive sampler and software renderer.
inline constexpr MvCheckId hashTrianglesExtent{"MvHashTriangles", 30};
inline constexpr MvCheckId hashTrianglesEmpty{"MvHashTriangles", 31};
inline constexpr MvCheckId hashTrianglesOrder{"MvHashTriangles", 40};
inline constexpr MvCheckId samplerImageSides{"MvSampler", 95};
inline constexpr MvCheckId samplerPrecision{"MvSampler", 96};
inline constexpr MvCheckId affineCompBoxes{"MvAffineCompPostC", 35};
// softRenderMeshLists, at 40, follows this entry at 48: another group whose order is not by line.
inline constexpr MvCheckId softRenderVertexBehind{"Mv3SoftRender", 48};
inline constexpr MvCheckId softRenderMeshLists{"Mv3SoftRender", 40};
inline constexpr MvCheckId softRenderProjectedW{"Mv3SoftRender", 51};
inline constexpr MvCheckId softRenderLightW{"Mv3SoftRender", 127};
inline constexpr MvCheckId softRenderLevel{"Mv3SoftRender", 176};
inline constexpr MvCheckId softRenderLights{"Mv3SoftRender", 181};

// Face synthesis model and its evaluation.
inline constexpr MvCheckId synthWorkImageSide{"synthModel", 34};
inline constexpr MvCheckId synthLandmarkPoints{"synthModel", 36};
inline constexpr MvCheckId synthImageCount{"synthModel", 122};
inline constexpr MvCheckId synthViewType{"synthModel", 170};
inline constexpr MvCheckId synthBootStateRows{"synthModel", 226};
inline constexpr MvCheckId synthImageStateRows{"synthModel", 349};
inline constexpr MvCheckId synthRenderLevel{"synthModel", 522};
inline constexpr MvCheckId synthReconstructRows{"synthModel", 600};
inline constexpr MvCheckId synthReconstructImages{"synthModel", 618};

// Fit set-up, fit run and fit result.
inline constexpr MvCheckId likentoSetupNotLoaded{"qmoLikento", 117};
// qmoRunFit passes this entry to mvCheckInternal when the fit state holds no photographs, before
// any fitting; the report then reads qmoLikento and 206, though the check sits in QmoRunFit.cpp.
inline constexpr MvCheckId likentoRunNoImages{"qmoLikento", 206};
inline constexpr MvCheckId likentoResultNoCamera{"qmoLikento", 326};
// These entries share the qmoLikento source with the run check above and are told apart by their
// lines alone, 326 to 381.
inline constexpr MvCheckId likentoMaskSquare{"qmoLikento", 333};
inline constexpr MvCheckId likentoMaskDivides{"qmoLikento", 334};
inline constexpr MvCheckId likentoFadeSquare{"qmoLikento", 370};
inline constexpr MvCheckId likentoJpegEncode{"qmoLikento", 381};

} // namespace mvid
