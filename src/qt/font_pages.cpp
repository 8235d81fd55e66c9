// Hands back the font file pages that start-up touched.
#include "qt/font_pages.h"

#ifdef __linux__
#include <malloc.h>
#include <sys/mman.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#endif

namespace porteno {

#ifdef __linux__
namespace {

bool isFontFile(const char* path) {
  const std::size_t length = std::strlen(path);
  for (const char* suffix : {".ttf", ".otf", ".ttc", ".otc"}) {
    const std::size_t s = std::strlen(suffix);
    if (length <= s) continue;
    bool same = true;
    for (std::size_t i = 0; i < s && same; ++i)
      same = std::tolower(static_cast<unsigned char>(path[length - s + i])) == suffix[i];
    if (same) return true;
  }
  return false;
}

}  // namespace

void releaseFontFilePages() {
  // Read with the C library: C++ streams would bring their locale machinery
  // into memory for this one read.
  if (std::FILE* maps = std::fopen("/proc/self/maps", "re")) {
    char* line = nullptr;
    std::size_t capacity = 0;
    ssize_t length = 0;
    while ((length = getline(&line, &capacity, maps)) > 0) {
      if (line[length - 1] == '\n') line[length - 1] = '\0';
      unsigned long long start = 0;
      unsigned long long end = 0;
      char perms[5] = {};
      int pathAt = 0;
      if (std::sscanf(line, "%llx-%llx %4s %*s %*s %*s %n", &start, &end, perms, &pathAt) < 3 || pathAt == 0)
        continue;
      // Only read-only private file mappings: their pages are the file's own
      // and come back unchanged when touched again.
      if (std::strcmp(perms, "r--p") != 0 || !isFontFile(line + pathAt)) continue;
      madvise(reinterpret_cast<void*>(static_cast<std::uintptr_t>(start)),
              static_cast<std::size_t>(end - start), MADV_DONTNEED);
    }
    std::free(line);
    std::fclose(maps);
  }
  // Start-up's temporaries (font loading, the icon's conversion, fontconfig's
  // parse on its own thread) leave whole free pages in the heaps.
  malloc_trim(0);
}
#else
void releaseFontFilePages() {}
#endif

}  // namespace porteno
