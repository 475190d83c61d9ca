#include "ravelfit/fit/Mv3FitFuncObs.h"
#include "ravelfit/fit/MvFit.h"

#include "ravelfit/core/diagnostics/MvOut.h"

#include "../core/CheckIds.h"
#include "AnalyticFitFunc.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <mutex>
#include <set>
#include <thread>

namespace {

// An observation model with known answers: the observation of parameters p is the residual
// r = A p - b + bend (p_0^2, ..., p_0^2), the data term 0.5 w |r|^2, the prior 0.5 |p|^2.
// With bend 0 the data term is quadratic and its Gauss-Newton Hessian is exact: w A^T A.
// Counts the models it evaluates and the inner products it forms.
struct CountingObs {
    struct Model {
        MvMatrixV<double> p;
    };
    using Obs = std::vector<double>;

    static std::uint32_t paramCount(const Model& m) { return m.p.rows(); }
    static MvMatrixV<double> paramValues(const Model& m) { return m.p; }
    static void setParamValues(Model& m, const MvMatrixV<double>& values) { m.p = values; }
    static void resetGlobals() { ++resets; }

    // The state node has one model source and one result sink; the residual is not kept.
    static void evalState(const std::vector<const MvVariant*>& sources, const std::vector<MvVariant*>& sinks)
    {
        Obs r;
        evaluate(mvRef<Model>(sources[0]), mvRef<MvFitFuncObsResult>(sinks[0]), r);
    }
    // The sources are the models at the two ends of an axis. The sinks are their two results and
    // the observation difference, plus minus minus, that the Hessian products use.
    static void evalAxis(const std::vector<const MvVariant*>& sources, const std::vector<MvVariant*>& sinks)
    {
        Obs minus, plus;
        evaluate(mvRef<Model>(sources[0]), mvRef<MvFitFuncObsResult>(sinks[0]), minus);
        evaluate(mvRef<Model>(sources[1]), mvRef<MvFitFuncObsResult>(sinks[1]), plus);
        Obs& difference = mvRef<Obs>(sinks[2]);
        difference.resize(plus.size());
        for (std::size_t k = 0; k < plus.size(); ++k)
            difference[k] = plus[k] - minus[k];
    }
    static double obsDot(const Obs& a, const Obs& b)
    {
        // Counts every inner product so tests can see how many Hessian terms were formed.
        ++dots;
        double sum = 0.0;
        for (std::size_t k = 0; k < a.size(); ++k)
            sum += a[k] * b[k];
        return weight * sum;
    }
    static void obsDotTable(const std::vector<const Obs*>& as, const std::vector<std::vector<const Obs*>>& bs,
                            std::vector<std::vector<double>>& out)
    {
        // out is rebuilt with one row per entry of as, and row r pairs as[r] with each observation
        // in bs[r].
        out.assign(as.size(), {});
        for (std::size_t r = 0; r < as.size(); ++r)
            for (const Obs* b : bs[r])
                out[r].push_back(obsDot(*as[r], *b));
    }

    // evaluate counts models and compute does not, so merit can give reference values without
    // moving the counter.
    static void evaluate(const Model& m, MvFitFuncObsResult& result, Obs& r)
    {
        ++models;
        compute(m, result, r);
    }
    static void compute(const Model& m, MvFitFuncObsResult& result, Obs& r)
    {
        const MvMatrixV<double> Ap = A * m.p;
        r.resize(Ap.rows());
        double data = 0.0;
        for (std::uint32_t k = 0; k < Ap.rows(); ++k) {
            // With bend 0.5 and p_0 = 0.2, each residual gains 0.5 * 0.04 = 0.02.
            r[k] = Ap[k] - b[k] + bend * m.p[0] * m.p[0];
            data += 0.5 * weight * r[k] * r[k];
        }
        result.data = data;
        // The prior is added to the merit only, so data holds the data term alone.
        result.merit = data + 0.5 * m.p.mag2();
    }

    static double merit(const MvMatrixV<double>& p)
    {
        MvFitFuncObsResult result;
        Obs r;
        compute(Model{p}, result, r);
        return result.merit;
    }

