#pragma once
// The checks of the small algorithms, reported the way each flavour reports: the
// program through its internal-error report (which may return), the library through
// its assertion handler (which throws). Not part of the API.

#ifdef RAVELFIT_LIBRARY
#include "ravelfit/core/MvAssert.h"
#else
#include "common/InternalError.h"
#endif

namespace common::detail {

enum class AlgsCheck { Log2OfZero, SplitPathBaseOrder };

inline bool algsCheck(bool condition, AlgsCheck check)
{
    if (condition)
        return true;
#ifdef RAVELFIT_LIBRARY
    mvAssertFailed(check == AlgsCheck::Log2OfZero ? mvid::powerOf2Zero : mvid::splitPathBaseOrder);
#else
    internalError(check == AlgsCheck::Log2OfZero ? internal_error_ids::log2OfZero : internal_error_ids::splitPathBaseOrder);
    return false;
#endif
}

}  // namespace common::detail
