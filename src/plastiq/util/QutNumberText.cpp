/*
 * Reads the number with strtod over a terminated copy of the view; an end pointer left at the
 * start means no number was found.
 */
#include "plastiq/util/QutNumberText.h"

#include <cstdlib>
#include <string>

std::optional<double> qutLeadingNumber(std::string_view text)
{
    const std::string copy(text);
    char* end = nullptr;
    const double number = std::strtod(copy.c_str(), &end);
    if (end == copy.c_str())
        return std::nullopt;
    return number;
}
