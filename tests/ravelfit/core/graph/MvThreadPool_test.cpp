/*
 * Exercises MvThreadPool and its scheduler on pools of 1, 2 and 8 workers, with most concurrency
 * cases repeated to expose races. Helpers pin workers on latches so that new tasks stay queued,
 * and collect a duplicated Win32 handle per worker so that thread exits can be observed directly.
 * The cases cover wait on idle pools, newest-first dequeue order, empty tasks, tasks that post
 * tasks, destruction draining the queue, exceptions carried to wait, replacing a worker whose own
 * step throws, shrinking through the size controller, and copying a pool.
 */
#include "ravelfit/core/graph/MvThreadPool.h"
#include "ravelfit/core/graph/detail/thread_pool.h"

#include <gtest/gtest.h>

#include <boost/thread/latch.hpp>

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <vector>

namespace {

// Concurrency outcomes are checked on several pool sizes, each many times over.
class PoolSizes : public ::testing::TestWithParam<std::uint32_t> {};

INSTANTIATE_TEST_SUITE_P(Workers, PoolSizes, ::testing::Values(1u, 2u, 8u));

constexpr int repetitions = 20;

// Occupies every worker until released, so tasks scheduled meanwhile queue up. Its
// destructor releases them and waits for the pool: the latches must outlive the tasks.
class WorkerBlockers {
public:
    // The constructor returns only after all count blockers have started, so a task scheduled
    // afterwards cannot reach a worker ahead of them and end up running while the blockers queue
    // behind it.
    WorkerBlockers(MvThreadPool& pool, std::uint32_t count) : pool_(pool), started_(count)
    {
        for (std::uint32_t i = 0; i < count; ++i) {
            // Each blocker gets its own latch, held through unique_ptr, so the address captured
            // below stays fixed while the vector grows.
            releases_.push_back(std::make_unique<boost::latch>(1));
            boost::latch* release = releases_.back().get();
            pool.schedule([this, release] {
                started_.count_down();
                release->wait();
            });
        }
        started_.wait();
    }
    ~WorkerBlockers()
    {
        releaseAll();
        pool_.wait();
    }
    void releaseOne(std::size_t i) { releases_[i]->count_down(); }
    void releaseAll()
    {
        // try_wait skips latches that are already open, so releaseOne followed by the destructor
        // counts a latch down only once.
        for (const auto& release : releases_)
            if (!release->try_wait())
                release->count_down();
    }

private:
    MvThreadPool& pool_;
    boost::latch started_;
    std::vector<std::unique_ptr<boost::latch>> releases_;
};

// The Win32 handles of every worker of the pool, taken by one task on each of them.
std::vector<HANDLE> workerThreadHandles(MvThreadPool& pool)
{
    // The n tasks cannot pass allArrived until all n are running at the same time, so each one
    // occupies a different worker and a handle is collected from every worker.
    const std::uint32_t n = pool.size();
    std::vector<HANDLE> handles(n);
    boost::latch allArrived(n);
    std::atomic<std::uint32_t> next{0};
    for (std::uint32_t i = 0; i < n; ++i)
        pool.schedule([&] {
            HANDLE self = nullptr;
            // GetCurrentThread yields a pseudo-handle that means the calling thread only, so
            // DuplicateHandle turns it into a real handle with SYNCHRONIZE access that the test
            // thread can wait on after the worker exits.
            DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &self, SYNCHRONIZE, FALSE, 0);
            // fetch_add gives each task its own slot, since the tasks finish in any order.
            handles[next.fetch_add(1)] = self;
            allArrived.count_down_and_wait();
        });
    // wait keeps handles, the latch and the counter alive until no task still refers to them.
    pool.wait();
    return handles;
}

bool threadHasEnded(HANDLE thread)
{
    // A zero timeout only polls; a thread handle is signalled once its thread has exited.
    return WaitForSingleObject(thread, 0) == WAIT_OBJECT_0;
}

TEST_P(PoolSizes, WaitReturnsRightAfterConstructionAndOnAnIdlePool)
{
    for (int rep = 0; rep < repetitions; ++rep) {
        MvThreadPool pool(GetParam());
        pool.wait();
        EXPECT_EQ(GetParam(), pool.size());
        pool.wait();
    }
}

TEST(MvThreadPool, DefaultPoolHasOneWorkerPerProcessor)
{
    MvThreadPool pool;
    EXPECT_EQ(mvProcessorCount(), pool.size());
    EXPECT_GE(pool.size(), 1u);
    // A count of 0 asks for the same, not for a pool that never runs a task.
    MvThreadPool zero(0);
    EXPECT_EQ(mvProcessorCount(), zero.size());
}

