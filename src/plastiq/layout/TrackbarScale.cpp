#include "plastiq/layout/TrackbarScale.h"

#include "plastiq/util/QutNumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The largest scale from a value to a trackbar position on any page: a typed number must
// survive it in float.
constexpr float largestTrackbarScale = 100.0f;

} // namespace

int morvanePositionOfValue(double value, const MorvaneTrackbarScale& trackbar)
{
    const double position = std::floor(value * trackbar.scale + 0.5);
    if (std::isnan(position))
        return trackbar.minimum;
    return static_cast<int>(
        std::clamp(position, static_cast<double>(trackbar.minimum), static_cast<double>(trackbar.maximum)));
}

double morvaneValueOfPosition(int position, const MorvaneTrackbarScale& trackbar)
{
    return position / trackbar.scale;
}

std::optional<float> morvaneCheckedValue(double typed, float low, float high)
{
    const float value = static_cast<float>(typed);
    if (!std::isfinite(value) || !std::isfinite(value * largestTrackbarScale))
        return std::nullopt;
    return std::clamp(value, low, high);
}

std::optional<float> morvaneTypedValue(std::string_view text, float low, float high)
{
    const std::optional<double> number = qutLeadingNumber(text);
    if (!number)
        return std::nullopt;
    return morvaneCheckedValue(*number, low, high);
}

std::wstring morvaneValueText(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    std::string shown = text;
    // A small negative value rounds to zero digits: "-0.00" would read as a value below zero.
    if (shown.size() > 1 && shown[0] == '-' && shown.find_first_of("123456789") == std::string::npos)
        shown.erase(0, 1);
    return std::wstring(shown.begin(), shown.end());
}
