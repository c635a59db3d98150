// Copies into large layers with stores that bypass the caches. A layer of
// tens of megabytes does not stay in the cache anyway, and an ordinary store
// first reads the line it writes; streaming the 64-byte lines whole saves
// that read, a third of the memory traffic of a copy. The bytes before the
// first whole line and after the last are stored ordinarily.
//
// Streamed bytes reach other threads only after StreamFence() on the thread
// that stored them: a pass calls it at the end of each item it streamed.
#pragma once

#include <cstddef>

#include "platform/core/Types.h"

namespace layer_memory {

void StreamCopy(BYTE* to, const BYTE* from, std::size_t bytes);

void StreamFence();

}  // namespace layer_memory