TEST_P(PoolSizes, TasksPushedWhileWorkersAreBusyRunNewestFirst)
{
    MvThreadPool pool(GetParam());
    for (int rep = 0; rep < repetitions; ++rep) {
        std::vector<int> order;
        boost::latch allRan(3);
        {
            // With every worker pinned, the three tasks stay queued until all three have been
            // pushed.
            WorkerBlockers blockers(pool, GetParam());
            for (int task = 1; task <= 3; ++task)
                pool.schedule([&order, &allRan, task] {
                    order.push_back(task);
                    allRan.count_down();
                });
            // One free worker takes the queue alone, so the recorded order is the dequeue order.
            blockers.releaseOne(0);
            allRan.wait();
        }
        // Read after allRan and the blockers' pool.wait, so no task is still writing order.
        EXPECT_EQ((std::vector<int>{3, 2, 1}), order);
    }
}

TEST(MvThreadPool, EmptyTaskIsSkipped)
{
    MvThreadPool pool(1);
    std::atomic<int> ran{0};
    // A default MvTask holds nothing to call; wait must neither fail nor skip the real task
    // between the two empty ones.
    pool.schedule(MvTask());
    pool.schedule([&] { ++ran; });
    pool.schedule(MvTask());
    pool.wait();
    EXPECT_EQ(1, ran.load());
}

TEST_P(PoolSizes, WaitCoversTasksPostedByTasks)
{
    MvThreadPool pool(GetParam());
    for (int rep = 0; rep < repetitions; ++rep) {
        std::atomic<int> ran{0};
        // A binary tree of depth 6: every task posts two children until the leaves, the
        // second as its follow-up, which wakes no idle worker.
        std::function<void(int)> spawn = [&](int depth) {
            ++ran;
            if (depth == 0)
                return;
            // spawn is captured by reference and stays valid because wait below does not return
            // while any descendant is still pending.
            pool.schedule([&spawn, depth] { spawn(depth - 1); });
            pool.scheduleFollowUp([&spawn, depth] { spawn(depth - 1); });
        };
        pool.schedule([&spawn] { spawn(6); });
        pool.wait();
        // Depths 6 down to 0 give 1 + 2 + 4 + ... + 64 = 127 calls; a smaller count means wait
        // returned before some follow-ups ran.
        EXPECT_EQ(127, ran.load());
    }
}

TEST_P(PoolSizes, FollowUpPostedWhileNoWorkerIsActiveStillRuns)
{
    MvThreadPool pool(GetParam());
    for (int rep = 0; rep < repetitions; ++rep) {
        std::atomic<int> ran{0};
        // All workers are idle first, so the follow-up is posted with no active worker to pick it
        // up on its own.
        pool.wait();
        pool.scheduleFollowUp([&] { ++ran; });
        pool.wait();
        EXPECT_EQ(1, ran.load());
    }
}

TEST_P(PoolSizes, DestroyingThePoolRunsEveryQueuedTask)
{
    for (int rep = 0; rep < repetitions; ++rep) {
        std::atomic<int> ran{0};
        boost::latch started(GetParam());
        boost::latch release(1);
        {
            MvThreadPool pool(GetParam());
            for (std::uint32_t i = 0; i < GetParam(); ++i)
                pool.schedule([&] {
                    started.count_down();
                    release.wait();
                });
            // The 50 counters are pushed only once every worker sits in a blocker, so all of them
            // are still queued when release opens.
            started.wait();
            for (int i = 0; i < 50; ++i)
                pool.schedule([&] { ++ran; });
            // Released just before the pool's scope ends, so the destructor has to run the whole
            // queue rather than drop it.
            release.count_down();
        }
        EXPECT_EQ(50, ran.load());
    }
}

TEST_P(PoolSizes, ThrowingTaskReachesTheWaiterAndCostsNoWorker)
{
    MvThreadPool pool(GetParam());
    std::atomic<int> ran{0};
    pool.schedule([] { throw std::runtime_error("task failed"); });
    for (int i = 0; i < 20; ++i)
        pool.schedule([&] { ++ran; });
    try {
        pool.wait();
        ADD_FAILURE() << "wait did not rethrow the task's exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("task failed", e.what());
    }
    // The other 20 tasks still ran and the size is unchanged, so the throw did not take a worker
    // down with it.
    EXPECT_EQ(20, ran.load());
    EXPECT_EQ(GetParam(), pool.size());

    // The error was handed over once; an exception of any type travels the same way.
    pool.wait();
    pool.schedule([] { throw 7; });
    EXPECT_THROW(pool.wait(), int);
    pool.schedule([&] { ++ran; });
    pool.wait();
    EXPECT_EQ(21, ran.load());
}

