/*
 * Turns raw text into the escaped pieces of a request address and back. Path joins segments that
 * each pass through encode_component, so a slash inside a segment cannot open another one; its
 * constructor and raw take text as it is and just trim the outer slashes. Query strings and form
 * bodies differ in how a space is written, and decode_query accepts both spellings. Malformed
 * input raises no error: a broken escape stays as literal text, and a URL without a usable path
 * gives an empty one.
 */
#include "reddit/url.h"

namespace reddit {
namespace {

bool unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == '~';
}

constexpr char kHex[] = "0123456789ABCDEF";

// '/' is 0x2F, so the high half picks '2' and the low half 'F', giving %2F. c must be unsigned: a
// negative char would shift to an index outside kHex.
void append_escaped(std::string& out, unsigned char c) {
  out += '%';
  out += kHex[c >> 4];
  out += kHex[c & 15];
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string trim_slashes(std::string_view s) {
  while (!s.empty() && s.front() == '/') s.remove_prefix(1);
  while (!s.empty() && s.back() == '/') s.remove_suffix(1);
  return std::string(s);
}

}  // namespace

std::string encode_component(std::string_view text) {
  bool only_dots = !text.empty() && text.find_first_not_of('.') == std::string_view::npos;
  std::string out;
  out.reserve(text.size() + 8);
  for (unsigned char c : text) {
    if (unreserved(c) && !(only_dots && c == '.'))
      out += static_cast<char>(c);
    else
      append_escaped(out, c);
  }
  return out;
}

std::string encode_form_value(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (unsigned char c : text) {
    if (unreserved(c))
      out += static_cast<char>(c);
    else if (c == ' ')
      out += '+';
    else
      append_escaped(out, c);
  }
  return out;
}

std::string decode_component(std::string_view text, bool plus_is_space) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // The bound asks for two characters after the '%', so "100%" or "%4" falls through and is kept
    // as it stands, as does "%zz".
    if (c == '%' && i + 2 < text.size()) {
      int hi = hex_value(text[i + 1]), lo = hex_value(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        // Skipping the plus rule below keeps an escaped %2B a '+' even when a bare '+' means a
        // space.
        continue;
      }
    }
    out += (plus_is_space && c == '+') ? ' ' : c;
  }
  return out;
}

std::string encode_query(const Params& params) {
  std::string out;
  for (const auto& [name, value] : params) {
    if (!out.empty()) out += '&';
    out += encode_component(name);
    out += '=';
    out += encode_component(value);
  }
  return out;
}

std::string encode_form(const Params& params) {
  std::string out;
  for (const auto& [name, value] : params) {
    if (!out.empty()) out += '&';
    out += encode_form_value(name);
    out += '=';
    out += encode_form_value(value);
  }
  return out;
}

Params decode_query(std::string_view query) {
  Params out;
  while (!query.empty()) {
    size_t amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
    if (pair.empty()) continue;
    size_t eq = pair.find('=');
    std::string_view name = pair.substr(0, eq);
    // Splits at the first '=', so "a=b=c" gives the value "b=c" and "a" alone an empty one.
    std::string_view value = eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1);
    out.emplace_back(decode_component(name, true), decode_component(value, true));
  }
  return out;
}

Path::Path(const char* fixed) : encoded_(trim_slashes(fixed ? fixed : "")) {}

Path Path::from_segments(const std::vector<std::string>& segments) {
  Path p;
  for (const auto& s : segments) p = p / s;
  return p;
}

Path Path::raw(std::string encoded) {
  Path p;
  // Not encoded, since a second pass would turn %2F into %252F.
  p.encoded_ = trim_slashes(encoded);
  return p;
}

Path Path::operator/(std::string_view segment) const {
  Path p = *this;
  if (!p.encoded_.empty()) p.encoded_ += '/';
  p.encoded_ += encode_component(segment);
  return p;
}

std::string path_of_url(std::string_view url) {
  std::string_view rest = url;
  if (rest.rfind("https://", 0) == 0 || rest.rfind("http://", 0) == 0) {
    rest.remove_prefix(rest.find("//") + 2);
    size_t slash = rest.find('/');
    // A host with no slash after it has no path to return.
    if (slash == std::string_view::npos) return {};
    rest.remove_prefix(slash);
  } else if (rest.empty() || rest.front() != '/') {
    return {};
  }
  size_t cut = rest.find_first_of("?#");
  if (cut != std::string_view::npos) rest = rest.substr(0, cut);
  return trim_slashes(rest);
}

}  // namespace reddit
