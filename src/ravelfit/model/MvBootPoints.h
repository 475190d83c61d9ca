#pragma once
// The landmark set of one photograph: 31 named landmarks in pixels (x right, y down), which of
// them are assigned, and how the face is seen. The user's points carry no names: the mappings
// decide from their positions alone which landmark each point is.

#include "common/LandmarkNames.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// One marked point of a photograph, in pixels.
struct MvUserPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const MvUserPoint& o) const { return x == o.x && y == o.y; }
};

// Landmark indices. LEFT and RIGHT are the subject's sides: on a frontal photograph the
// subject's right side lies on the image's left.
namespace mvlm {
enum : unsigned {
    BROW_CENTRE,
    BROW_LEFT,
    BROW_RIGHT,
    EYE_LEFT_INNER,
    EYE_LEFT_OUTER,
    EYE_RIGHT_INNER,
    EYE_RIGHT_OUTER,
    CHEEKBONE_LEFT,
    CHEEKBONE_RIGHT,
    NARE_LEFT,
    NARE_RIGHT,
    NOSE_BASE,
    NOSE_TIP,
    MOUTH_LEFT,
    MOUTH_RIGHT,
    CHIN,
    THROAT_TOP,
    EYE_LEFT_CENTRE,
    EYE_RIGHT_CENTRE,
    EYE_LID_UPPER_LEFT,
    EYE_LID_UPPER_RIGHT,
    EYE_LID_LOWER_LEFT,
    EYE_LID_LOWER_RIGHT,
    JAW_OUTER_LEFT,
    JAW_OUTER_RIGHT,
    CHIN_LOWER,
    NOSE_BRIDGE,
    SELLION,
    LIP_TIP_LOWER,
    LIP_TIP_UPPER,
    LIP_CHIN_CONCAVITY
};
} // namespace mvlm

// How the face is seen; the mapping that assigns landmarks sets it.
namespace mvview {
enum : std::int32_t {
    unset = -1,
    frontal14 = 0,
    frontal11 = 1,
    threeQuarterLeft = 5,  // the subject's left side visible
    threeQuarterRight = 6, // the subject's right side visible
    profileLeft9 = 7,      // facing the image's left, the subject's left side visible
    profileRight9 = 8,     // facing the image's right
    frontal5 = 9,
    profileLeft6 = 10,
    profileRight6 = 11,
};
} // namespace mvview

// The names by landmark index.
inline constexpr const std::array<const char*, 31>& mvBootPointNames = qanLandmarkNames;
// The name of landmark `index`; 31 or more fails an assertion.
const char* mvBootPointName(unsigned index);

class MvBootPoints {
public:
    static constexpr unsigned count = 31;

    enum class Assignment { assigned, unsupportedCount, undecidableProfile };

    struct Bounds {
        float x0, y0, x1, y1;
    };

    // All points (0, 0), none valid, view type unset. (An unset type is not frontal: frontal
    // types get two side lights, which the renderer refuses.)
    MvBootPoints() = default;

    const MvUserPoint& point(unsigned index) const { return points_[index]; }
    bool isValid(unsigned index) const { return valid_[index] != 0; }
    std::int32_t viewType() const { return viewType_; }
    std::size_t validCount() const;

    // Sets the landmark's position and marks it valid.
    void assign(unsigned index, const MvUserPoint& p);
    // Sets the position only: an invalid landmark keeps a position all the same (files store it).
    void setPoint(unsigned index, const MvUserPoint& p) { points_[index] = p; }
    void setViewType(std::int32_t viewType) { viewType_ = viewType; }

    // Clears the valid flags, then maps 11, 9, 6 or 5 points. Any other count, or a 9-point
    // profile whose facing side cannot be decided, assigns nothing.
    Assignment setFromUserPoints(const std::vector<MvUserPoint>& points);

    // The mappings by point count. Each asserts its count and sets the view type.
    void setFrontal11(const std::vector<MvUserPoint>& points);
    bool setProfile9(const std::vector<MvUserPoint>& points);
    void setProfile6(const std::vector<MvUserPoint>& points);
    void setFrontal5(const std::vector<MvUserPoint>& points);
    void setThreeQuarter9(const std::vector<MvUserPoint>& points);
    void setFrontal14(const std::vector<MvUserPoint>& points);

    // The box of the valid landmarks; with none, both corners at NOSE_TIP.
    Bounds bounds() const;
    // The camera's start angle for the view type (radians): 0 for frontal and unknown types.
    float viewAngle() const;

    // BPT landmark files (current version "QX2BPT04"; "QX2BPT02" and "QX2BPT03" are read too).
    void writeBpt(const std::string& path) const;
    void readBpt(const std::string& path);
    // User-point lists: the valid landmarks as an XML archive, read back through the mapping.
    void saveUserPoints(const std::string& path) const;
    static MvBootPoints loadUserPoints(const std::string& path);

    bool operator==(const MvBootPoints& o) const
    {
        return points_ == o.points_ && valid_ == o.valid_ && viewType_ == o.viewType_;
    }

private:
    // Assigns points[i] to landmarks[i] in turn.
    void assignInOrder(const std::vector<MvUserPoint>& points, std::initializer_list<unsigned> landmarks);

    std::array<MvUserPoint, count> points_{};
    std::array<std::uint8_t, count> valid_{};
    std::int32_t viewType_ = mvview::unset;
};

// The camera's start pan for a view type (radians): a quarter turn for profiles, a sixth of a turn for
// three-quarter views, 0 for frontal and unknown types.
float mvViewAngle(std::int32_t viewType);

// The message of a failed assignment, ending in " in " and `where` ("image", "file").
std::string mvAssignmentFailure(MvBootPoints::Assignment result, const std::string& where);
