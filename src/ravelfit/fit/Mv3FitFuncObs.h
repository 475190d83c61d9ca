#pragma once

#include "ravelfit/core/diagnostics/AssertIds.h"
#include "ravelfit/core/diagnostics/MvException.h"
#include "ravelfit/core/maths/MvMatrixC.h"
#include "ravelfit/core/maths/MvMatrixV.h"
#include "ravelfit/core/graph/MvDepGraph.h"
#include "ravelfit/fit/MvFitFunc.h"
#include "ravelfit/fit/MvFitFuncObsResult.h"
#include "ravelfit/fit/QmoCancelPoll.h"
#include "ravelfit/fit/QmoEvalTally.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// Whether T evaluates a state in parts: T::StatePart, T::statePartCount(const Model&),
// T::evalStatePart (model, part index -> part) and T::gatherState (model, parts -> result),
// which must give the values of evaluating the state whole bit for bit.
template <class T, class = void>
struct HasStateParts : std::false_type {};
template <class T>
struct HasStateParts<T, std::void_t<typename T::StatePart>> : std::true_type {};

// A fit function whose values come from a dependency graph on a pool of its own. The
// observation model T supplies the parameters and the observation:
//   T::Model                          the model the graph's nodes hold (copied freely)
//   T::Obs                            what one evaluation observes; also the difference of two
//   T::paramCount(Model&)             number N of fitted parameters
//   T::paramValues(Model&)            their normalised values, N x 1
//   T::setParamValues(model, values)
//   T::evalState                      graph operation: model -> result (unless in parts, below)
//   T::evalAxis                       graph operation: minus model, plus model
//                                                      -> minus result, plus result, difference
//   T::obsDot(a, b)                   inner product of two differences, carrying the data
//                                     term's weights
//   T::obsDotTable(as, bs, out)       out[r][k] = obsDot(*as[r], *bs[r][k]), bit for bit
//   T::resetGlobals()                 settings of T that a new fit function starts from
//   optionally T::StatePart and its operations (HasStateParts above)
//
// The graph holds the state model, each axis's minus and plus models, the merit pairs and one
// row of inner products per axis, in bands of rows: setState then merit evaluates one model,
// evalPoints two per flagged axis, hessian none. A row forms again only the products whose
// differences changed.
template <class T>
class Mv3FitFuncObs : public MvFitFunc {
public:
    using Model = typename T::Model;
    using Obs = typename T::Obs;
    using MeritPairs = std::vector<MvMatrixC<double, 2, 1>>;

    // Row i of the Hessian's upper triangle: the products (i, j) for j = i..N-1 and the stamps
    // of differences i..N-1 they were formed from.
    struct HessianRow {
        std::vector<double> terms;
        std::vector<std::uint64_t> stamps;
    };
    // Consecutive rows, formed by one task. One task per row cost a thread wake-up each and
    // read every difference once per row; a band reads the differences its rows share once.
    struct HessianBand {
        std::vector<HessianRow> rows;
    };
    // Bands of about equal numbers of products: enough for every worker to take several, so
    // that none waits long for the last.
    static constexpr std::uint32_t hessianBandCount = 16;

    // A pool of its own, of one worker per processor or workerCount; or the fit's pool, which
    // must outlive it.
    explicit Mv3FitFuncObs(const Model& model, std::uint32_t workerCount = 0) : graph_(workerCount) { init(model); }
    Mv3FitFuncObs(const Model& model, MvThreadPool& pool) : graph_(pool) { init(model); }
    // No pool: every evaluation runs on the thread that asks for it.
    struct OnCallerThread {};
    Mv3FitFuncObs(const Model& model, OnCallerThread) : graph_(std::unique_ptr<MvThreadPool>()) { init(model); }
    Mv3FitFuncObs(const Mv3FitFuncObs&) = delete;
    Mv3FitFuncObs& operator=(const Mv3FitFuncObs&) = delete;

