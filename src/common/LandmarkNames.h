#pragma once
// The fitting model's 31 landmark names by landmark index. The model generator puts surface
// points of these names on the fitting mesh; the fitting library finds its landmarks by them.

#include <array>

inline constexpr std::array<const char*, 31> qanLandmarkNames = {
    "BROW_CENTRE",
    "BROW_LEFT",
    "BROW_RIGHT",
    "EYE_LEFT_INNER",
    "EYE_LEFT_OUTER",
    "EYE_RIGHT_INNER",
    "EYE_RIGHT_OUTER",
    "CHEEKBONE_LEFT",
    "CHEEKBONE_RIGHT",
    "NARE_LEFT",
    "NARE_RIGHT",
    "NOSE_BASE",
    "NOSE_TIP",
    "MOUTH_LEFT",
    "MOUTH_RIGHT",
    "CHIN",
    "THROAT_TOP",
    "EYE_LEFT_CENTRE",
    "EYE_RIGHT_CENTRE",
    "EYE_LID_UPPER_LEFT",
    "EYE_LID_UPPER_RIGHT",
    "EYE_LID_LOWER_LEFT",
    "EYE_LID_LOWER_RIGHT",
    "JAW_OUTER_LEFT",
    "JAW_OUTER_RIGHT",
    "CHIN_LOWER",
    "NOSE_BRIDGE",
    "SELLION",
    "LIP_TIP_LOWER",
    "LIP_TIP_UPPER",
    "LIP_CHIN_CONCAVITY",
};
