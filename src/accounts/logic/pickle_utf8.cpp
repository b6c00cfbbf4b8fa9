/*
 * Walks the text one sequence at a time, rebuilding each code point to check its range.
 */
#include "accounts/logic/pickle_utf8.h"

namespace pickle {

bool valid_utf8_surrogatepass(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n;
    std::uint32_t cp, min;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xe0) == 0xc0) {
      n = 1, cp = c & 0x1f, min = 0x80;
    } else if ((c & 0xf0) == 0xe0) {
      n = 2, cp = c & 0x0f, min = 0x800;
    } else if ((c & 0xf8) == 0xf0) {
      n = 3, cp = c & 0x07, min = 0x10000;
    } else {
      return false;
    }
    // The lead byte and its n continuation bytes must all be present.
    if (s.size() - i <= n) return false;
    for (std::size_t k = 1; k <= n; ++k) {
      const auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xc0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3f);
    }
    // `min` refuses overlong forms: c0 80 rebuilds to 0, below 0x80. Surrogates pass, as no test
    // excludes them: ed a0 80 gives 0xd800.
    if (cp < min || cp > 0x10ffff) return false;
    i += n + 1;
  }
  return true;
}

}  // namespace pickle
