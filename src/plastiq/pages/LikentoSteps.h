#pragma once
// Where the Likento wizard goes on Next, Back and when its page is made again, from which
// photographs are loaded and how many points each holds. Steps: 0 guidance, 1 photographs,
// 2 frontal points, 3 left profile points, 4 right profile points, 5 confirm.

#include <cstddef>

struct LikentoProgress {
    bool frontalLoaded;
    bool leftLoaded;
    bool rightLoaded;
    size_t frontalPoints;
    size_t leftPoints;
    size_t rightPoints;
};

constexpr int likentoStepCount = 6;

// The step a page made again resumes at: a step whose photographs or points went missing falls
// back to the photographs (or the profile points still to place).
int likentoResumeStep(int step, const LikentoProgress& progress);
// The next and the previous step, skipping the points of profiles that are not loaded.
int likentoNextStep(int step, const LikentoProgress& progress);
int likentoPreviousStep(int step, const LikentoProgress& progress);