    std::uint32_t groupCount() const override { return 1; }
    std::uint32_t dofCount(std::uint32_t /*group*/) const override { return T::paramCount(stateModel()); }
    MvMatrixV<double> state() const override { return stateParams(); }
    void setState(const MvMatrixV<double>& values) override
    {
        T::setParamValues(mvRef<Model>(graph_.inputValue(stateNode_)), values);
    }
    double merit() override
    {
        QmoPhaseClock clock(QmoFitPhase::state);
        return stateResult().merit;
    }
    void prepare() override {}

    // Column i of D is the displacement of axis i: flagged axes get their models at S - D_i
    // and S + D_i, and every axis link that is out of date runs, in parallel.
    void evalPoints(const std::vector<bool>& axisFlags, const MvMatrixV<double>& D,
                    std::vector<std::pair<double, double>>& pairs) override
    {
        const std::uint32_t n = dofCount(0);
        const MvMatrixV<double> S = state();
        for (std::uint32_t i = 0; i < n; ++i) {
            if (!axisFlags[i])
                continue;
            const MvMatrixV<double> displacement = D.colVec(i);
            T::setParamValues(mvRef<Model>(graph_.inputValue(axisNodes_[i].first)), S - displacement);
            T::setParamValues(mvRef<Model>(graph_.inputValue(axisNodes_[i].second)), S + displacement);
        }
        QmoPhaseClock clock(QmoFitPhase::derivatives);
        const MeritPairs& merits = graph_.template valueRef<MeritPairs>(meritPairsNode_);
        pairs.resize(n);
        for (std::uint32_t i = 0; i < n; ++i)
            pairs[i] = {merits[i][0], merits[i][1]};
    }

    // Gauss-Newton: with difference i about 2 h_i times the observation's derivative along
    // axis i, obsDot(difference i, difference j) / (4 h_i h_j) is the data term's second
    // derivative; the prior, half the sum of squared normalised values, adds the identity.
    void hessian(const MvMatrixV<double>& /*scaledAxes*/, const MvMatrixV<double>& steps, MvMatrixV<double>& H) override
    {
        QmoPhaseClock clock(QmoFitPhase::hessian);
        const std::vector<double> V = graph_.template valueRef<std::vector<double>>(hessianSumsNode_);
        const std::uint32_t n = dofCount(0);
        if (H.rows() != n || H.cols() != n)
            H = MvMatrixV<double>(n, n);
        std::size_t k = 0;
        for (std::uint32_t i = 0; i < n; ++i) {
            for (std::uint32_t j = i; j < n; ++j, ++k) {
                H(i, j) = V[k] / (steps[j] * steps[i] * 4.0);
                H(j, i) = H(i, j);
            }
            H(i, i) = H(i, i) + 1.0;
        }
    }

    // The merit and the data term at the parameters set last.
    const MvFitFuncObsResult& stateResult() { return graph_.template valueRef<MvFitFuncObsResult>(resultNode_); }

    // The model at the parameters set last; the fit run copies it out after the last pass.
    const Model& synthModel() { return stateModel(); }

    // Image instance: the render level and the noise variance are T's settings, read by every
    // evaluation. A change recomputes the state's merit; axes follow as evalPoints rewrites them.
    void setLevel(std::int32_t level)
    {
        T::renderLevel = level;
        graph_.inputValue(stateNode_);
    }
    void setNoiseVariance(double variance)
    {
        T::setNoiseVariance(variance);
        graph_.inputValue(stateNode_);
    }

    MvMatrixV<double> stateParams() const { return T::paramValues(stateModel()); }

