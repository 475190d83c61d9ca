/*
 * Tests for how MvBootPoints turns an unnamed list of user points into named landmarks and how it
 * stores, reads and writes them. setFromUserPoints picks a mapping from the point count (11 or 5
 * frontal, 9 or 6 profile) and assigns landmarks by position. The fixed-count setters and readBpt
 * fail through assertions on wrong counts; other bad input is reported by return code or
 * MvException. Later tests check bounds(), the landmark names, the fixed-layout BPT file with its
 * older versions, and the XML user-point lists made by saveUserPoints and loadUserPoints.
 */
#include "ravelfit/model/MvBootPoints.h"

#include "../core/CheckIds.h"
#include "ravelfit/model/MvXmlArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <streambuf>

namespace {

// Pairs a landmark index with the place a test gives it, so one table serves both as input and as
// expected result.
struct Named {
    unsigned landmark;
    MvUserPoint at;
};

// Drops the landmark names and keeps the given order, which is the order setFromUserPoints sees.
std::vector<MvUserPoint> pointsOf(const std::vector<Named>& named)
{
    std::vector<MvUserPoint> points;
    for (const Named& n : named)
        points.push_back(n.at);
    return points;
}

// The set must hold exactly these landmarks, at these places, with this view type.
void expectAssigned(const MvBootPoints& set, const std::vector<Named>& named, std::int32_t viewType)
{
    EXPECT_EQ(set.viewType(), viewType);
    // Checking the count as well as each listed landmark means no landmark outside `named` may be
    // left valid.
    EXPECT_EQ(set.validCount(), named.size());
    for (const Named& n : named) {
        EXPECT_TRUE(set.isValid(n.landmark)) << mvBootPointName(n.landmark);
        EXPECT_EQ(set.point(n.landmark), n.at) << mvBootPointName(n.landmark);
    }
}

// A frontal face in image pixels: the subject's right on the image's left.
const std::vector<Named> frontal11 = {
    {mvlm::EYE_RIGHT_CENTRE, {80, 100}}, {mvlm::EYE_LEFT_CENTRE, {160, 100}}, {mvlm::CHEEKBONE_RIGHT, {50, 130}},
    {mvlm::CHEEKBONE_LEFT, {190, 130}},  {mvlm::NARE_RIGHT, {105, 150}},      {mvlm::NARE_LEFT, {135, 150}},
    {mvlm::JAW_OUTER_RIGHT, {55, 190}},  {mvlm::MOUTH_RIGHT, {95, 195}},      {mvlm::MOUTH_LEFT, {145, 195}},
    {mvlm::JAW_OUTER_LEFT, {185, 190}},  {mvlm::CHIN_LOWER, {120, 250}}};

// A profile facing the image's left; `mirrored` flips it to face right, which makes the eye
// corner the subject's right one.
std::vector<Named> profile9(bool mirrored)
{
    // Nine points of a profile whose nose points toward small x; the nose tip at x = 40 lies
    // furthest out.
    std::vector<Named> named = {{mvlm::SELLION, {70, 90}},        {mvlm::EYE_LEFT_OUTER, {120, 100}},
                                {mvlm::NOSE_BRIDGE, {60, 110}},   {mvlm::NOSE_TIP, {40, 150}},
                                {mvlm::NOSE_BASE, {60, 160}},     {mvlm::LIP_TIP_UPPER, {55, 180}},
                                {mvlm::LIP_TIP_LOWER, {57, 200}}, {mvlm::CHIN, {70, 240}},
                                {mvlm::THROAT_TOP, {120, 260}}};
    if (mirrored)
        for (Named& n : named) {
            // Reflects about x = 150, so the nose tip at 40 moves to 260 and the throat at 120 to
            // 180; the profile then faces the other way.
            n.at.x = 300 - n.at.x;
            if (n.landmark == mvlm::EYE_LEFT_OUTER)
                n.landmark = mvlm::EYE_RIGHT_OUTER;
        }
    return named;
}

// The same eleven places must map to the same landmarks whatever order they are given in.
TEST(MvBootPoints, FrontalElevenInAnyOrder)
{
    const unsigned seed = 20261214;
    std::mt19937 random(seed);
    std::vector<MvUserPoint> points = pointsOf(frontal11);
    for (int round = 0; round < 20; ++round) {
        // The fixed seed makes every shuffled order repeatable when a round fails.
        SCOPED_TRACE(testing::Message() << "seed " << seed << ", round " << round);
        MvBootPoints set;
        ASSERT_EQ(set.setFromUserPoints(points), MvBootPoints::Assignment::assigned);
        expectAssigned(set, frontal11, mvview::frontal11);
        EXPECT_EQ(set.viewAngle(), 0.0f);
        // The shuffle comes after the check, so round 0 uses the table's own order.
        std::shuffle(points.begin(), points.end(), random);
    }
}

TEST(MvBootPoints, EqualHeightsKeepTheCallersOrder)
{
    // The left nare drops to the height of the jaw corners: of the three points at y = 190 the
    // first given is sixth from the top and counts among the upper six.
    std::vector<Named> named = frontal11;
    // Heights are now 100, 100, 130, 130, 150 and then three points at 190, so exactly one of the
    // three falls into the upper six.
    named[5].at = {135, 190};
    MvBootPoints nareFirst;
    nareFirst.setFromUserPoints(pointsOf(named));
    EXPECT_EQ(nareFirst.point(mvlm::NARE_LEFT), (MvUserPoint{135, 190}));
    EXPECT_EQ(nareFirst.point(mvlm::JAW_OUTER_LEFT), (MvUserPoint{185, 190}));

    // Index 5 now holds (185, 190), which sits ahead of the other two points at 190, so it becomes
    // the sixth point while (135, 190) moves into the lower group.
    std::swap(named[5], named[9]); // the left jaw corner is given first now, and is taken as a nare
    MvBootPoints jawFirst;
    jawFirst.setFromUserPoints(pointsOf(named));
    EXPECT_EQ(jawFirst.point(mvlm::NARE_LEFT), (MvUserPoint{185, 190}));
    EXPECT_EQ(jawFirst.point(mvlm::MOUTH_LEFT), (MvUserPoint{135, 190}));
}

TEST(MvBootPoints, ProfilesFacingEitherWay)
{
    // Each facing is given in reverse order, so the mapping cannot depend on input order.
    for (bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored ? "facing right" : "facing left");
        const std::vector<Named> named = profile9(mirrored);
        std::vector<MvUserPoint> points = pointsOf(named);
        std::reverse(points.begin(), points.end());
        MvBootPoints set;
        ASSERT_EQ(set.setFromUserPoints(points), MvBootPoints::Assignment::assigned);
        expectAssigned(set, named, mirrored ? mvview::profileRight9 : mvview::profileLeft9);
        // A quarter turn in radians, with the sign set by the facing; the frontal mapping gives 0.
        EXPECT_EQ(set.viewAngle(), mirrored ? -1.5707964f : 1.5707964f);
    }
}

