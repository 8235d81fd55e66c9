// Build tool: writes the embedded CP932 texts out as a C++ table of their
// UTF-8 bytes, decoded by the same function the tests check.
//   usage: texts_utf8_tool OUT.cpp
#include <cstdio>
#include <optional>
#include <string>

#include "forms/texts.h"

int main(int argc, char* argv[]) {
  if (argc != 2) return 2;
  const std::optional<std::string> text = forms::cp932ToUtf8(forms::builtInTextBytes());
  if (!text || !forms::TextTable::fromUtf8(*text)) {
    std::fputs("texts_utf8_tool: the embedded texts are not a valid CP932 table\n", stderr);
    return 1;
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (!out) return 1;
  std::fprintf(out,
               "// Made by texts_utf8_tool from res/texts.sjis; not to be edited.\n"
               "#include \"forms/texts.h\"\n\nnamespace forms {\n\nnamespace {\n"
               "constexpr unsigned char kTextUtf8[] = {");
  for (std::size_t i = 0; i < text->size(); ++i)
    std::fprintf(out, "%s0x%02x,", i % 16 ? "" : "\n", static_cast<unsigned char>((*text)[i]));
  std::fprintf(out,
               "};\n}  // namespace\n\nstd::string_view builtInTextUtf8() {\n"
               "  return {reinterpret_cast<const char*>(kTextUtf8), sizeof kTextUtf8};\n}\n\n"
               "}  // namespace forms\n");
  return std::fclose(out) == 0 ? 0 : 1;
}
