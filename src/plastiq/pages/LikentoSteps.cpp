#include "plastiq/pages/LikentoSteps.h"

namespace {

int resumeOnce(int step, const LikentoProgress& p)
{
    if (step >= 2 && !p.frontalLoaded)
        return 1;
    if ((step == 3 && !p.leftLoaded) || (step == 4 && !p.rightLoaded))
        return 1;
    if (step > 2 && p.frontalPoints != 11)
        return 1;
    if (step == 5 && p.leftLoaded && p.leftPoints != 9)
        return 3;
    if (step == 5 && p.rightLoaded && p.rightPoints != 9)
        return 4;
    return step;
}

bool skipped(int step, const LikentoProgress& p)
{
    return (step == 3 && !p.leftLoaded) || (step == 4 && !p.rightLoaded);
}

} // namespace

int likentoResumeStep(int step, const LikentoProgress& progress)
{
    for (int next = resumeOnce(step, progress); next != step; next = resumeOnce(step, progress))
        step = next;
    return step;
}

int likentoNextStep(int step, const LikentoProgress& progress)
{
    if (step >= likentoStepCount - 1)
        return step;
    do
        ++step;
    while (skipped(step, progress));
    return step;
}

int likentoPreviousStep(int step, const LikentoProgress& progress)
{
    if (step <= 0)
        return step;
    do
        --step;
    while (skipped(step, progress));
    return step;
}