    // Generic graph operations.
    static void gatherMeritPairs(const std::vector<const MvVariant*>& sources, const std::vector<MvVariant*>& sinks)
    {
        mvCheckInternal(sinks.size() == 1, mvid::obsMeritPairsSinks);
        MeritPairs& pairs = mvRef<MeritPairs>(sinks[0]);
        pairs.resize(sources.size() / 2);
        for (std::size_t k = 0; k < pairs.size(); ++k)
            pairs[k] = MvMatrixC<double, 2, 1>(mvRef<MvFitFuncObsResult>(sources[2 * k]).merit,
                                               mvRef<MvFitFuncObsResult>(sources[2 * k + 1]).merit);
    }
    // Minus model, plus model -> minus result, plus result, difference, and a stamp new to
    // this evaluation, by which the Hessian rows tell a changed difference.
    static void evalAxisStamped(const std::vector<const MvVariant*>& sources, const std::vector<MvVariant*>& sinks)
    {
        T::evalAxis(sources, {sinks[0], sinks[1], sinks[2]});
        static std::atomic<std::uint64_t> lastStamp{0};
        mvRef<std::uint64_t>(sinks[3]) = lastStamp.fetch_add(1, std::memory_order_relaxed) + 1;
    }
    // Differences i..N-1, then their stamps, then the band's row count c -> rows i..i+c-1; a
    // product is formed when the stamp of difference i or j differs from the one it was last
    // formed with.
    static void hessianBand(const std::vector<const MvVariant*>& sources, const std::vector<MvVariant*>& sinks)
    {
        mvCheckInternal(sources.size() >= 3 && sources.size() % 2 == 1, mvid::obsHessianTermSources);
        mvCheckInternal(sinks.size() == 1, mvid::obsHessianTermSinks);
        const auto start = std::chrono::steady_clock::now();
        const std::size_t m = sources.size() / 2;
        const std::size_t count = mvRef<std::uint32_t>(sources.back());
        mvCheckInternal(count >= 1 && count <= m, mvid::obsHessianTermSources);
        std::vector<std::uint64_t> stamps(m);
        for (std::size_t k = 0; k < m; ++k)
            stamps[k] = mvRef<std::uint64_t>(sources[m + k]);
        HessianBand& band = mvRef<HessianBand>(sinks[0]);
        band.rows.resize(count);
        std::vector<const Obs*> as(count);
        std::vector<std::vector<const Obs*>> others(count);
        std::vector<std::vector<std::size_t>> changed(count);
        for (std::size_t r = 0; r < count; ++r) {
            const HessianRow& row = band.rows[r];
            const bool rowChanged = row.stamps.size() != m - r || row.stamps[0] != stamps[r];
            as[r] = &mvRef<Obs>(sources[r]);
            for (std::size_t k = r; k < m; ++k)
                if (rowChanged || row.stamps[k - r] != stamps[k]) {
                    changed[r].push_back(k - r);
                    others[r].push_back(&mvRef<Obs>(sources[k]));
                }
        }
        std::vector<std::vector<double>> products;
        T::obsDotTable(as, others, products);
        for (std::size_t r = 0; r < count; ++r) {
            HessianRow& row = band.rows[r];
            row.terms.resize(m - r);
            for (std::size_t k = 0; k < changed[r].size(); ++k)
                row.terms[changed[r][k]] = products[r][k];
            row.stamps.assign(stamps.begin() + std::ptrdiff_t(r), stamps.end());
        }
        qmoTallyProducts(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    // Bands in row order -> the upper triangle row by row.
    static void gatherHessian(const std::vector<const MvVariant*>& sources, const std::vector<MvVariant*>& sinks)
    {
        mvCheckInternal(sinks.size() == 1, mvid::obsHessianSumsSinks);
        std::vector<double>& sums = mvRef<std::vector<double>>(sinks[0]);
        sums.clear();
        for (const MvVariant* source : sources)
            for (const HessianRow& row : mvRef<HessianBand>(source).rows)
                sums.insert(sums.end(), row.terms.begin(), row.terms.end());
    }

private:
    // The state node is an input: bringing it up to date runs nothing. Writable because the
    // model's parameter accessors are; reading parameters changes nothing.
    Model& stateModel() const { return mvRef<Model>(graph_.value(stateNode_)); }

    void init(const Model& model)
    {
        T::resetGlobals();
        graph_.setCancelFunc(&qmoPollCancel);
        build(model);
    }

    void build(const Model& model)
    {
        stateNode_ = graph_.addNode(model);
        resultNode_ = graph_.addNode(MvFitFuncObsResult());
        addStateLinks(model);

        const std::uint32_t n = T::paramCount(stateModel());
        axisNodes_.resize(n);
        MvIndexList results;
        MvIndexList differences;
        MvIndexList stamps;
        for (std::uint32_t i = 0; i < n; ++i)
            addAxisNodes(model, i, results, differences, stamps);

        meritPairsNode_ = graph_.addNode(MeritPairs());
        graph_.addLink(&gatherMeritPairs, results, mvIndexList(meritPairsNode_));

        MvIndexList bands;
        const std::uint64_t products = std::uint64_t(n) * (n + 1) / 2;
        for (std::uint32_t i = 0; i < n;) {
            // Rows until the band holds its share of the products, at least one.
            std::uint64_t share = 0;
            std::uint32_t end = i;
            while (end < n && share * hessianBandCount < products)
                share += n - end++;
            MvIndexList sources(differences.begin() + i, differences.end());
            sources.insert(sources.end(), stamps.begin() + i, stamps.end());
            sources.push_back(graph_.addNode(end - i));
            bands.push_back(graph_.addNode(HessianBand()));
            graph_.addLink(&hessianBand, sources, mvIndexList(bands.back()));
            i = end;
        }
        hessianSumsNode_ = graph_.addNode(std::vector<double>());
        graph_.addLink(&gatherHessian, bands, mvIndexList(hessianSumsNode_));
    }

    // With parts (the photographs of an image merit) a state is evaluated part by part, side by
    // side, and gathered: the line search evaluates one state at a time.
    void addStateLinks(const Model& model)
    {
        // Only the merit: no product is ever formed with the state's own observation.
        const MvIndexList sinks = mvIndexList(resultNode_);
        if constexpr (HasStateParts<T>::value) {
            MvIndexList gatherSources = mvIndexList(stateNode_);
            for (std::uint32_t k = 0; k < T::statePartCount(model); ++k) {
                const std::uint32_t index = graph_.addNode(k);
                gatherSources.push_back(graph_.addNode(typename T::StatePart()));
                graph_.addLink(&T::evalStatePart, mvIndexList(stateNode_, index), mvIndexList(gatherSources.back()));
            }
            graph_.addLink(&T::gatherState, gatherSources, sinks);
        } else {
            graph_.addLink(&T::evalState, mvIndexList(stateNode_), sinks);
        }
    }

    void addAxisNodes(const Model& model, std::uint32_t i, MvIndexList& results, MvIndexList& differences,
                      MvIndexList& stamps)
    {
        axisNodes_[i].first = graph_.addNode(model);
        axisNodes_[i].second = graph_.addNode(model);
        const std::uint32_t minusResult = graph_.addNode(MvFitFuncObsResult());
        const std::uint32_t plusResult = graph_.addNode(MvFitFuncObsResult());
        const std::uint32_t difference = graph_.addNode(Obs());
        const std::uint32_t stamp = graph_.addNode(std::uint64_t(0));
        MvIndexList sinks = mvIndexList(minusResult, plusResult, difference);
        sinks.push_back(stamp);
        graph_.addLink(&evalAxisStamped, mvIndexList(axisNodes_[i].first, axisNodes_[i].second), sinks);
        results.push_back(minusResult);
        results.push_back(plusResult);
        differences.push_back(difference);
        stamps.push_back(stamp);
    }

    // mutable: reading the state node brings it up to date, which changes no value.
    mutable MvDepGraph graph_;
    std::uint32_t stateNode_ = 0;
    std::uint32_t resultNode_ = 0;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> axisNodes_;
    std::uint32_t meritPairsNode_ = 0;
    std::uint32_t hessianSumsNode_ = 0;
};
