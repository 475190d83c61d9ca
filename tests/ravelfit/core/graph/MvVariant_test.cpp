#include "ravelfit/core/graph/MvVariant.h"

#include "ravelfit/core/diagnostics/MvException.h"
#include "ravelfit/core/maths/MvMatrixC.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

// When armed with n > 0, the n-th allocation from then on fails; 0 disarms it. Only the
// test that arms it allocates meanwhile: no pool of this program runs at that time. The
// memory comes from malloc, as the runtime's own operator delete expects.
static std::atomic<int> allocationsUntilFailure{0};

void* operator new(std::size_t size)
{
    int left = allocationsUntilFailure.load();
    while (left > 0 && !allocationsUntilFailure.compare_exchange_weak(left, left - 1)) {
    }
    if (left == 1)
        throw std::bad_alloc();
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

namespace {

// Stands in for the fitter's synthesis model: a payload type whose copies and
// destructions are counted, so the variant's use of both can be checked.
struct CountedModel {
    static int live;
    static int copies;
    explicit CountedModel(double coefficient) : coefficient(coefficient) { ++live; }
    CountedModel(const CountedModel& other) : coefficient(other.coefficient)
    {
        ++live;
        ++copies;
    }
    ~CountedModel() { --live; }
    double coefficient;
};
int CountedModel::live = 0;
int CountedModel::copies = 0;

std::string variantError(const MvVariant& variant, void (*access)(const MvVariant&))
{
    try {
        access(variant);
    } catch (const MvException& e) {
        return e.text();
    }
    return "no exception";
}

TEST(MvVariant, EmptyVariantCopiesEmptyAndRefusesAccess)
{
    const MvVariant empty;
    const MvVariant copy(empty);
    EXPECT_TRUE(copy.empty());
    EXPECT_EQ(std::string("Variant NULL dereferenced as : ") + typeid(double).name(),
              variantError(copy, [](const MvVariant& v) { v.ref<double>(); }));
}

TEST(MvVariant, WrongTypeNamesHeldAndWantedType)
{
    const MvVariant number(2.5);
    EXPECT_EQ(std::string("Variant incompatible type dereference from/to : ") + typeid(double).name() + " / " +
                  typeid(std::vector<double>).name(),
              variantError(number, [](const MvVariant& v) { v.ref<std::vector<double>>(); }));
    // A type that merely converts is still another type.
    EXPECT_NE("no exception", variantError(number, [](const MvVariant& v) { v.ref<float>(); }));
    EXPECT_EQ(2.5, number.ref<double>());
}

TEST(MvVariant, CopiesAreDeepAndTypedAccessWritesInPlace)
{
    using Points = std::vector<MvMatrixC<double, 2, 1>>;
    MvVariant source(Points{MvMatrixC<double, 2, 1>(1.0, 2.0)});
    MvVariant copy(source);
    mvRef<Points>(&copy)[0][0] = 9.0;
    mvRef<Points>(&copy).push_back(MvMatrixC<double, 2, 1>(3.0, 4.0));

    EXPECT_EQ(1u, mvRef<Points>(&source).size());
    EXPECT_EQ(1.0, mvRef<Points>(&source)[0][0]);
    const Points copied = mvVal<Points>(&copy);
    ASSERT_EQ(2u, copied.size());
    EXPECT_EQ(9.0, copied[0][0]);
}

TEST(MvVariant, PayloadIsCopiedOnStoreAndCloneAndDestroyedOnce)
{
    CountedModel::live = 0;
    CountedModel::copies = 0;
    {
        const CountedModel model(0.25);
        MvVariant stored(model);
        EXPECT_EQ(1, CountedModel::copies);
        MvVariant cloned(stored);
        EXPECT_EQ(2, CountedModel::copies);
        MvVariant moved(std::move(cloned));
        EXPECT_EQ(2, CountedModel::copies);
        EXPECT_TRUE(cloned.empty());
        EXPECT_EQ(3, CountedModel::live);
        EXPECT_EQ(0.25, mvVal<CountedModel>(&moved).coefficient);
        EXPECT_EQ(3, CountedModel::live);
    }
    EXPECT_EQ(0, CountedModel::live);
}

// Variants made here are kept where the compiler must assume someone looks at them, so it
// cannot leave out their allocations.
std::optional<MvVariant> keptVariant;

TEST(MvVariant, PayloadIsDestroyedWhenItsCountCannotBeAllocated)
{
    CountedModel::live = 0;
    const CountedModel model(0.5);
    // The payload is the first allocation, its count the second.
    allocationsUntilFailure = 2;
    EXPECT_THROW(keptVariant.emplace(model), std::bad_alloc);
    EXPECT_EQ(0, allocationsUntilFailure.load());
    EXPECT_EQ(1, CountedModel::live);

    const MvVariant stored(model);
    allocationsUntilFailure = 2;
    EXPECT_THROW(keptVariant.emplace(stored), std::bad_alloc);
    EXPECT_EQ(0, allocationsUntilFailure.load());
    EXPECT_EQ(2, CountedModel::live);
    EXPECT_FALSE(keptVariant.has_value());
}

TEST(MvVariant, PrintsNumbersOnlyAndNothingWhenEmpty)
{
    const struct {
        MvVariant value;
        const char* printed;
    } cases[] = {
        {MvVariant(0.125), "0.125"},
        {MvVariant(std::vector<double>{1.0}), " mvPrint() not defined."},
        {MvVariant(CountedModel(1.0)), " mvPrint() not defined."},
        {MvVariant(), ""},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        c.value.print(out);
        EXPECT_EQ(c.printed, out.str());
    }
    std::ostringstream precise;
    precise.precision(3);
    MvVariant(3.14159).print(precise);
    EXPECT_EQ("3.14", precise.str());
}

TEST(MvCountedPtr, CopiesShareThePayloadAndTheLastOneReleasesIt)
{
    CountedModel::live = 0;
    {
        MvCountedPtr<CountedModel> first(new CountedModel(1.0));
        {
            MvCountedPtr<CountedModel> second(first);
            EXPECT_EQ(first.get(), second.get());
        }
        EXPECT_EQ(1, CountedModel::live);

        MvCountedPtr<CountedModel> other(new CountedModel(2.0));
        other = first;
        EXPECT_EQ(1, CountedModel::live);
        EXPECT_EQ(1.0, other.get()->coefficient);
        other = other;
        EXPECT_EQ(1, CountedModel::live);

        MvCountedPtr<CountedModel> empty;
        EXPECT_FALSE(empty);
        empty = MvCountedPtr<CountedModel>();
        EXPECT_FALSE(empty);
    }
    EXPECT_EQ(0, CountedModel::live);
}

} // namespace
