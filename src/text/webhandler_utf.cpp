#include "text/webhandler_utf.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace webhandler::utf {
namespace {

// Whether the eight bytes at s[i] are all ASCII: most text is, and is measured a block at a time.
bool ascii_block(std::string_view s, std::size_t i) {
  std::uint64_t word = 0;
  std::memcpy(&word, s.data() + i, sizeof word);
  return (word & 0x8080808080808080) == 0;
}

}  // namespace

char32_t next(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int extra = 0;
  char32_t c = 0;
  char32_t min = 0;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    extra = 1, c = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    extra = 2, c = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    extra = 3, c = b0 & 0x07, min = 0x10000;
  } else {
    ++i;
    return 0xFFFD;
  }
  if (i + extra >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    c = (c << 6) | (b & 0x3F);
  }
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++i;
    return 0xFFFD;
  }
  i += extra + 1;
  return c;
}

long count_code_points(std::string_view s) {
  long n = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    if (i + 8 <= s.size() && ascii_block(s, i)) {
      i += 8;
      n += 8;
      continue;
    }
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      ++i;
    } else {
      next(s, i);
    }
    ++n;
  }
  return n;
}

long utf16_length(std::string_view s) {
  long n = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    if (i + 8 <= s.size() && ascii_block(s, i)) {
      i += 8;
      n += 8;
      continue;
    }
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      ++i;
      ++n;
    } else {
      n += next(s, i) > 0xFFFF ? 2 : 1;
    }
  }
  return n;
}

namespace {

// Whether the eight bytes at s[i] are all 0x0E or above: no line break among them.
bool no_break_block(std::string_view s, std::size_t i) {
  std::uint64_t word = 0;
  std::memcpy(&word, s.data() + i, sizeof word);
  constexpr std::uint64_t kLow = 0x0E0E0E0E0E0E0E0E;
  constexpr std::uint64_t kHigh = 0x8080808080808080;
  return ((word - kLow) & ~word & kHigh) == 0;
}

// The end of the run of s from i on that holds no CR and no LF.
std::size_t run_without_breaks(std::string_view s, std::size_t i) {
  for (;;) {
    while (i + 8 <= s.size() && no_break_block(s, i)) i += 8;
    while (i < s.size() && s[i] != '\r' && s[i] != '\n') {
      ++i;
      if ((i & 7) == 0) break;  // back to the blocks
    }
    if (i >= s.size() || s[i] == '\r' || s[i] == '\n') return i;
  }
}

// True when every break of s already is a CR LF; most texts are normalised more than once.
bool breaks_normalised(std::string_view s) {
  for (std::size_t i = run_without_breaks(s, 0); i < s.size(); i = run_without_breaks(s, i)) {
    if (s[i] == '\n' || i + 1 >= s.size() || s[i + 1] != '\n') return false;
    i += 2;
  }
  return true;
}

}  // namespace

std::string normalise_breaks(std::string&& s) {
  if (breaks_normalised(s)) return std::move(s);
  return normalise_breaks(std::string_view(s));
}

std::string normalise_breaks(std::string_view s) {
  if (breaks_normalised(s)) return std::string(s);
  std::string out;
  out.reserve(s.size() + s.size() / 16);
  std::size_t i = 0;
  while (i < s.size()) {
    const std::size_t end = run_without_breaks(s, i);
    out.append(s, i, end - i);
    if (end >= s.size()) break;
    // CR LF, a lone CR and a lone LF all become CR LF.
    i = end + (s[end] == '\r' && end + 1 < s.size() && s[end + 1] == '\n' ? 2 : 1);
    out += "\r\n";
  }
  return out;
}

}  // namespace webhandler::utf