// Copying it throws once after being armed: the worker's own step fails, not the task.
class ThrowsOnArmedCopy {
public:
    ThrowsOnArmedCopy(std::atomic<bool>& armed, std::atomic<int>& ran) : armed_(&armed), ran_(&ran) {}
    // Copy constructor that throws on the first copy after arming; exchange disarms it, so the
    // next copy succeeds. With no move constructor declared, moves also go through this copy
    // constructor.
    ThrowsOnArmedCopy(const ThrowsOnArmedCopy& other) : armed_(other.armed_), ran_(other.ran_)
    {
        if (armed_->exchange(false))
            throw std::bad_alloc();
    }
    void operator()() const { ++*ran_; }

private:
    std::atomic<bool>* armed_;
    std::atomic<int>* ran_;
    char padding_[64] = {};
};

TEST(MvThreadPool, WorkerThatDiesOutsideATaskIsReplaced)
{
    MvThreadPool pool(1);
    std::atomic<bool> armed{false};
    std::atomic<int> ran{0};
    {
        WorkerBlockers blockers(pool, 1);
        pool.schedule(ThrowsOnArmedCopy(armed, ran));
        // Armed only after schedule has stored its copy, so the throwing copy happens on the
        // worker's side once the blockers release it.
        armed = true;
    }
    pool.wait();
    // armed is false, so the throwing copy did happen; the task still ran once, and the pool is
    // back to one worker.
    EXPECT_FALSE(armed.load());
    EXPECT_EQ(1, ran.load());
    EXPECT_EQ(1u, pool.size());
}

TEST(MvThreadPool, ShrinkingStopsSurplusWorkersAndDestructionJoinsThemAll)
{
    std::vector<HANDLE> threads;
    {
        MvThreadPool pool(8);
        // Handles are taken before shrinking, one from each of the eight workers.
        threads = workerThreadHandles(pool);
        ASSERT_TRUE(pool.handle->sizeController().resize(3));

        // Block on the threads' own ends until exactly five have left.
        std::vector<HANDLE> running = threads;
        for (int ended = 0; ended < 5; ++ended) {
            // With bWaitAll FALSE, the result is WAIT_OBJECT_0 plus the index of one signalled
            // handle; erasing that handle lets the next call wait for a different thread.
            DWORD which = WaitForMultipleObjects(static_cast<DWORD>(running.size()), running.data(), FALSE, INFINITE);
            // An index outside the range means a failure code, not an exited thread.
            ASSERT_LT(which - WAIT_OBJECT_0, running.size());
            running.erase(running.begin() + (which - WAIT_OBJECT_0));
        }
        EXPECT_EQ(3u, pool.size());
        for (HANDLE thread : running)
            EXPECT_FALSE(threadHasEnded(thread));

        std::atomic<int> ran{0};
        for (int i = 0; i < 30; ++i)
            pool.schedule([&] { ++ran; });
        pool.wait();
        EXPECT_EQ(30, ran.load());
    }
    // After the pool's destructor, all eight handles must be signalled, including those of the
    // three workers that were kept.
    for (HANDLE thread : threads) {
        EXPECT_TRUE(threadHasEnded(thread));
        // The handles came from DuplicateHandle, so the test owns them and closes them.
        CloseHandle(thread);
    }
}

TEST(MvThreadPool, SizeControllerOutlivesThePoolAndThenRefusesToResize)
{
    std::unique_ptr<MvThreadPool> pool(new MvThreadPool(2));
    mvpool::resize_controller controller = pool->handle->sizeController();
    EXPECT_TRUE(controller.resize(4));
    EXPECT_EQ(4u, pool->size());
    pool.reset();
    // The controller object still exists after the pool is gone, and resize then reports false
    // instead of acting.
    EXPECT_FALSE(controller.resize(3));
}

TEST(MvThreadPool, QueueHandsOutTheNewestTaskFirst)
{
    mvpool::lifo_scheduler queue;
    std::vector<int> order;
    for (int task = 1; task <= 3; ++task)
        EXPECT_TRUE(queue.push([&order, task] { order.push_back(task); }));
    EXPECT_EQ(3u, queue.size());
    // Task 3 was pushed last, so it runs first; after pop, top is task 2.
    queue.top()();
    queue.pop();
    queue.top()();
    EXPECT_EQ((std::vector<int>{3, 2}), order);
    queue.clear();
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(0u, queue.size());
}

TEST(MvThreadPool, CopyIsIndependentAndAssignmentResizes)
{
    MvThreadPool two(2);
    // copy starts with the same size; assigning five to it below changes copy to 5 and leaves two
    // at 2.
    MvThreadPool copy(two);
    EXPECT_EQ(2u, copy.size());

    MvThreadPool five(5);
    copy = five;
    EXPECT_EQ(5u, copy.size());
    EXPECT_EQ(2u, two.size());

    std::atomic<int> ran{0};
    // The pool that was resized by assignment still runs tasks.
    copy.schedule([&] { ++ran; });
    copy.wait();
    EXPECT_EQ(1, ran.load());
}

} // namespace
