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

// True when every break of s already is a CR LF; most texts are normalised more than once.
// Breaks are few, so both searches run at memchr's speed.
bool breaks_normalised(std::string_view s) {
  for (std::size_t at = s.find('\n'); at != std::string_view::npos; at = s.find('\n', at + 1)) {
    if (at == 0 || s[at - 1] != '\r') return false;
  }
  for (std::size_t at = s.find('\r'); at != std::string_view::npos; at = s.find('\r', at + 1)) {
    if (at + 1 >= s.size() || s[at + 1] != '\n') return false;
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
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '\r') {
      if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
      out += "\r\n";
    } else if (c == '\n') {
      out += "\r\n";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace webhandler::utf
