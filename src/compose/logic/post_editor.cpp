/*
 * Holds the post editor's rules as plain functions on text and JSON. One group reads a subreddit's
 * requirements, to describe them (requirement_text) or to test a post against them (check_post);
 * both use limit and strings, so a missing or mistyped entry counts as no requirement in either.
 * Another classifies attached files by extension. The last deals with anchors: a file's place in
 * the body is its name in braces, which media_markdown finally replaces with Reddit's markdown.
 * Nothing is kept between calls.
 */
#include "compose/logic/post_editor.h"

#include "compose/logic/spelling.h"
#include "text/strings.h"

namespace compose {
namespace {

using json = nlohmann::json;

// A limit of the requirements; none for null, absent or not a number.
std::optional<long long> limit(const json& r, const char* key) {
  if (!r.is_object()) return std::nullopt;
  auto it = r.find(key);
  if (it == r.end() || !it->is_number()) return std::nullopt;
  // A fractional number loses its fraction, and 0 is a limit like any other, distinct from none.
  return it->get<long long>();
}

// A string list of the requirements; null, absent or not a list read as empty.
std::vector<std::string> strings(const json& r, const char* key) {
  std::vector<std::string> out;
  if (!r.is_object()) return out;
  auto it = r.find(key);
  if (it == r.end() || !it->is_array()) return out;
  for (const auto& s : *it)
    if (s.is_string()) out.push_back(s.get<std::string>());
  return out;
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

bool is_white(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r'; }

}  // namespace

bool has_guidelines(const json& r) {
  if (!r.is_object()) return false;
  auto it = r.find("guidelines_text");
  return it != r.end() && !it->is_null();
}

std::string requirement_text(const json& r) {
  std::string out;
  if (has_guidelines(r)) {
    // Indexing a const object by a missing key is undefined in this JSON library, so
    // has_guidelines must come first. Guidelines that are not text are shown as raw JSON.
    const json& g = r["guidelines_text"];
    out += (g.is_string() ? g.get<std::string>() : g.dump()) + "\n";
  }
  static constexpr std::pair<const char*, const char*> kLimits[] = {
      {"title_text_min_length", "Title Min length: "},
      {"title_text_max_length", "Title Max length: "},
      {"body_text_min_length", "body Min length: "},
      {"body_text_max_length", "body Max length: "}};
  for (const auto& [key, label] : kLimits)
    if (auto n = limit(r, key)) out += label + std::to_string(*n) + ".\n";
  static constexpr std::pair<const char*, const char*> kLists[] = {
      {"body_blacklisted_strings", "Strings that have been blacklisted in the body: "},
      {"body_required_strings", "Strings that are required in the body: "},
      {"title_blacklisted_strings", "Strings that have been blacklisted in the title: "},
      {"title_required_strings", "Strings that are required in the title: "}};
  for (const auto& [key, heading] : kLists) {
    const std::vector<std::string> list = strings(r, key);
    if (list.empty()) continue;
    out += heading;
    // The separator follows the last entry too: "a" and "b" give "a, b, ".
    for (const auto& s : list) out += s + ", ";
    out += "\n";
  }
  return out;
}

// A word is a run of characters other than space, tab and line breaks, counted at its first
// character. Only U' ' is taken off the first character count, so line breaks and tabs stay in it:
// "a  b\n" gives 2 words, 3 characters and 5 including spaces.
std::string count(const std::u32string& text) {
  size_t words = 0;
  size_t spaces = 0;
  bool in_word = false;
  for (char32_t c : text) {
    if (c == U' ') ++spaces;
    if (is_white(c)) {
      in_word = false;
    } else if (!in_word) {
      in_word = true;
      ++words;
    }
  }
  return std::to_string(words) + " words, " + std::to_string(text.size() - spaces) +
         " characters, " + std::to_string(text.size()) + " characters including spaces";
}

std::string statistics(const std::u32string& subject, const std::u32string& body) {
  return "  Subject:\n" + count(subject) + ".\n  Body:\n" + count(body);
}

// Returns the first rule broken, testing lengths before strings, or nothing when the post passes.
// Limits are inclusive: with a maximum of 300, a subject of 300 passes and one of 301 is refused.
// Length refusals also name the field to focus; string refusals leave that at its default.
std::optional<Refusal> check_post(const json& r, const std::u32string& subject,
                                  const std::u32string& body) {
  using Focus = Refusal::Focus;
  // Lengths are in code points, taken before the conversion to UTF-8, where "é" would count as
  // two. The signed type matches the limits, so a negative limit is not turned into a huge one by
  // the comparison.
  const auto title_length = static_cast<long long>(subject.size());
  const auto body_length = static_cast<long long>(body.size());
  if (auto n = limit(r, "title_text_min_length"); n && *n > title_length)
    return Refusal{"Subject is required to be at least " + std::to_string(*n) + " characters.",
                   Focus::subject};
  if (auto n = limit(r, "title_text_max_length"); n && *n < title_length)
    return Refusal{"Subject is required to be no more than " + std::to_string(*n) + " characters.",
                   Focus::subject};
  if (auto n = limit(r, "body_text_min_length"); n && *n > body_length)
    return Refusal{"Body is required to be at least " + std::to_string(*n) + " characters long.",
                   Focus::body};
  if (auto n = limit(r, "body_text_max_length"); n && *n < body_length)
    return Refusal{
        "Body is required to be no more than " + std::to_string(*n) + " characters long.",
        Focus::body};
  const std::string title = to_utf8(subject);
  const std::string text = to_utf8(body);
  // Only a forbidden string after a space is found, as the subreddit's own check words it.
  for (const auto& x : strings(r, "body_blacklisted_strings"))
    if (contains(text, " " + x))
      return Refusal{x + " may be a blacklisted string in the body. You can't use it."};
  for (const auto& x : strings(r, "body_required_strings"))
    if (!contains(text, x))
      return Refusal{x + " is a required string in the body. You can't post without using it."};
  for (const auto& x : strings(r, "title_blacklisted_strings"))
    if (contains(title, x))
      return Refusal{x + " is a blacklisted string in the subject. You can't use it."};
  for (const auto& x : strings(r, "title_required_strings"))
    if (!contains(title, x))
      return Refusal{x + " is a required string in the title. You can't post without using it."};
  return std::nullopt;
}

// The last dot decides, in any letter case: "a.b.MP4" is a video. Unknown extensions count as
// images, and a path without a dot is itself compared as the extension.
MediaKind media_kind(const std::string& path) {
  const size_t dot = path.rfind('.');
  const std::string ext = text::lower(dot == std::string::npos ? path : path.substr(dot + 1));
  if (ext == "mp4") return MediaKind::video;
  if (ext == "mp3" || ext == "ogg" || ext == "wav") return MediaKind::generic;
  if (ext == "gif") return MediaKind::gif;
  return MediaKind::image;
}

std::string mime_type(const std::string& path) {
  const size_t dot = path.rfind('.');
  const std::string ext = dot == std::string::npos ? std::string() : text::lower(path.substr(dot + 1));
  static const std::map<std::string, std::string> kTypes = {
      {"mp4", "video/mp4"},  {"gif", "image/gif"},  {"bmp", "image/bmp"},   {"tif", "image/tiff"},
      {"tiff", "image/tiff"}, {"png", "image/png"},  {"mp3", "audio/mpeg"}, {"wav", "audio/wav"},
      {"ogg", "audio/ogg"},  {"jpeg", "image/jpeg"}, {"jpg", "image/jpeg"}};
  auto it = kTypes.find(ext);
  if (it != kTypes.end()) return it->second;
  // Reached when the extension is not in the table: "x.webp" counts as an image and gets
  // "image/jpeg". The other answer is for a bare name such as "mp4", which media_kind recognises
  // though there is no dot.
  return media_kind(path) == MediaKind::image ? "image/jpeg" : "application/octet-stream";
}

// Lets the user type an anchor with or without its braces. One pair is removed: "{a}" gives "a",
// "{{a}}" gives "{a}" and "{}" an empty anchor. The size test comes first because front and back
// need a character to read.
std::u32string anchor_of(const std::u32string& typed) {
  if (typed.size() >= 2 && typed.front() == U'{' && typed.back() == U'}')
    return typed.substr(1, typed.size() - 2);
  return typed;
}

// Expects the anchor without braces, as anchor_of returns it, and looks for the exact form that
// media_markdown replaces.
bool anchor_placed(const std::u32string& body, const std::u32string& anchor) {
  return body.find(U"{" + anchor + U"}") != std::u32string::npos;
}

// Works in one pass from left to right, so inserted markdown is never searched again. The keys of
// `assets` are anchors without braces, in UTF-8 like the body. With "x" an image of id "7", "a {x}
// b" becomes "a ", a blank line, ![img](7 ""), a blank line and " b".
std::string media_markdown(const std::string& body, const std::map<std::string, Asset>& assets) {
  // A generic file has no kind of its own in Reddit's markdown: it goes as an image.
  static const char* const kLabel[] = {"video", "gif", "img", "img"};
  std::string out;
  size_t at = 0;
  while (at < body.size()) {
    const size_t open = body.find('{', at);
    if (open == std::string::npos) break;
    const size_t close = body.find('}', open + 1);
    if (close == std::string::npos) break;
    auto asset = assets.find(body.substr(open + 1, close - open - 1));
    if (asset == assets.end()) {
      // Only the text up to and including this brace is copied, and the search goes on right after
      // it, so an anchor further in is still found: in "{ {x}" the first try looks up " {x", the
      // second "x".
      out += body.substr(at, open + 1 - at);
      at = open + 1;
      continue;
    }
    out += body.substr(at, open - at);
    // No caption: the editor attaches a file and nothing more.
    out += std::string("\n\n![") + kLabel[static_cast<int>(asset->second.kind)] + "](" +
           asset->second.id + " \"\")\n\n";
    at = close + 1;
  }
  // Copies what follows the last replacement, including an unclosed brace. When the body ends with
  // an anchor, `at` equals its size and nothing is added.
  out += body.substr(std::min(at, body.size()));
  return out;
}

}  // namespace compose
