#pragma once
// What the Generate page's trackbars stand for: the attribute and channel of each, how its value
// maps to a position, and which model groups each race tab works on.

#include "plastiq/layout/TrackbarScale.h"

#include <array>
#include <optional>

enum MorvaneGenerateAxis { generateGender, generateAge, generateCaricature, generateAsymmetry, generateRace };

struct MorvaneGenerateTrackbar {
    int id;
    MorvaneGenerateAxis axis;
    // 0 shape (S), 1 colour (C); the race column (0 to 3) for the race-morph trackbars.
    int channelOrColumn;
    MorvaneTrackbarScale scale;
    int pageSize;
};

constexpr int generateTrackbarCount = 12;
constexpr int generateFirstTrackbarId = 1202;

// Trackbar i has the id 1202 + i: gender S and C, age S and C, caricature S and C, asymmetry S
// and C, then the four race-morph columns.
const MorvaneGenerateTrackbar& morvaneGenerateTrackbar(int index);

// The value that the other channel of a synchronised pair moves to: its own value moved by the
// change of the dragged channel, held to its trackbar's range.
float morvaneSyncedValue(float otherValue, float newValue, float currentValue, const MorvaneTrackbarScale& scale);

struct MorvaneRaceTab {
    int group;
    std::array<int, 4> targets;
    unsigned titleString;
};

// The model group of a race tab (0 "All Races", 1 "African", 2 "European", 3 "East Asian",
// 4 "South Asian") and the targets of its four race columns; empty for any other tab.
std::optional<MorvaneRaceTab> morvaneRaceTab(int tab);
// The string resource that names a model group (59 to 63).
unsigned morvaneGroupNameString(int group);
