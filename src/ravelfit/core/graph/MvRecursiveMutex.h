#pragma once

#include <boost/thread/recursive_mutex.hpp>

// A mutex that its owning thread may lock again; locked through scoped locks.
using MvRecursiveMutex = boost::recursive_mutex;
using MvRecursiveLock = boost::unique_lock<MvRecursiveMutex>;
