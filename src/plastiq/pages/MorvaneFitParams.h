#pragma once
// What one Likento run shares between the page and its worker: the packed photographs and points,
// the options and the worker with its result. The page keeps one and reuses it for every run.

#include "plastiq/pages/MorvaneFitInput.h"
#include "plastiq/pages/MorvaneFitWorker.h"

struct MorvaneFitParams {
    MorvaneFitInput input;
    MorvaneFitWorker worker;
    int preserveFacialHair = 1;
    int sideDetailOff = 1;
};
