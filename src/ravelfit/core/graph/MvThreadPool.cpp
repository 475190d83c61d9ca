/*
 * Puts the public pool handle on top of an mvpool::thread_pool that it owns, passing each call
 * straight through. A requested worker count of 0 becomes the processor count from GetSystemInfo.
 * A copy builds a new pool of the source's current size, and assignment resizes this pool to that
 * size.
 */
#include "ravelfit/core/graph/MvThreadPool.h"

#include "ravelfit/core/graph/detail/thread_pool.h"

#include <windows.h>

std::uint32_t mvProcessorCount()
{
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors;
}

MvThreadPool::MvThreadPool() : MvThreadPool(0)
{}

MvThreadPool::MvThreadPool(std::uint32_t workerCount)
    : handle(new mvpool::thread_pool(workerCount == 0 ? mvProcessorCount() : workerCount))
{}

MvThreadPool::MvThreadPool(const MvThreadPool& other) : MvThreadPool(other.size())
{}

MvThreadPool& MvThreadPool::operator=(const MvThreadPool& other)
{
    handle->sizeController().resize(other.size());
    return *this;
}

// Defined here, where thread_pool is a complete type, because the header only declares it for the
// unique_ptr.
MvThreadPool::~MvThreadPool() = default;

void MvThreadPool::schedule(const MvTask& task)
{
    handle->schedule(task);
}

void MvThreadPool::scheduleFollowUp(const MvTask& task)
{
    handle->scheduleFollowUp(task);
}

void MvThreadPool::wait()
{
    handle->wait();
}

std::uint32_t MvThreadPool::size() const
{
    return handle->size();
}
