// User-point lists with damaged endings and counts, by table and by seeded mutation: each one
// is read to its end or refused with "Error while parsing", and none allocates more than the
// file could hold. The largest single allocation is watched through the global operator new,
// so this executable holds these tests alone.

#include "ravelfit/model/MvXmlArchive.h"

#include "ravelfit/core/diagnostics/MvException.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <new>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {
std::atomic<std::size_t> largestAllocation{0};
} // namespace

void* operator new(std::size_t bytes)
{
    std::size_t largest = largestAllocation.load();
    while (bytes > largest && !largestAllocation.compare_exchange_weak(largest, bytes)) {
    }
    if (void* p = std::malloc(bytes ? bytes : 1))
        return p;
    throw std::bad_alloc();
}

// The compiler takes these frees for mismatched with a new it does not see replaced above.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

// Far above what a list of a few hundred bytes needs, far below a damaged count's vector.
constexpr std::size_t kLargestAllowed = 64 * 1024;

std::vector<UserPoint> elevenPoints()
{
    std::vector<UserPoint> points;
    for (std::int32_t i = 0; i < 11; ++i)
        points.push_back(UserPoint{100 + 7 * i, 200 - 3 * i});
    return points;
}

std::string savedList()
{
    std::ostringstream text;
    mvSaveXml(text, "memory", elevenPoints());
    return text.str();
}

void writeText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Loads `path`; true when it loaded, false when refused with "Error while parsing". Anything else
// fails the test. The largest allocation of the load is stored in `largest`.
bool loads(const std::string& path, std::vector<UserPoint>& value, std::size_t& largest)
{
    largestAllocation = 0;
    try {
        mvLoadXml(path, value);
        largest = largestAllocation;
        return true;
    } catch (const MvException& e) {
        largest = largestAllocation;
        EXPECT_EQ(e.text(), "Error while parsing : " + path);
        return false;
    }
}

const std::string closingTag = "</boost_serialization>";

TEST(MvXmlArchiveDamage, EndingsCutOrDamagedAreParseErrors)
{
    const std::string whole = savedList();
    const std::size_t valEnd = whole.find("</val>") + 6, closingAt = whole.find(closingTag);
    ASSERT_NE(closingAt, std::string::npos);
    const std::size_t lastItemEnd = whole.rfind("</item>") + 7;
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"cut right after </val>", whole.substr(0, valEnd)},
        {"cut after </val> and its line end", whole.substr(0, valEnd + 1)},
        {"closing tag without >", whole.substr(0, closingAt + closingTag.size() - 1)},
        {"closing tag cut in its name", whole.substr(0, closingAt + 8)},
        {"closing tag only <", whole.substr(0, closingAt + 1)},
        {"closing tag opens instead", whole.substr(0, closingAt) + "<boost_serialization"},
        {"cut after the last item", whole.substr(0, lastItemEnd)},
        {"cut inside the last item", whole.substr(0, lastItemEnd - 20)},
        {"</val> missing", whole.substr(0, valEnd - 6) + closingTag + "\n"},
        {"header only", whole.substr(0, whole.find("<val"))},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeText("damaged.xml", c.text);
        std::vector<UserPoint> kept{{1, 2}};
        std::size_t largest = 0;
        EXPECT_FALSE(loads("damaged.xml", kept, largest));
        EXPECT_EQ(kept.size(), 1u) << "the value changes only on success";
    }
}

// Every cut of the file before the end of its closing tag is refused, every later one loads: each
// cut in the last lines, every seventh before them (a load costs milliseconds under Wine).
TEST(MvXmlArchiveDamage, EveryCutBeforeTheClosingTagsEndIsRefused)
{
    const std::string whole = savedList();
    const std::size_t closed = whole.find(closingTag) + closingTag.size();
    const std::size_t lastLines = whole.rfind("<item");
    for (std::size_t length = 0; length <= whole.size(); length += length < lastLines ? 7 : 1) {
        SCOPED_TRACE(length);
        writeText("cut.xml", whole.substr(0, length));
        std::vector<UserPoint> value;
        std::size_t largest = 0;
        ASSERT_EQ(loads("cut.xml", value, largest), length >= closed);
        if (length >= closed) {
            EXPECT_EQ(value.size(), 11u);
        }
    }
}

// A count the file cannot hold is refused before the list is sized for it.
TEST(MvXmlArchiveDamage, CountsBeyondTheFileAreRefusedBeforeAnythingIsSized)
{
    const std::string whole = savedList();
    const std::string countTag = "<count>11</count>";
    const std::size_t countAt = whole.find(countTag);
    ASSERT_NE(countAt, std::string::npos);
    const struct {
        const char* count;
        bool loads;
    } cases[] = {{"11", true},          {"12", false},
                 {"10", false},         {"0", false},
                 {"100000000", false},  {"268435455", false},
                 {"4294967295", false}, {"18446744073709551615", false},
                 {"-1", false},         {"99999999999999999999999", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        std::string text = whole;
        text.replace(countAt, countTag.size(), std::string("<count>") + c.count + "</count>");
        writeText("count.xml", text);
        std::vector<UserPoint> value;
        std::size_t largest = 0;
        EXPECT_EQ(loads("count.xml", value, largest), c.loads);
        EXPECT_LT(largest, kLargestAllowed);
    }
}

// Seeded damage, most of it near the end and the count: each mutant loads or is refused with
// the parse error, within the allocation bound; a loaded list fits in its file.
TEST(MvXmlArchiveDamage, MutantsLoadOrFailCleanly)
{
    constexpr unsigned seed = 39;
    constexpr int mutants = 2000;
    SCOPED_TRACE(::testing::Message() << "random seed " << seed);
    std::mt19937 random(seed);
    const std::string whole = savedList();
    const std::size_t countAt = whole.find("<count>");
    const std::string alphabet = "<>/0123456789 -\n\"=abcdilmnorstuv_";
    int loaded = 0;
    for (int i = 0; i < mutants; ++i) {
        std::string text = whole;
        for (int changes = 1 + int(random() % 3); changes > 0 && !text.empty(); --changes) {
            const unsigned where = random() % 3;
            const std::size_t from = where == 0   ? text.size() - std::min<std::size_t>(text.size(), 48)
                                     : where == 1 ? std::min(countAt, text.size() - 1)
                                                  : 0;
            const std::size_t span = where == 1 ? std::min<std::size_t>(24, text.size() - from) : text.size() - from;
            const std::size_t at = from + random() % span;
            const char c = alphabet[random() % alphabet.size()];
            switch (random() % 4) {
            case 0:
                text[at] = c;
                break;
            case 1:
                text.insert(text.begin() + std::ptrdiff_t(at), c);
                break;
            case 2:
                text.erase(at, 1);
                break;
            default:
                text.resize(at);
                break;
            }
        }
        SCOPED_TRACE(::testing::Message() << "mutant " << i << ":\n" << text);
        writeText("mutant.xml", text);
        std::vector<UserPoint> value;
        std::size_t largest = 0;
        if (loads("mutant.xml", value, largest)) {
            ++loaded;
            ASSERT_LE(value.size() * 23, text.size());
        }
        ASSERT_LT(largest, kLargestAllowed);
    }
    std::printf("user-point list mutants: %d loaded, %d refused as parse errors\n", loaded, mutants - loaded);
}

} // namespace
