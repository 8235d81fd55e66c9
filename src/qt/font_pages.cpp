// Hands back the font file pages that start-up touched.
#include "qt/font_pages.h"

#ifdef __linux__
#include <sys/mman.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#endif

namespace porteno {

#ifdef __linux__
namespace {

bool isFontFile(std::string path) {
  std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* suffix : {".ttf", ".otf", ".ttc", ".otc"}) {
    const std::string s(suffix);
    if (path.size() > s.size() && path.compare(path.size() - s.size(), s.size(), s) == 0) return true;
  }
  return false;
}

}  // namespace

void releaseFontFilePages() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    unsigned long long start = 0;
    unsigned long long end = 0;
    char perms[5] = {};
    int pathAt = 0;
    if (std::sscanf(line.c_str(), "%llx-%llx %4s %*s %*s %*s %n", &start, &end, perms, &pathAt) < 3 ||
        pathAt == 0) {
      continue;
    }
    // Only read-only private file mappings: their pages are the file's own
    // and come back unchanged when touched again.
    if (std::string(perms) != "r--p" || !isFontFile(line.substr(static_cast<std::size_t>(pathAt)))) continue;
    madvise(reinterpret_cast<void*>(static_cast<std::uintptr_t>(start)),
            static_cast<std::size_t>(end - start), MADV_DONTNEED);
  }
}
#else
void releaseFontFilePages() {}
#endif

}  // namespace porteno
