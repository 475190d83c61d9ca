/*
 * Computes the wizard's resume, next and previous steps from the loaded photographs and point
 * counts held in LikentoProgress.
 */
#include "plastiq/pages/LikentoSteps.h"

#include "plastiq/pages/LikentoPoints.h"

namespace {

bool skipped(int step, const LikentoProgress& p)
{
    return (step == 3 && !p.leftLoaded) || (step == 4 && !p.rightLoaded);
}

int resumeOnce(int step, const LikentoProgress& p)
{
    if (step >= 2 && !p.frontalLoaded)
        return 1;
    if (skipped(step, p))
        return 1;
    if (step > 2 && p.frontalPoints != likentoPointCount(LikentoKind::frontal))
        return 1;
    if (step == 5 && p.leftLoaded && p.leftPoints != likentoPointCount(LikentoKind::leftProfile))
        return 3;
    if (step == 5 && p.rightLoaded && p.rightPoints != likentoPointCount(LikentoKind::rightProfile))
        return 4;
    return step;
}

} // namespace

int likentoResumeStep(int step, const LikentoProgress& progress)
{
    // resumeOnce repeats until it keeps the step: step 5 with too few left points goes to 3, then
    // too few frontal points send 3 to 1, which always stays.
    for (int next = resumeOnce(step, progress); next != step; next = resumeOnce(step, progress))
        step = next;
    return step;
}

int likentoNextStep(int step, const LikentoProgress& progress)
{
    if (step >= likentoStepCount - 1)
        return step;
    // Only steps 3 and 4 are ever skipped, so the loop stops by step 5 going up and by step 2
    // going down.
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
