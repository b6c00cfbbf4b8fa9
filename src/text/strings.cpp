/*
 * Byte-level text helpers that build a new string in one pass over the input. Case and escaping
 * touch ASCII bytes alone, so multi-byte UTF-8 sequences pass through them whole; the repair
 * function checks those sequences one at a time.
 */
#include "text/strings.h"

#include "reddit/utf8.h"

namespace text {

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string replace_all(std::string_view s, std::string_view from, std::string_view to) {
  // An empty pattern matches everywhere without moving `last` on, so the loop below would never
  // end.
  if (from.empty()) return std::string(s);
  std::string out;
  out.reserve(s.size());
  std::size_t last = 0;
  // Searching resumes after the match in `s`, not in `out`: "aaa" with "aa" to "b" gives "ba".
  for (std::size_t at = s.find(from); at != std::string_view::npos; at = s.find(from, last)) {
    out.append(s, last, at - last);
    out.append(to);
    last = at + from.size();
  }
  out.append(s, last);
  return out;
}

std::string escape_html(std::string_view s, Quotes quotes) {
  std::string out;
  out.reserve(s.size());
  // One pass, so the & of a reference just written is not escaped again.
  for (const char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += quotes == Quotes::kAsIs ? "\"" : "&quot;";
        break;
      case '\'':
        out += quotes == Quotes::kBoth ? "&#39;" : "'";
        break;
      default:
        out += c;
    }
  }
  return out;
}

void append_utf8(std::string& out, char32_t c) { reddit::append_utf8(out, c); }

namespace {

// The length of the well-formed sequence at the start of `s`, or 0.
size_t sequence_length(std::string_view s) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  // Reads the first byte unchecked, so `s` must not be empty.
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the second byte's range
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    return 0;
  }
  // The length test comes first to keep byte(1) within `s`.
  if (s.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < length; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  return length;
}

}  // namespace

std::string well_formed_utf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  while (!s.empty()) {
    const size_t length = sequence_length(s);
    if (length == 0) {
      // Skips one byte only, so a valid sequence right after a bad byte survives. A three-byte
      // character cut to E2 82 gives two U+FFFD: E2 is too short, then 82 is a stray continuation.
      append_utf8(out, 0xFFFD);
      s.remove_prefix(1);
    } else {
      out.append(s.substr(0, length));
      s.remove_prefix(length);
    }
  }
  return out;
}

}  // namespace text
