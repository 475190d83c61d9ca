#pragma once
// Trackbars carry scaled integers: the position is the value times a scale, rounded half up and
// held to the trackbar's range. Numbers typed beside a trackbar are checked here before they
// reach the face or the camera.

#include <optional>
#include <string>
#include <string_view>

struct MorvaneTrackbarScale {
    double scale;
    int minimum;
    int maximum;
};

// floor(value x scale + 0.5) held to [minimum, maximum]; a value that is not a number gives the minimum.
int morvanePositionOfValue(double value, const MorvaneTrackbarScale& trackbar);
double morvaneValueOfPosition(int position, const MorvaneTrackbarScale& trackbar);

// A typed number held to [low, high]; empty when it is not finite in float once scaled to a
// trackbar position, so "inf", "nan" and "1e38" are refused rather than sent into the face.
std::optional<float> morvaneCheckedValue(double typed, float low, float high);
// The same for the text of an edit box; empty also when the text does not start with a number.
std::optional<float> morvaneTypedValue(std::string_view text, float low, float high);

// A value as its edit box or tick label shows it, with a printf format such as "%.2f"; a value
// that rounds to zero shows no minus sign.
std::wstring morvaneValueText(const char* format, double value);