TEST(MvBootPoints, ProfileWithinTheNoseSpanIsUndecidable)
{
    // The three highest points lie within (or at the ends of) the span of the fourth and fifth.
    for (int end : {60, 61}) {
        // Only the x of the first five points changes: the three highest (y 90, 100, 110) get x
        // 50, end - 1 and 60, and the nose points get x 40 and end.
        std::vector<MvUserPoint> points = pointsOf(profile9(false));
        // With end = 60 the three upper x values 50, 59 and 60 lie in [40, 60], the last at its
        // end. With end = 61 they are 50, 60 and 60 in [40, 61], so neither case shows a facing.
        points[0].x = 50;
        points[1].x = end - 1;
        points[2].x = 60;
        points[3].x = 40;
        points[4].x = end;
        MvBootPoints set;
        // Gives the set an earlier valid landmark and view type, to show what a refused assignment
        // keeps.
        set.assign(mvlm::BROW_LEFT, {1, 2});
        set.setViewType(mvview::frontal5);
        EXPECT_EQ(set.setFromUserPoints(points), MvBootPoints::Assignment::undecidableProfile);
        // A refused assignment clears every valid flag but keeps each stored place and the view
        // type.
        EXPECT_EQ(set.validCount(), 0u);
        EXPECT_EQ(set.viewType(), mvview::frontal5);
        EXPECT_EQ(set.point(mvlm::BROW_LEFT), (MvUserPoint{1, 2}));
    }
    EXPECT_EQ(mvAssignmentFailure(MvBootPoints::Assignment::undecidableProfile, "image"),
              "Cannot tell which way the profile faces (user points) in image");
    EXPECT_EQ(mvAssignmentFailure(MvBootPoints::Assignment::unsupportedCount, "image"),
              "Invalid number of user points (must be 11 or 9) in image");
}

