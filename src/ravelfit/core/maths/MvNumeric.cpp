/*
 * Formats a float with three significant digits through a string stream.
 */
#include "ravelfit/core/maths/MvNumeric.h"

#include <sstream>

std::string mvToStr(float value)
{
    std::ostringstream text;
    text.precision(3);
    text << value;
    return text.str();
}
