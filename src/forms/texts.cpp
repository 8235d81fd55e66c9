// The player-visible texts, kept in CP932.
#include "forms/texts.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace forms {

namespace {

// Converts text between CP932 and UTF-8 through iconv and parses key=value lines into a TextTable.
// CP932 bytes are decoded first and then take the same parsing path as UTF-8 text. A failure at
// either stage yields nothing, so a caller never gets a partial table.
std::optional<std::string> convert(const char* to, const char* from, std::string_view in) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out;
  std::vector<char> buffer(4096);
  // iconv's interface is not const-correct.
  char* src = const_cast<char*>(in.data());
  std::size_t srcLeft = in.size();
  bool ok = true;
  while (srcLeft > 0) {
    char* dst = buffer.data();
    std::size_t dstLeft = buffer.size();
    const std::size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buffer.data(), buffer.size() - dstLeft);
    // E2BIG only means the 4096-byte buffer filled up; src and srcLeft have advanced, so the next
    // pass resumes there. Any other error, including a character cut short at the end, rejects the
    // whole input.
    if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
      ok = false;
      break;
    }
  }
  iconv_close(cd);
  if (!ok) return std::nullopt;
  return out;
}

}  // namespace

std::optional<std::string> cp932ToUtf8(std::string_view bytes) { return convert("UTF-8", "CP932", bytes); }

std::optional<std::string> utf8ToCp932(std::string_view text) { return convert("CP932", "UTF-8", text); }

std::optional<TextTable> TextTable::fromCp932(std::string_view bytes) {
  const auto text = cp932ToUtf8(bytes);
  if (!text) return std::nullopt;
  return fromUtf8(*text);
}

std::optional<TextTable> TextTable::fromUtf8(std::string_view text) {
  TextTable table;
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t eq = line.find('=');
    if (eq == 0 || eq == std::string_view::npos) return std::nullopt;
    // The first '=' splits the line, so a=b=c gives key a and value b=c; a repeated key keeps its
    // last value.
    table.entries_[std::string(line.substr(0, eq))] = std::string(line.substr(eq + 1));
  }
  return table;
}

const std::string& TextTable::get(const std::string& key) const {
  // Static, so the returned reference outlives the call.
  static const std::string kMissing;
  auto it = entries_.find(key);
  return it == entries_.end() ? kMissing : it->second;
}

}  // namespace forms