// One six-point input with the landmarks and view type it must produce.
struct SixCase {
    std::vector<MvUserPoint> points;
    std::vector<Named> expected;
    std::int32_t viewType;
};

TEST(MvBootPoints, SixPointProfiles)
{
    // Each case puts its fourth point either away from the nose tip or at the nose tip's x; the
    // second case shows that equal x still decides the facing.
    const SixCase cases[] = {
        {{{60, 60}, {100, 90}, {30, 150}, {50, 190}, {60, 240}, {110, 260}},
         {{mvlm::BROW_CENTRE, {60, 60}},
          {mvlm::EYE_LEFT_OUTER, {100, 90}},
          {mvlm::NOSE_TIP, {30, 150}},
          {mvlm::MOUTH_LEFT, {50, 190}},
          {mvlm::CHIN, {60, 240}},
          {mvlm::THROAT_TOP, {110, 260}}},
         mvview::profileLeft6},
        // The nose tip and the mouth at one x: a profile facing right.
        {{{240, 60}, {200, 90}, {50, 150}, {50, 190}, {240, 240}, {190, 260}},
         {{mvlm::BROW_CENTRE, {240, 60}},
          {mvlm::EYE_RIGHT_OUTER, {200, 90}},
          {mvlm::NOSE_TIP, {50, 150}},
          {mvlm::MOUTH_RIGHT, {50, 190}},
          {mvlm::CHIN, {240, 240}},
          {mvlm::THROAT_TOP, {190, 260}}},
         mvview::profileRight6},
    };
    for (const SixCase& c : cases) {
        MvBootPoints set;
        ASSERT_EQ(set.setFromUserPoints(c.points), MvBootPoints::Assignment::assigned);
        expectAssigned(set, c.expected, c.viewType);
    }
}

// A five-point assignment sets every landmark's place, including those it leaves invalid.
TEST(MvBootPoints, FivePointsResetEveryLandmark)
{
    MvBootPoints set;
    set.setFromUserPoints(pointsOf(frontal11));
    // The two upper points at one x keep their order by height; the lower two swap.
    ASSERT_EQ(set.setFromUserPoints({{100, 80}, {100, 90}, {120, 150}, {90, 200}, {150, 190}}),
              MvBootPoints::Assignment::assigned);
    expectAssigned(set,
                   {{mvlm::EYE_RIGHT_CENTRE, {100, 80}},
                    {mvlm::EYE_LEFT_CENTRE, {100, 90}},
                    {mvlm::NOSE_TIP, {120, 150}},
                    {mvlm::MOUTH_RIGHT, {90, 200}},
                    {mvlm::MOUTH_LEFT, {150, 190}}},
                   mvview::frontal5);
    // CHIN_LOWER had (120, 250) from the eleven-point mapping and is now zeroed.
    EXPECT_EQ(set.point(mvlm::CHIN_LOWER), (MvUserPoint{0, 0}));

    // The other mappings keep the places of the landmarks they do not assign.
    set.setFromUserPoints(pointsOf(frontal11));
    // The eleven-point mapping does not assign the nose tip, so the place from the five-point
    // mapping survives.
    EXPECT_FALSE(set.isValid(mvlm::NOSE_TIP));
    EXPECT_EQ(set.point(mvlm::NOSE_TIP), (MvUserPoint{120, 150}));
}

TEST(MvBootPoints, OtherCountsAssignNothing)
{
    // Fourteen is refused here even though setFrontal14 accepts it; only the direct setter takes
    // that count.
    for (std::size_t n : {0, 4, 7, 8, 10, 12, 14}) {
        MvBootPoints set;
        set.setFromUserPoints(pointsOf(frontal11));
        std::vector<MvUserPoint> points(n, MvUserPoint{5, 5});
        EXPECT_EQ(set.setFromUserPoints(points), MvBootPoints::Assignment::unsupportedCount) << n;
        // As with an undecidable profile, the flags are cleared while the previous view type and
        // places stay.
        EXPECT_EQ(set.validCount(), 0u);
        EXPECT_EQ(set.viewType(), mvview::frontal11);
        EXPECT_EQ(set.point(mvlm::CHIN_LOWER), (MvUserPoint{120, 250}));
    }
}

