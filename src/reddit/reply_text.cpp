#include "reddit/reply_text.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "reddit/utf8.h"

namespace reddit {
namespace {

char lower_char(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Whether `text` at `at` starts with `word`, regardless of case.
bool starts_with_at(std::string_view text, size_t at, std::string_view word) {
  if (at + word.size() > text.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (lower_char(text[at + i]) != word[i]) return false;
  return true;
}

// The position after the closing tag of element `name`, or the end of the text.
size_t after_element(std::string_view html, size_t from, std::string_view name) {
  const std::string closing = "</" + std::string(name);
  for (size_t at = html.find('<', from); at != std::string_view::npos;
       at = html.find('<', at + 1)) {
    if (!starts_with_at(html, at, closing)) continue;
    size_t end = html.find('>', at);
    return end == std::string_view::npos ? html.size() : end + 1;
  }
  return html.size();
}

// The element name of the tag that starts at `at` ('<'), lower case, without its '/'.
std::string tag_name(std::string_view html, size_t at) {
  size_t i = at + 1;
  if (i < html.size() && html[i] == '/') ++i;
  std::string name;
  while (i < html.size() && std::isalnum(static_cast<unsigned char>(html[i])))
    name += lower_char(html[i++]);
  return name;
}

bool is_tag_start(std::string_view text, size_t at) {
  if (at + 1 >= text.size()) return false;
  const char next = text[at + 1];
  return std::isalpha(static_cast<unsigned char>(next)) || next == '/' || next == '!' ||
         next == '?';
}

// Elements whose words run on with those around them; every other tag parts words.
bool is_inline(const std::string& name) {
  static constexpr std::array<std::string_view, 12> kInline = {
      "a", "abbr", "b", "code", "em", "font", "i", "small", "span", "strong", "sub", "u"};
  for (auto n : kInline)
    if (n == name) return true;
  return false;
}

// Decodes the entity at `at` ('&') into `out`; answers the length it took, 0 when it is none.
size_t decode_entity(std::string_view text, size_t at, std::string& out) {
  size_t semi = text.find(';', at);
  if (semi == std::string_view::npos || semi - at > 10) return 0;
  std::string_view name = text.substr(at + 1, semi - at - 1);
  if (name.size() > 1 && name[0] == '#') {
    const bool hex = name[1] == 'x' || name[1] == 'X';
    std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty()) return 0;
    std::uint32_t cp = 0;
    for (char c : digits) {
      if (!(hex ? std::isxdigit(static_cast<unsigned char>(c))
                : std::isdigit(static_cast<unsigned char>(c))))
        return 0;
      const std::uint32_t d = std::isdigit(static_cast<unsigned char>(c))
                                  ? static_cast<std::uint32_t>(c - '0')
                                  : static_cast<std::uint32_t>(lower_char(c) - 'a' + 10);
      cp = cp * (hex ? 16 : 10) + d;
      if (cp > 0x10FFFF) cp = 0x110000;
    }
    // Nothing and the surrogates are no characters of their own.
    if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    append_utf8(out, cp);
    return semi - at + 1;
  }
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kNamed = {
      {{"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}}};
  for (const auto& [n, text_of] : kNamed)
    if (n == name) {
      out += text_of;
      return semi - at + 1;
    }
  return 0;
}

// The text of an HTML page: what its body would show, tags parting words where they part lines.
std::string html_text(std::string_view html) {
  std::string out;
  for (size_t i = 0; i < html.size();) {
    if (html[i] == '&') {
      if (size_t taken = decode_entity(html, i, out)) {
        i += taken;
        continue;
      }
    }
    if (html[i] != '<' || !is_tag_start(html, i)) {
      out += html[i++];
      continue;
    }
    if (html.compare(i, 4, "<!--") == 0) {
      size_t end = html.find("-->", i + 4);
      i = end == std::string_view::npos ? html.size() : end + 3;
      continue;
    }
    const std::string name = tag_name(html, i);
    size_t end = html.find('>', i);
    if (end == std::string_view::npos) break;  // a cut tag: nothing readable follows
    const bool closing = html[i + 1] == '/';
    i = end + 1;
    // A page's head (its title and style sheet), its scripts and styles are not its words.
    if (!closing && (name == "head" || name == "style" || name == "script" || name == "title"))
      i = after_element(html, i, name);
    if (!is_inline(name)) out += ' ';
  }
  return out;
}

bool looks_like_html(std::string_view text) {
  for (size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1))
    if (is_tag_start(text, at) && text.find('>', at) != std::string_view::npos) return true;
  return false;
}

std::string collapse_spaces(std::string_view text) {
  std::string out;
  bool blank = false;
  for (char c : text) {
    if (is_space(c)) {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

}  // namespace

std::optional<double> retry_after(const ApiError& error) {
  const std::string value = error.header("retry-after");
  // Delay seconds, as Reddit sends them; a date is not a wait the program can use.
  char* end = nullptr;
  const double seconds = std::strtod(value.c_str(), &end);
  while (end && is_space(*end)) ++end;
  if (value.empty() || end == value.c_str() || *end || !(seconds >= 0)) return std::nullopt;
  return seconds;
}

std::string readable_words(std::string_view body) {
  const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
  if (!j.is_discarded()) {
    if (j.is_string()) return collapse_spaces(j.get<std::string>());
    if (j.is_object())
      if (auto m = j.find("message"); m != j.end() && m->is_string())
        return collapse_spaces(m->get<std::string>());
    return {};
  }
  return collapse_spaces(looks_like_html(body) ? html_text(body) : std::string(body));
}

}  // namespace reddit
