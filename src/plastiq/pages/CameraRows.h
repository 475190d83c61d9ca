#pragma once
// The five rows of the Camera page: how each camera value maps to its trackbar, how it is shown
// and the range a typed value is held to.

enum MorvaneCameraRow { cameraFov = 0, cameraDistance, cameraScale, cameraYaw, cameraPitch, cameraRowCount };

struct MorvaneCameraRowTraits {
    int labelId;
    int trackbarId;
    int firstTickId;
    int tickCount;
    int editId;
    int minimum;
    int maximum;
    int lineSize;
    int pageSize;
    int tickFrequency;
    // Values held to this range; a field of view of 0 would leave nothing to see.
    float low;
    float high;
    const char* format;
    const char* tickFormat;
    // Text whose width every tick label of the row gets.
    const wchar_t* widestTick;
};

const MorvaneCameraRowTraits& morvaneCameraRowTraits(int row);

// Trackbar position of a value as the page shows it (degrees, ratios, scale).
int morvaneCameraPosition(int row, double shown);
double morvaneCameraValueOfPosition(int row, int position);
// Yaw and pitch in degrees as shown from the view's azimuth and elevation in radians; the pitch
// is measured from the default elevation of 0.2 radians (11.46 degrees).
double morvaneYawDegrees(float azimuth);
double morvanePitchDegrees(float elevation);
