// The table the program shows, from its build-time UTF-8 form.
#include <cstdio>
#include <cstdlib>

#include "forms/texts.h"

namespace forms {

const TextTable& TextTable::builtIn() {
  static const TextTable table = [] {
    auto decoded = fromUtf8(builtInTextUtf8());
    if (!decoded) {
      // Only a broken build gets here: the resource is checked by the tests.
      std::fputs("porteno: the built-in texts cannot be read\n", stderr);
      std::abort();
    }
    return *decoded;
  }();
  return table;
}

}  // namespace forms
