#include "ravelfit/core/graph/MvDepGraph.h"

#include "ravelfit/core/diagnostics/AssertIds.h"
#include "ravelfit/core/graph/MvCalculationCompleteState.h"

#include <boost/bind/bind.hpp>
#include <boost/make_shared.hpp>

#include <algorithm>
#include <exception>

struct MvDepGraph::UpdateRun {
    UpdateRun(std::uint32_t linkCount, const MvValidVal<MvCancelFunc>& cancelFunc, std::uint32_t target)
        : schedule(linkCount), cancelCheck(cancelFunc), target(target)
    {
        for (NodeScheduleInfo& info : schedule)
            info.mutex = boost::make_shared<MvRecursiveMutex>();
    }

    std::vector<NodeScheduleInfo> schedule;
    // Without a pool: the links claimed and not yet run, the last claimed run first, as the
    // pool would take them.
    std::vector<std::uint32_t> claimedOnCaller;
    MvCalculationCompleteState state;
    MvCancelCheck cancelCheck;
    const std::uint32_t target;
};

void MvDepGraph::update(std::uint32_t target)
{
    const MvLinkGraph<NodeData, Operation>::Node& targetNode = graph_.node(target);
    // A changed input stays dirty until a produced node is computed through it.
    if (!targetNode.data.dirty.load(std::memory_order_acquire) || !targetNode.producer.valid())
        return;

    UpdateRun run(graph_.linkCount(), cancelFunc_, target);
    std::vector<std::uint32_t> ready;
    collectLinks(target, run.schedule, ready);
    for (std::uint32_t link : ready)
        run.schedule[link].pending = false;

    if (pool_ == nullptr) {
        run.claimedOnCaller = ready;
        runOnCallerThread(run);
    } else {
        // The run lives on this stack: whatever ends this block, no task of this update may
        // still be queued or running when it goes. Waiting for the pool alone is enough: once
        // the update is complete every task returns at once, so the pool falls idle right
        // after, and a wait for completion first would only wake this thread twice.
        try {
            for (std::uint32_t link : ready)
                pool_->schedule(linkTask(run, link));
        } catch (...) {
            pool_->wait();
            throw;
        }
        pool_->wait();
    }

    if (run.state.failed())
        mvRethrow(run.state.error());
    if (run.state.cancelled())
        throw MvExceptionUserCancel();
}

bool MvDepGraph::collectLinks(std::uint32_t node, std::vector<NodeScheduleInfo>& schedule,
                              std::vector<std::uint32_t>& ready)
{
    MvLinkGraph<NodeData, Operation>::Node& record = graph_.node(node);
    if (!record.producer.valid())
        record.data.dirty.store(false, std::memory_order_relaxed);
    if (!record.data.dirty.load(std::memory_order_relaxed))
        return false;

    const std::uint32_t link = record.producer.val();
    if (schedule[link].pending)
        return true;
    schedule[link].pending = true;
    // Every source is planned, even after one has turned out to need work.
    bool sourceNeedsWork = false;
    for (std::uint32_t source : graph_.link(link).sources)
        sourceNeedsWork = collectLinks(source, schedule, ready) || sourceNeedsWork;
    if (!sourceNeedsWork)
        ready.push_back(link);
    return true;
}

// A failure outside a computation (a throwing cancel callback) leaves through here, as the
// pool's wait would rethrow it.
void MvDepGraph::runOnCallerThread(UpdateRun& run)
{
    while (!run.claimedOnCaller.empty()) {
        const std::uint32_t link = run.claimedOnCaller.back();
        run.claimedOnCaller.pop_back();
        calcLinkTask(run, link);
    }
}

MvTask MvDepGraph::linkTask(UpdateRun& run, std::uint32_t link)
{
    return boost::bind(&MvDepGraph::calcLinkTask, this, boost::ref(run), link);
}

