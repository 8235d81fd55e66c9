// The sanitizer build's live-heap figures, written for the soak to read.
#include "qt/heap_report.h"

#if defined(__SANITIZE_ADDRESS__)
#define PORTENO_HEAP_REPORT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PORTENO_HEAP_REPORT 1
#endif
#endif

#ifdef PORTENO_HEAP_REPORT
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

// From the sanitizer runtime; g++'s own headers do not declare them all.
extern "C" {
std::size_t __sanitizer_get_current_allocated_bytes();
std::size_t __sanitizer_get_heap_size();
std::size_t __sanitizer_get_free_bytes();
std::size_t __sanitizer_get_unmapped_bytes();
void __sanitizer_print_memory_profile(std::size_t top_percent, std::size_t max_contexts);
void __asan_print_accumulated_stats();
}
#endif

namespace porteno {

#ifdef PORTENO_HEAP_REPORT
namespace {

// A stack buffer and plain system calls: the report itself adds nothing to the heap it measures.
void writeFigures(const std::string& path, const std::string& scratch) {
  char line[160];
  const int length = std::snprintf(line, sizeof line, "%zu %zu %zu %zu\n",
                                   __sanitizer_get_current_allocated_bytes(), __sanitizer_get_heap_size(),
                                   __sanitizer_get_free_bytes(), __sanitizer_get_unmapped_bytes());
  const int fd = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const bool whole = length > 0 && ::write(fd, line, static_cast<std::size_t>(length)) == length;
  ::close(fd);
  // A reader sees the old line or the new one, never half of one.
  if (whole) ::rename(scratch.c_str(), path.c_str());
}

}  // namespace

void startHeapReport() {
  const char* path = std::getenv("PORTENO_HEAP_REPORT");
  if (!path || !*path) return;
  const char* every = std::getenv("PORTENO_HEAP_PROFILE");
  const long profileSeconds = every ? std::strtol(every, nullptr, 10) : 0;
  // Detached: it holds nothing that needs freeing and ends with the process.
  std::thread([target = std::string(path), profileSeconds] {
    const std::string scratch = target + ".new";
    for (long second = 1;; ++second) {
      writeFigures(target, scratch);
      // The allocator's own mappings and the stack depot, which RSS holds beside the heap.
      if (second % 60 == 0) __asan_print_accumulated_stats();
      if (profileSeconds > 0 && second % profileSeconds == 0) __sanitizer_print_memory_profile(100, 60);
      std::this_thread::sleep_for(std::chrono::seconds(1));
    }
  }).detach();
}
#else
void startHeapReport() {}
#endif

}  // namespace porteno