    static MvMatrixV<double> A;
    static MvMatrixV<double> b;
    static double weight;
    static double bend;
    // Atomic because pool workers evaluate models and form products concurrently.
    static std::atomic<int> models;
    static std::atomic<int> dots;
    // SetUp does not reset this counter, so tests compare it with its value before construction.
    static int resets;
};

MvMatrixV<double> CountingObs::A;
MvMatrixV<double> CountingObs::b;
double CountingObs::weight = 1.0;
double CountingObs::bend = 0.0;
std::atomic<int> CountingObs::models{0};
std::atomic<int> CountingObs::dots{0};
int CountingObs::resets = 0;

using CountingFitFunc = Mv3FitFuncObs<CountingObs>;

class Mv3FitFuncObsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Three residuals of three parameters.
        CountingObs::A = MvMatrixV<double>(3, 3);
        const double a[] = {2, 1, 0, 0.5, 3, -1, 1, 0, 4};
        for (std::uint32_t i = 0; i < 9; ++i)
            CountingObs::A[i] = a[i];
        CountingObs::b = column({1, -2, 0.5});
        CountingObs::weight = 7.0;
        CountingObs::bend = 0.0;
        CountingObs::models = 0;
        CountingObs::dots = 0;
        start_.p = column({0.2, -0.1, 0.3});
    }
    // Removes any cancel callback a test installed so later tests run without it.
    void TearDown() override
    {
        qmoSetStoredCancelCallback(nullptr);
        qmoActivateCancelCallback();
    }

    static MvMatrixV<double> diagonal(const MvMatrixV<double>& steps)
    {
        MvMatrixV<double> D(steps.rows(), steps.rows());
        for (std::uint32_t i = 0; i < steps.rows(); ++i)
            D(i, i) = steps[i];
        return D;
    }

    CountingObs::Model start_;
};

} // namespace

TEST_F(Mv3FitFuncObsTest, EvaluatesOnlyWhatChanged)
{
    const int resets = CountingObs::resets;
    CountingFitFunc f(start_, 2);
    EXPECT_EQ(CountingObs::resets, resets + 1);
    EXPECT_EQ(f.dofCount(0), 3u);
    EXPECT_EQ(f.groupCount(), 1u);
    EXPECT_EQ(CountingObs::models, 0) << "construction evaluates nothing";

    // Two merit calls at one state evaluate one model; the result is kept until the state changes.
    EXPECT_EQ(f.merit(), CountingObs::merit(start_.p));
    EXPECT_EQ(f.merit(), CountingObs::merit(start_.p));
    EXPECT_EQ(CountingObs::models, 1);

    const MvMatrixV<double> moved = column({0.4, 0.0, -0.2});
    f.setState(moved);
    EXPECT_EQ(CountingObs::models, 1) << "setState computes nothing";
    EXPECT_EQ(f.state()[0], 0.4);
    EXPECT_EQ(f.merit(), CountingObs::merit(moved));
    EXPECT_EQ(CountingObs::models, 2);

    // Every axis on the first call: two models each, no inner products.
    const MvMatrixV<double> D = diagonal(column({0.01, 0.02, 0.03}));
    std::vector<std::pair<double, double>> pairs;
    // pairs arrives empty and comes back with one entry per axis.
    f.evalPoints({true, true, true}, D, pairs);
    EXPECT_EQ(CountingObs::models, 2 + 6);
    EXPECT_EQ(CountingObs::dots, 0);
    ASSERT_EQ(pairs.size(), 3u);
    for (std::uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(pairs[i].first, CountingObs::merit(moved - D.colVec(i)));
        EXPECT_EQ(pairs[i].second, CountingObs::merit(moved + D.colVec(i)));
    }
    EXPECT_EQ(f.state()[0], 0.4) << "the state is not touched";

    // No flag: nothing runs and the pairs are those of the last call.
    const auto before = pairs;
    f.evalPoints({false, false, false}, D, pairs);
    EXPECT_EQ(CountingObs::models, 8);
    EXPECT_EQ(pairs, before);

    // The Hessian costs no model, one inner product per pair of axes; a second one nothing.
    MvMatrixV<double> H(3, 3);
    // Three axes give six pairs with the diagonal (3 + 2 + 1), so six products. Nothing changed
    // before the second call, so it forms none.
    f.hessian(D, column({0.01, 0.02, 0.03}), H);
    EXPECT_EQ(CountingObs::models, 8);
    EXPECT_EQ(CountingObs::dots, 6);
    f.hessian(D, column({0.01, 0.02, 0.03}), H);
    EXPECT_EQ(CountingObs::dots, 6);

    // One axis around a new state: its two models, then the three terms in its row and column.
    f.setState(start_.p);
    f.evalPoints({false, true, false}, D, pairs);
    EXPECT_EQ(CountingObs::models, 10);
    EXPECT_EQ(pairs[1].first, CountingObs::merit(start_.p - D.colVec(1)));
    EXPECT_EQ(pairs[0], before[0]) << "an axis not flagged keeps its pair";
    f.hessian(D, column({0.01, 0.02, 0.03}), H);
    // Axis 1 pairs with axes 0, 1 and 2, giving 6 + 3 = 9 products.
    EXPECT_EQ(CountingObs::dots, 9);
}

