#pragma once
// Numbers typed into edit boxes.

#include <optional>
#include <string_view>

// The decimal number at the start of the text (leading blanks skipped, what follows it ignored,
// as the C library reads it); empty when the text does not start with a number.
std::optional<double> qutLeadingNumber(std::string_view text);
