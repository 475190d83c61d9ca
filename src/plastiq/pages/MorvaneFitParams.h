#pragma once
// The block a Likento run shares with its worker thread: written by the user-interface thread
// before the worker starts; the worker reads the input and writes the result and its code, which
// the page reads only once the end-of-fit message has arrived (posted after the last write).

#include "plastiq/face/SavedFace.h"
#include "plastiq/pages/MorvanePhotoSet.h"
#include "ravelfit/api/Ravelfit.h"

#include <windows.h>

#include <array>

struct MorvaneFitParams {
    // The worker; null when none.
    HANDLE thread = nullptr;
    // Receives the end-of-fit message.
    HWND pageWindow = nullptr;
    // The photographs used, packed: the frontal one, then each loaded profile (left before right),
    // each with pixels of its own. The records point into them and carry the points truncated
    // toward zero.
    std::array<QimRgbaImage, 3> images;
    int imageCount = 0;
    std::array<MvppImage, 3> records{};
    int preserveFacialHair = 1;
    int sideDetailOff = 1;
    MvppFitResult result{};
    // -10 until a run has ended, then what the fit returned.
    int resultCode = -10;
};

// Empties the block but for its thread handle and fills its images and records from the loaded
// photographs of `photos`. The records point into the block, so it must stay in place while the
// fitter reads it.
void morvanePackFitParams(const MorvanePhotoSet& photos, MorvaneFitParams& params);

// The fitted face as a saved face: the basis ids, 50 symmetric and 30 asymmetric shape values,
// 50 symmetric colour values, no asymmetric colour, and a copy of the detail texture's JPEG bytes.
QanSavedFace morvaneSavedFaceFromFit(const MvppFitResult& result);
