// How the process's heap hands memory back. Pictures come and go by the
// megabyte at every scene change; glibc's malloc raises its threshold for
// serving a block from its own mapping each time such a block is freed, so
// after the first scene change the next scene's pictures land in the heap,
// which keeps their pages when they are freed. A fixed threshold keeps every
// large block in a mapping of its own, returned to the system when freed.
#pragma once

namespace engine {

// Call once, before the first picture is made. Does nothing where the C
// library has no such setting.
void ReturnLargeBlocksWhenFreed();

}  // namespace engine