TEST(MvBootPoints, FourteenAndThreeQuarterMappings)
{
    MvBootPoints set;
    const std::vector<Named> frontal14 = {
        {mvlm::EYE_RIGHT_OUTER, {60, 100}}, {mvlm::EYE_RIGHT_INNER, {95, 101}}, {mvlm::EYE_LEFT_INNER, {145, 101}},
        {mvlm::EYE_LEFT_OUTER, {180, 100}}, {mvlm::CHEEKBONE_RIGHT, {40, 140}}, {mvlm::CHEEKBONE_LEFT, {200, 140}},
        {mvlm::NOSE_TIP, {120, 150}},       {mvlm::NARE_RIGHT, {105, 160}},     {mvlm::NARE_LEFT, {135, 160}},
        {mvlm::NOSE_BASE, {120, 165}},      {mvlm::MOUTH_RIGHT, {95, 200}},     {mvlm::MOUTH_LEFT, {145, 200}},
        {mvlm::CHIN, {120, 250}},           {mvlm::THROAT_TOP, {120, 290}}};
    // The fixed-count setters take the points in table order with no sorting, so the table itself
    // is the expected result.
    set.setFrontal14(pointsOf(frontal14));
    expectAssigned(set, frontal14, mvview::frontal14);

    // The nose left of the eyes' mean: the subject's left side is visible.
    const std::vector<Named> threeQuarter = {
        {mvlm::BROW_RIGHT, {100, 70}},  {mvlm::EYE_LEFT_INNER, {110, 100}}, {mvlm::EYE_LEFT_OUTER, {170, 101}},
        {mvlm::NOSE_TIP, {80, 150}},    {mvlm::NOSE_BASE, {100, 160}},      {mvlm::NARE_LEFT, {125, 155}},
        {mvlm::MOUTH_LEFT, {120, 200}}, {mvlm::CHIN, {110, 250}},           {mvlm::THROAT_TOP, {150, 280}}};
    MvBootPoints quarter;
    quarter.setThreeQuarter9(pointsOf(threeQuarter));
    expectAssigned(quarter, threeQuarter, mvview::threeQuarterLeft);
    // A third of a half turn in radians, lying between the frontal 0 and the profile quarter turn.
    EXPECT_EQ(quarter.viewAngle(), 1.0471976f);

    // Each setter asserts its own point count under its own id, so a wrong count never assigns
    // partially.
    expectAssertion([&] { set.setFrontal14(pointsOf(frontal11)); }, mvid::bootPointsCount14);
    expectAssertion([&] { set.setThreeQuarter9(pointsOf(frontal11)); }, mvid::bootPointsCountThreeQuarter);
    expectAssertion([&] { set.setFrontal11(pointsOf(threeQuarter)); }, mvid::bootPointsCount11);
    expectAssertion([&] { set.setProfile9(pointsOf(frontal11)); }, mvid::bootPointsCount9);
    expectAssertion([&] { set.setProfile6(pointsOf(frontal11)); }, mvid::bootPointsCount6);
    expectAssertion([&] { set.setFrontal5(pointsOf(frontal11)); }, mvid::bootPointsCount5);
}

TEST(MvBootPoints, BoundsOfTheValidLandmarks)
{
    MvBootPoints set;
    set.setPoint(mvlm::NOSE_TIP, {7, -3});
    MvBootPoints::Bounds box = set.bounds();
    EXPECT_EQ(box.x0, 7.0f);
    EXPECT_EQ(box.y1, -3.0f);

    set.assign(mvlm::CHIN, {20, 40});
    set.assign(mvlm::BROW_LEFT, {-5, 50});
    set.setPoint(mvlm::THROAT_TOP, {1000, 1000}); // not valid: left out
    // Only CHIN (20, 40) and BROW_LEFT (-5, 50) are valid now, giving x from -5 to 20 and y from
    // 40 to 50. The nose tip at (7, -3) would lower y0 and the throat at 1000 would raise x1, so
    // neither counts.
    box = set.bounds();
    EXPECT_EQ(box.x0, -5.0f);
    EXPECT_EQ(box.y0, 40.0f);
    EXPECT_EQ(box.x1, 20.0f);
    EXPECT_EQ(box.y1, 50.0f);
}

