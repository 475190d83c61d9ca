#pragma once
// The record of a user-point list file: one point as `row` (the landmark's x) and `column`
// (its y), serialised in that order.

#include <cstdint>

struct UserPoint {
    std::int32_t row = 0;
    std::int32_t column = 0;
};
