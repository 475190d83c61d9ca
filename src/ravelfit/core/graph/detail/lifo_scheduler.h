// The task pool's queue. Not part of the API: use MvThreadPool.
#pragma once

#include <boost/function.hpp>

#include <cstddef>
#include <deque>

namespace mvpool {

// A nullable callable with no arguments and no result; an empty one is dequeued and skipped.
using task_type = boost::function<void()>;

// Newest task first: a task posted by a running task (a finished graph link posting its
// readers) is normally the next one taken, while the values it just wrote are still warm.
class lifo_scheduler {
public:
    bool push(const task_type& task)
    {
        tasks_.push_front(task);
        return true;
    }
    const task_type& top() const { return tasks_.front(); }
    void pop() { tasks_.pop_front(); }
    std::size_t size() const { return tasks_.size(); }
    bool empty() const { return tasks_.empty(); }
    void clear() { tasks_.clear(); }

private:
    std::deque<task_type> tasks_;
};

} // namespace mvpool