TEST(MvBootPoints, NamesByIndex)
{
    // Names follow index order from 0 through 30, the same 31 landmarks the BPT count byte holds.
    EXPECT_STREQ(mvBootPointName(0), "BROW_CENTRE");
    EXPECT_STREQ(mvBootPointName(mvlm::CHIN_LOWER), "CHIN_LOWER");
    EXPECT_STREQ(mvBootPointName(30), "LIP_CHIN_CONCAVITY");
    // An index past the last landmark asserts instead of returning a name.
    expectAssertion([] { mvBootPointName(31); }, mvid::bootPointsName);
}

// --- BPT files

std::vector<unsigned char> fileBytes(const std::string& path)
{
    // Opened in binary mode so the byte count and values match the file exactly on every platform.
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Uses a throat place that is not valid and a negative view type, so a round trip must keep data
// the mapping never produces.
MvBootPoints sampleSet()
{
    MvBootPoints set;
    set.setFromUserPoints(pointsOf(frontal11));
    set.setPoint(mvlm::THROAT_TOP, {-7, 123456}); // not valid, kept all the same
    set.setViewType(-42);
    return set;
}

TEST(MvBootPointsBpt, RoundTripsWithTheFixedLayout)
{
    const MvBootPoints set = sampleSet();
    set.writeBpt("set.bpt");
    const std::vector<unsigned char> bytes = fileBytes("set.bpt");
    // Derived layout: 8 signature bytes, a count field up to byte 12, 31 pairs of 4-byte x and y
    // (248 bytes, ending at 260), 31 one-byte flags (ending at 291), and a 4-byte view type: 295
    // bytes in all.
    ASSERT_EQ(bytes.size(), 295u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "QX2BPT04");
    EXPECT_EQ(bytes[8], 31);
    std::int32_t y = 0;
    // Landmark i starts at byte 12 + 8 * i; the + 4 skips x to reach y.
    std::memcpy(&y, &bytes[12 + 8 * mvlm::THROAT_TOP + 4], 4);
    EXPECT_EQ(y, 123456);
    // Flags start right after the positions at 260, one byte per landmark: 1 for valid, 0 for not.
    EXPECT_EQ(bytes[260 + mvlm::CHIN_LOWER], 1);
    EXPECT_EQ(bytes[260 + mvlm::THROAT_TOP], 0);
    std::int32_t viewType = 0;
    std::memcpy(&viewType, &bytes[291], 4);
    EXPECT_EQ(viewType, -42);

    MvBootPoints read;
    read.readBpt("set.bpt");
    // Reading must restore the invalid throat place and the odd view type too, since writing again
    // must give identical bytes.
    EXPECT_TRUE(read == set);
    read.writeBpt("again.bpt");
    EXPECT_EQ(fileBytes("again.bpt"), bytes);
}

TEST(MvBootPointsBpt, ReadsTheOlderVersions)
{
    // Older files carry their signature, no count field, count position pairs, count flags and a
    // 4-byte view type.
    for (unsigned count : {17u, 19u}) {
        SCOPED_TRACE(count);
        std::vector<unsigned char> bytes;
        const std::string signature = count == 17 ? "QX2BPT02" : "QX2BPT03";
        bytes.insert(bytes.end(), signature.begin(), signature.end());
        for (unsigned i = 0; i < count; ++i) {
            const std::int32_t xy[2] = {std::int32_t(i), std::int32_t(100 + i)};
            bytes.insert(bytes.end(), reinterpret_cast<const unsigned char*>(xy),
                         reinterpret_cast<const unsigned char*>(xy) + 8);
        }
        for (unsigned i = 0; i < count; ++i)
            bytes.push_back(i % 2);
        bytes.insert(bytes.end(), {8, 0, 0, 0});
        // 8 + 17 * 8 + 17 + 4 = 165 and 8 + 19 * 8 + 19 + 4 = 183.
        ASSERT_EQ(bytes.size(), count == 17 ? 165u : 183u);
        writeBytes("old.bpt", bytes);

        MvBootPoints set = sampleSet();
        set.readBpt("old.bpt");
        EXPECT_EQ(set.viewType(), mvview::profileRight9);
        // Landmark i was written at (i, 100 + i), so the last one read shows the whole position
        // block was used.
        EXPECT_EQ(set.point(count - 1), (MvUserPoint{std::int32_t(count - 1), std::int32_t(100 + count - 1)}));
        EXPECT_EQ(set.isValid(1), true);
        EXPECT_EQ(set.isValid(2), false);
        // Landmarks beyond the file's count keep what they had.
        const MvBootPoints before = sampleSet();
        // readBpt leaves landmarks past the file's count as they were, here those from sampleSet.
        for (unsigned i = count; i < MvBootPoints::count; ++i) {
            EXPECT_EQ(set.point(i), before.point(i)) << i;
            EXPECT_EQ(set.isValid(i), before.isValid(i)) << i;
        }
    }
}

// One damaged variant of a good 295-byte file, with the exact error text it must raise.
struct BadBptCase {
    const char* name;
    std::size_t keep;      // bytes kept of a good file
    const char* signature; // replaces the first 8 bytes when set
    const char* message;
};

TEST(MvBootPointsBpt, RefusesMalformedFilesAndKeepsTheSet)
{
    sampleSet().writeBpt("good.bpt");
    const std::vector<unsigned char> good = fileBytes("good.bpt");
    // Cuts below 8 bytes or an unknown signature fail the header check; later cuts land in the
    // count (10), positions (100), flags (270) or view type (294). An old-version file needs 165
    // bytes, so 164 is one short.
    const BadBptCase cases[] = {
        {"empty", 0, nullptr, "Invalid BPT header in file : bad.bpt"},
        {"short signature", 5, nullptr, "Invalid BPT header in file : bad.bpt"},
        {"unknown signature", 295, "QX2BPT05", "Invalid BPT header in file : bad.bpt"},
        {"no count", 10, nullptr, "File not in BPT format : bad.bpt"},
        {"cut in the positions", 100, nullptr, "File not in BPT format : bad.bpt"},
        {"cut in the flags", 270, nullptr, "File not in BPT format : bad.bpt"},
        {"cut in the view type", 294, nullptr, "File not in BPT format : bad.bpt"},
        {"old version cut short", 164, "QX2BPT02", "File not in BPT format : bad.bpt"},
    };
    for (const BadBptCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The good file has 295 bytes, so keep = 295 copies it whole and only the signature is
        // then changed.
        std::vector<unsigned char> bytes(good.begin(), good.begin() + std::ptrdiff_t(c.keep));
        if (c.signature)
            std::memcpy(bytes.data(), c.signature, 8);
        writeBytes("bad.bpt", bytes);
        MvBootPoints set;
        try {
            set.readBpt("bad.bpt");
            ADD_FAILURE() << "expected " << c.message;
        } catch (const MvException& e) {
            EXPECT_EQ(e.text(), c.message);
        }
        // A failed read leaves a fresh set equal to a default one, so nothing is partly read in.
        EXPECT_TRUE(set == MvBootPoints());
    }

    // A count byte of 30 with a current signature is a program error: it asserts under its own id
    // rather than throwing MvException.
    std::vector<unsigned char> thirty = good;
    thirty[8] = 30;
    writeBytes("thirty.bpt", thirty);
    MvBootPoints set;
    expectAssertion([&] { set.readBpt("thirty.bpt"); }, mvid::bootPointsBptCount);

    // Opening and writing failures throw MvException with their own messages, distinct from the
    // format errors above.
    try {
        set.readBpt("missing.bpt");
        ADD_FAILURE();
    } catch (const MvException& e) {
        EXPECT_EQ(e.text(), "Cannot read from BPT file : missing.bpt");
    }
    try {
        set.writeBpt("no-such-folder/set.bpt");
        ADD_FAILURE();
    } catch (const MvException& e) {
        EXPECT_EQ(e.text(), "Cannot write to BPT file : no-such-folder/set.bpt");
    }
}

// --- user-point lists

TEST(MvBootPointsUserPoints, ListsRoundTripThroughTheMapping)
{
    MvBootPoints frontal;
    frontal.setFromUserPoints(pointsOf(frontal11));
    // Only valid landmarks are listed, so reloading the list through the mapping gives back
    // exactly the eleven named points.
    frontal.setPoint(mvlm::THROAT_TOP, {3, 4}); // not valid: not listed
    frontal.saveUserPoints("frontal.xml");
    expectAssigned(MvBootPoints::loadUserPoints("frontal.xml"), frontal11, mvview::frontal11);

    const std::vector<unsigned char> bytes = fileBytes("frontal.xml");
    const std::string text(bytes.begin(), bytes.end());
    // Each first coordinate is written as row and each second as column: the first eye's 80 and
    // 100 show that order.
    EXPECT_NE(text.find("<val"), std::string::npos);
    EXPECT_NE(text.find("<row>80</row>"), std::string::npos);
    EXPECT_NE(text.find("<column>100</column>"), std::string::npos);

    // A right-facing profile tests the mapping's facing choice when the list is reloaded.
    MvBootPoints profile;
    profile.setFromUserPoints(pointsOf(profile9(true)));
    profile.saveUserPoints("profile.xml");
    expectAssigned(MvBootPoints::loadUserPoints("profile.xml"), profile9(true), mvview::profileRight9);
}

void expectLoadError(const std::string& path, const std::string& message)
{
    try {
        MvBootPoints::loadUserPoints(path);
        ADD_FAILURE() << "expected " << message;
    } catch (const MvException& e) {
        EXPECT_EQ(e.text(), message);
    }
}

TEST(MvBootPointsUserPoints, RefusesListsNoMappingTakes)
{
    // Loading applies the same mapping as setFromUserPoints, so its failure text is reused with
    // "in file : " and the path in place of a bare name.
    mvSaveXml("seven.xml", std::vector<UserPoint>(7, UserPoint{1, 2}));
    expectLoadError("seven.xml", "Invalid number of user points (must be 11 or 9) in file : seven.xml");

    // Nine points all at x = 50 leave the upper points within the nose span, so no facing can be
    // decided.
    std::vector<UserPoint> flat;
    for (int i = 0; i < 9; ++i)
        flat.push_back(UserPoint{50, 10 * i});
    mvSaveXml("flat.xml", flat);
    expectLoadError("flat.xml", "Cannot tell which way the profile faces (user points) in file : flat.xml");
}

TEST(MvBootPointsUserPoints, MalformedAndMissingFiles)
{
    // Text that is not XML, a list cut inside its first element, and an empty file must all give
    // the one parse error.
    const std::pair<const char*, const char*> broken[] = {
        {"not-xml.xml", "this is not XML"},
        {"cut.xml", "<?xml version=\"1.0\"?>\n<!DOCTYPE boost_serialization>\n<boost_serialization signature="
                    "\"serialization::archive\" version=\"17\">\n<val class_id=\"0\""},
        {"empty.xml", ""},
    };
    for (const auto& [path, text] : broken) {
        std::ofstream(path) << text;
        std::vector<UserPoint> kept{{1, 2}};
        try {
            mvLoadXml(path, kept);
            ADD_FAILURE() << path;
        } catch (const MvException& e) {
            EXPECT_EQ(e.text(), std::string("Error while parsing : ") + path);
        }
        // A failed parse leaves the target list unchanged.
        EXPECT_EQ(kept.size(), 1u);
    }
    // A missing file is a read error, not a parse error.
    expectLoadError("missing.xml", "Unable to read from file : missing.xml");
    try {
        mvSaveXml("no-such-folder/list.xml", {});
        ADD_FAILURE();
    } catch (const MvException& e) {
        EXPECT_EQ(e.text(), "Unable to write to file : no-such-folder/list.xml");
    }
}

// A stream buffer that refuses every byte: a full disk.
class FullDisk : public std::streambuf {
protected:
    // Returning eof from overflow makes every write through this buffer fail, as on a full disk.
    int_type overflow(int_type) override { return traits_type::eof(); }
};

TEST(MvBootPointsUserPoints, FailedWriteIsReported)
{
    FullDisk disk;
    std::ostream stream(&disk);
    try {
        // The stream version of mvSaveXml must notice the failed stream and report the given name,
        // not a path it opened.
        mvSaveXml(stream, "full.xml", std::vector<UserPoint>(11));
        ADD_FAILURE();
    } catch (const MvException& e) {
        EXPECT_EQ(e.text(), "Unable to write to file : full.xml");
    }
}

} // namespace