TEST_F(Mv3FitFuncObsTest, HessianIsTheGaussNewtonHessianPlusThePrior)
{
    CountingFitFunc f(start_, 2);
    const MvMatrixV<double> steps = column({0.01, 0.02, 0.005});

    // Before any evalPoints both ends of every axis are the construction model.
    MvMatrixV<double> H(3, 3, 5.0);
    f.hessian(diagonal(steps), steps, H);
    for (std::uint32_t i = 0; i < 3; ++i)
        for (std::uint32_t j = 0; j < 3; ++j)
            EXPECT_EQ(H(i, j), i == j ? 1.0 : 0.0);

    // A linear observation: H = w A^T A + I, along turned axes too.
    const double c = std::cos(0.3), s = std::sin(0.3);
    MvMatrixV<double> axes(3, 3);
    axes.setIdentity();
    axes(0, 0) = c, axes(0, 1) = -s, axes(1, 0) = s, axes(1, 1) = c;
    std::vector<std::pair<double, double>> pairs;
    f.evalPoints({true, true, true}, axes.scaleColumns(steps), pairs);
    f.hessian(axes.scaleColumns(steps), steps, H);
    // The expectation contains no steps, so hessian must divide out the step scaling of the axes
    // it is given.
    MvMatrixV<double> expected = axes.transpose() * CountingObs::A.transpose() * CountingObs::A * axes;
    for (std::uint32_t i = 0; i < 3; ++i)
        for (std::uint32_t j = 0; j < 3; ++j) {
            const double e = CountingObs::weight * expected(i, j) + (i == j ? 1.0 : 0.0);
            // The absolute 1e-9 covers entries whose expected value is zero.
            EXPECT_NEAR(H(i, j), e, 1e-9 * std::fabs(e) + 1e-9) << i << ", " << j;
            EXPECT_EQ(H(i, j), H(j, i));
        }
}

TEST_F(Mv3FitFuncObsTest, FitsAlikeOnPoolsOfEverySize)
{
    CountingObs::bend = 0.5; // not quadratic, so the fit takes several iterations
    std::vector<MvMatrixV<double>> states;
    for (std::uint32_t workers : {1u, 2u, 8u}) {
        CountingFitFunc f(start_, workers);
        MvFitBasis basis(f);
        MvFitSettings settings;
        settings.tolerance = 1e-6;
        MvFitResult result;
        CoutCapture console;
        mvFit(settings, result, basis, MvMatrixV<double>());
        EXPECT_TRUE(result.converged);
        EXPECT_GT(result.iterations, 1u);
        EXPECT_EQ(result.merit, CountingObs::merit(f.state()));
        states.push_back(f.state());
    }
    // The states from 2 and 8 workers must equal the state from 1 worker exactly, so the split of
    // work across the pool must not change any sum.
    for (std::size_t k = 1; k < states.size(); ++k)
        for (std::uint32_t i = 0; i < 3; ++i)
            EXPECT_EQ(states[k][i], states[0][i]) << "pool " << k << ", parameter " << i;
}

