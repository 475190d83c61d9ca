/*
 * Maps each Camera page row between the value it shows and its trackbar position, with one table
 * of per-row ids, ranges and formats. Field of view and distance are linear, scale is logarithmic,
 * and yaw and pitch take whole degrees as positions.
 */
#include "plastiq/pages/CameraRows.h"
#include "plastiq/layout/TrackbarScale.h"

#include <algorithm>
#include <cmath>

namespace {

// The page converts angles with this value of pi both ways, as the view's tilt setter does.
constexpr double pagePi = 3.14159;

const MorvaneCameraRowTraits rowTraits[cameraRowCount] = {
    {1365, 1366, 1367, 3, 1370, 0, 600, 10, 100, 100, 0.1f, 90.0f, "%.1f", "%.0f", L"10.0"},
    {1371, 1372, 1373, 2, 1375, 20, 200, 1, 10, 20, 1.0f, 10000.0f, "%.2f", "%.1f", L"10.0"},
    {1377, 1378, 1379, 3, 1383, 0, 200, 10, 10, 100, 0.0001f, 10000.0f, "%.2f", "%.1f", L"100.0"},
    {1386, 1387, 1388, 3, 1391, -180, 180, 10, 10, 60, -180.0f, 180.0f, "%.2f", "%.0f", L"100.0"},
    {1392, 1393, 1394, 3, 1397, -90, 90, 10, 10, 60, -90.0f, 90.0f, "%.2f", "%.0f", L"100.0"},
};

int clampToRow(int row, double position)
{
    const MorvaneCameraRowTraits& traits = rowTraits[row];
    if (std::isnan(position))
        return traits.minimum;
    return static_cast<int>(std::clamp(position, double(traits.minimum), double(traits.maximum)));
}

} // namespace

const MorvaneCameraRowTraits& morvaneCameraRowTraits(int row)
{
    return rowTraits[row];
}

int morvaneCameraPosition(int row, double shown)
{
    switch (row) {
    case cameraFov:
        return morvanePositionOfValue(shown, {10.0, 0, 600});
    case cameraDistance:
        return morvanePositionOfValue(shown, {20.0, 20, 200});
    case cameraScale:
        // Positions 0 to 200 cover scales 0.1 to 10: a scale of 1 gives log10(1) + 1 = 1, times
        // 100 is 100; smaller scales clamp to 0.
        return morvanePositionOfValue(std::log10(shown) + 1.0, {100.0, 0, 200});
    default:
        // Yaw and pitch truncate toward zero, so 45.9 gives 45 and -45.9 gives -45; a NaN gives
        // the row's minimum.
        return clampToRow(row, std::trunc(shown));
    }
}

double morvaneCameraValueOfPosition(int row, int position)
{
    switch (row) {
    case cameraFov:
        return position / 10.0;
    case cameraDistance:
        return position / 20.0;
    case cameraScale:
        return std::pow(10.0, position / 100.0 - 1.0);
    default:
        return position;
    }
}

double morvaneYawDegrees(float azimuth)
{
    return azimuth * 180.0 / pagePi;
}

double morvanePitchDegrees(float elevation)
{
    return 11.46 - elevation * 180.0 / pagePi;
}
