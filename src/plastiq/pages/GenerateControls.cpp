/*
 * Holds the Generate page's trackbar table, its race-tab table and the group name strings, and
 * computes where the paired channel moves when one of a synchronised pair is dragged.
 */
#include "plastiq/pages/GenerateControls.h"

#include <algorithm>

namespace {

// Positions are tenths of the value, so gender runs from -4.0 to 4.0.
constexpr MorvaneTrackbarScale genderScale{10.0, -40, 40};
constexpr MorvaneTrackbarScale ageScale{1.0, 15, 65};
constexpr MorvaneTrackbarScale caricatureScale{10.0, 0, 40};
constexpr MorvaneTrackbarScale asymmetryScale{10.0, 0, 50};
constexpr MorvaneTrackbarScale raceScale{10.0, -20, 20};

const MorvaneGenerateTrackbar trackbars[generateTrackbarCount] = {
    {1202, generateGender, 0, genderScale, 10},
    {1203, generateGender, 1, genderScale, 10},
    {1204, generateAge, 0, ageScale, 5},
    {1205, generateAge, 1, ageScale, 5},
    {1206, generateCaricature, 0, caricatureScale, 10},
    {1207, generateCaricature, 1, caricatureScale, 10},
    {1208, generateAsymmetry, 0, asymmetryScale, 10},
    {1209, generateAsymmetry, 1, asymmetryScale, 10},
    {1210, generateRace, 0, raceScale, 10},
    {1211, generateRace, 1, raceScale, 10},
    {1212, generateRace, 2, raceScale, 10},
    {1213, generateRace, 3, raceScale, 10},
};

// Model groups: 0 All Races, 1 African, 2 East Asian, 3 South Asian, 4 European.
const MorvaneRaceTab raceTabs[5] = {
    {0, {1, 4, 2, 3}, 21}, {1, {0, 4, 2, 3}, 22}, {4, {0, 1, 2, 3}, 23}, {2, {0, 1, 4, 3}, 24}, {3, {0, 1, 4, 2}, 25},
};

} // namespace

const MorvaneGenerateTrackbar& morvaneGenerateTrackbar(int index)
{
    return trackbars[index];
}

float morvaneSyncedValue(float otherValue, float newValue, float currentValue, const MorvaneTrackbarScale& scale)
{
    // Example: other 1.0 with the dragged channel going from 0.5 to 0.8 gives 1.3, then held to
    // the scale's range in values, -4.0 to 4.0 for gender.
    const float moved = otherValue + (newValue - currentValue);
    return std::clamp(moved, static_cast<float>(scale.minimum / scale.scale),
                      static_cast<float>(scale.maximum / scale.scale));
}

std::optional<MorvaneRaceTab> morvaneRaceTab(int tab)
{
    // Tabs outside 0 to 4 give no tab.
    if (tab < 0 || tab >= 5)
        return std::nullopt;
    return raceTabs[tab];
}

unsigned morvaneGroupNameString(int group)
{
    static const unsigned names[5] = {59, 60, 62, 63, 61};
    // Any group outside 0 to 4 gets the first entry's string.
    return group >= 0 && group < 5 ? names[group] : 59;
}
