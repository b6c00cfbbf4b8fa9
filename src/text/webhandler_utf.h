// Small UTF-8 helpers of the document renderer: code point counting, UTF-16 measuring,
// white space as the renderings trim it, and line-break normalisation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace webhandler::utf {

// Decodes the code point at s[i] and advances i. A byte that does not start a well-formed
// sequence counts as one code point of its own (U+FFFD), so measuring never fails.
char32_t next(std::string_view s, std::size_t& i);

// Number of code points; a stray byte counts one.
long count_code_points(std::string_view s);

// Number of UTF-16 code units: two for a code point above U+FFFF, one otherwise.
long utf16_length(std::string_view s);

// The white space that trimming removes: every code point that counts as white space in
// Unicode, the no-break space included (but not the zero-width space).
inline bool is_space(char32_t c) {
  if (c <= 0x20) return c == 0x20 || (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x1F);
  if (c < 0x85) return false;
  return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
         c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Every line break as CR LF: CR LF and lone CR first become LF, then every LF becomes CR LF.
std::string normalise_breaks(std::string_view s);
std::string normalise_breaks(std::string&& s);  // the text itself when it already is

}  // namespace webhandler::utf
