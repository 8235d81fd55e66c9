// The player-visible texts, kept in CP932; the built-in table is decoded at build time.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace forms {

// Lines of `key=value`; the value runs to the end of the line, spaces
// included, so a caption's trailing space survives.
class TextTable {
 public:
  // Decodes CP932 bytes with the C library's iconv. Returns nothing when the
  // bytes are not valid CP932 or a line has no key.
  static std::optional<TextTable> fromCp932(std::string_view bytes);
  // The same lines, already in UTF-8.
  static std::optional<TextTable> fromUtf8(std::string_view text);
  // The table compiled into the program.
  static const TextTable& builtIn();

  // UTF-8 text of `key`; an empty string for an unknown key.
  const std::string& get(const std::string& key) const;
  bool has(const std::string& key) const { return entries_.count(key) != 0; }
  const std::map<std::string, std::string>& entries() const { return entries_; }

 private:
  std::map<std::string, std::string> entries_;
};

// Converts between UTF-8 and CP932; nothing on a byte sequence the codec rejects.
std::optional<std::string> cp932ToUtf8(std::string_view bytes);
std::optional<std::string> utf8ToCp932(std::string_view text);

// The embedded resource, generated from res/texts.sjis at build time.
std::string_view builtInTextBytes();
// The resource as cp932ToUtf8 decodes it, decoded at build time: the program
// starts without loading the C library's CP932 codec.
std::string_view builtInTextUtf8();

}  // namespace forms
