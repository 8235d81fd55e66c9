// The sanitizer build's live-heap figures, written for the soak to read.
#pragma once

namespace porteno {

// In the sanitizer build, when PORTENO_HEAP_REPORT names a file, a thread of
// its own rewrites that file every second with one line: the bytes the
// program holds, the allocator's heap, its free and its unmapped bytes; every
// minute it prints the allocator's statistics (stack depot included) to
// stderr. With PORTENO_HEAP_PROFILE=N it also prints the live heap by
// allocation stack every N seconds (the symbolizer that needs adds to RSS).
// Anywhere else it does nothing.
void startHeapReport();

}  // namespace porteno