TEST_F(Mv3FitFuncObsTest, APollFromAPoolThreadCancels)
{
    // Static so that the capture-less callback can reach them.
    static std::atomic<int> polls{0};
    static std::atomic<int> cancelAt{0};
    static std::atomic<int> stepCalls{0};
    static std::mutex threadsMutex;
    static std::set<std::thread::id> threads;
    // Step 0 is a poll: it records the calling thread and returns 1 to cancel on poll number
    // cancelAt. Any other step is counted and passed over.
    auto callback = [](std::int32_t step) -> std::int32_t {
        if (step != 0) {
            ++stepCalls;
            return 0;
        }
        {
            std::lock_guard<std::mutex> lock(threadsMutex);
            threads.insert(std::this_thread::get_id());
        }
        return ++polls == cancelAt ? 1 : 0;
    };
    qmoSetStoredCancelCallback(callback);
    qmoActivateCancelCallback();

    const MvMatrixV<double> D = diagonal(column({0.01, 0.01, 0.01}));
    std::vector<std::pair<double, double>> pairs;
    // Cancels at the first poll and at the third.
    for (int at : {1, 3}) {
        SCOPED_TRACE(at);
        polls = 0;
        cancelAt = at;
        threads.clear();
        // One worker: the links run one after the other, so every link is followed by a poll.
        CountingFitFunc f(start_, 1);
        // The first poll follows the state link; a later one one of the axis links.
        EXPECT_THROW(at == 1 ? (void)f.merit() : f.evalPoints({true, true, true}, D, pairs), MvExceptionUserCancel);
        EXPECT_EQ(polls, at);
        // The test thread never polls, so the polls ran on pool threads.
        EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u) << "polls come from the pool";
    }
    EXPECT_EQ(stepCalls, 0);

    // Stored but not activated: no poll reaches it.
    qmoSetStoredCancelCallback(nullptr);
    // This clears the active callback. The callback is then stored again without activation, and
    // the evaluation that follows must not poll it.
    qmoActivateCancelCallback();
    qmoSetStoredCancelCallback(callback);
    polls = 0;
    CountingFitFunc f(start_, 2);
    f.evalPoints({true, true, true}, D, pairs);
    EXPECT_EQ(polls, 0);
}

TEST(Mv3FitFuncObs, GenericOperationsCheckTheirNodeCounts)
{
    MvVariant pairs{CountingFitFunc::MeritPairs()};
    MvVariant result{MvFitFuncObsResult()};
    MvVariant term{0.0};
    MvVariant sums{std::vector<double>()};
    MvVariant obs{CountingObs::Obs{1.0}};
    const std::vector<const MvVariant*> twoResults{&result, &result};
    const std::vector<const MvVariant*> twoObs{&obs, &obs};
    expectInternalError(
        [&] {
            CountingFitFunc::gatherMeritPairs(twoResults, {&pairs, &pairs});
        },
        mvid::obsMeritPairsSinks);
    MvVariant stamp{std::uint64_t(1)};
    MvVariant noRows{std::uint32_t(0)};
    MvVariant twoRows{std::uint32_t(2)};
    // Band sources are an observation, a stamp and a row count. A count of zero rows, or of two
    // rows with one observation, is refused.
    const std::vector<const MvVariant*> bandOfNone{&obs, &stamp, &noRows};
    const std::vector<const MvVariant*> bandBeyond{&obs, &stamp, &twoRows};
    expectInternalError([&] { CountingFitFunc::hessianBand(twoObs, {&term}); }, mvid::obsHessianTermSources);
    expectInternalError([&] { CountingFitFunc::hessianBand(bandOfNone, {&term}); }, mvid::obsHessianTermSources);
    expectInternalError([&] { CountingFitFunc::hessianBand(bandBeyond, {&term}); }, mvid::obsHessianTermSources);
    // Both counts are wrong here yet the sinks error is expected, so the sinks are checked before
    // the sources.
    expectInternalError([&] { CountingFitFunc::hessianBand(bandOfNone, {&term, &term}); }, mvid::obsHessianTermSinks);
    expectInternalError([&] { CountingFitFunc::gatherHessian({&term}, {&sums, &sums}); }, mvid::obsHessianSumsSinks);
}