void MvDepGraph::calcLinkTask(UpdateRun& run, std::uint32_t link)
{
    if (run.state.failed() || run.state.isComplete())
        return;
    const std::uint32_t firstSink = graph_.link(link).sinks.front();
    try {
        try {
            calcLink(link);
        } catch (const MvException& e) {
            run.state.setException(e, nodeLabel(graph_.node(firstSink).data, firstSink));
        } catch (const std::exception& x) {
            run.state.setException(MvException("Standard library exception", x.what()),
                                   nodeLabel(graph_.node(firstSink).data, firstSink));
        } catch (...) {
            run.state.setException(MvException("Unknown exception type"),
                                   nodeLabel(graph_.node(firstSink).data, firstSink));
        }
        if (run.cancelCheck.check())
            run.state.setCancelled();
        if (run.state.failed() || run.state.cancelled())
            return;
        const MvIndexList& sinks = graph_.link(link).sinks;
        if (std::find(sinks.begin(), sinks.end(), run.target) != sinks.end()) {
            run.state.setComplete();
            return;
        }
        claimReadyReaders(run, link);
    } catch (...) {
        // Failing outside the computation (out of memory while recording, a throwing cancel
        // callback) must still end the update: the pool hands the exception to its waiter.
        run.state.setComplete();
        throw;
    }
}

// Every sink's dirty flag was cleared before any claim, and each claim tests a reader's
// sources under the reader's own mutex: of two links finishing the last two sources of one
// reader, the one that locks second sees both clean, and the pending flag lets only one
// claim it.
void MvDepGraph::claimReadyReaders(UpdateRun& run, std::uint32_t link)
{
    std::vector<std::uint32_t> claimed;
    for (std::uint32_t sink : graph_.link(link).sinks) {
        for (std::uint32_t reader : graph_.node(sink).readers) {
            NodeScheduleInfo& info = run.schedule[reader];
            MvRecursiveLock lock(*info.mutex);
            if (info.pending && sourcesClean(reader)) {
                info.pending = false;
                claimed.push_back(reader);
            }
        }
    }
    if (pool_ == nullptr) {
        run.claimedOnCaller.insert(run.claimedOnCaller.end(), claimed.begin(), claimed.end());
        return;
    }
    // Posted in claim order, so the pool runs the last claimed first. This task ends right
    // after posting, and its worker takes that last one itself: waking another worker for
    // it would only cost a wake-up that finds nothing to do.
    for (std::size_t i = 0; i < claimed.size(); ++i) {
        if (i + 1 < claimed.size())
            pool_->schedule(linkTask(run, claimed[i]));
        else
            pool_->scheduleFollowUp(linkTask(run, claimed[i]));
    }
}

bool MvDepGraph::sourcesClean(std::uint32_t link) const
{
    for (std::uint32_t source : graph_.link(link).sources)
        if (graph_.node(source).data.dirty.load(std::memory_order_acquire))
            return false;
    return true;
}

void MvDepGraph::calcLink(std::uint32_t link)
{
    mvCheckInternal(sourcesClean(link), mvid::depGraphDirtySource);
    const MvLinkGraph<NodeData, Operation>::Link& record = graph_.link(link);
    std::vector<const MvVariant*> sources;
    sources.reserve(record.sources.size());
    for (std::uint32_t source : record.sources)
        sources.push_back(&graph_.node(source).data.value);
    std::vector<MvVariant*> sinks;
    sinks.reserve(record.sinks.size());
    for (std::uint32_t sink : record.sinks)
        sinks.push_back(&graph_.node(sink).data.value);
    mvCheckInternal(record.data != nullptr, mvid::depGraphNullOperation);

    record.data(sources, sinks);

    // Release: a worker that sees a sink clean also sees the value written above.
    for (std::uint32_t sink : record.sinks)
        graph_.node(sink).data.dirty.store(false, std::memory_order_release);
}

std::string MvDepGraph::nodeLabel(const NodeData& data, std::uint32_t number)
{
    if (data.name.empty())
        return std::to_string(number);
    return std::to_string(number) + ": " + data.name + "_" + std::to_string(data.ordinal);
}
