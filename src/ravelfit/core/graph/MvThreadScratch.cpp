#include "ravelfit/core/graph/MvThreadScratch.h"

#include <atomic>
#include <vector>

namespace {

using Registry = std::vector<std::unique_ptr<mvscratch::detail::Holder>>;

std::atomic<std::size_t> slotCount{0};

// Trivially destructible on purpose (see the header): nothing runs for them at thread exit.
thread_local Registry* registry = nullptr;
thread_local unsigned scopeDepth = 0;

} // namespace

std::size_t mvscratch::detail::newSlot()
{
    // Only distinct indices are needed; the registries order nothing by them.
    return slotCount.fetch_add(1, std::memory_order_relaxed);
}

std::unique_ptr<mvscratch::detail::Holder>& mvscratch::detail::slot(std::size_t index)
{
    if (registry == nullptr)
        registry = new Registry;
    if (registry->size() <= index)
        registry->resize(index + 1);
    return (*registry)[index];
}

void mvReleaseThreadScratch() noexcept
{
    // Detached before the objects go, so a destructor that asks for scratch gets a new registry
    // instead of one being destroyed; the loop releases that one as well.
    while (Registry* old = registry) {
        registry = nullptr;
        delete old;
    }
}

MvThreadScratchScope::MvThreadScratchScope()
{
    ++scopeDepth;
}

MvThreadScratchScope::~MvThreadScratchScope()
{
    if (--scopeDepth == 0)
        mvReleaseThreadScratch();
}
