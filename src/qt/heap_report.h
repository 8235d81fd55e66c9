// The sanitizer build's live-heap figures, written for the soak to read.
#pragma once

namespace porteno {

// In the sanitizer build, when PORTENO_HEAP_REPORT names a file, a thread of
// its own rewrites that file every second with one line: the bytes the
// program holds, the allocator's heap, its free and its unmapped bytes. With
// PORTENO_HEAP_PROFILE=N it also prints the allocator's statistics and the
// live heap by allocation stack to stderr every N seconds. Anywhere else it does nothing.
void startHeapReport();

}  // namespace porteno
