// The per-thread status behind iplErrorStatus (not part of the API).
#pragma once

namespace platform::detail {

void setIplStatus(int status);

} // namespace platform::detail
