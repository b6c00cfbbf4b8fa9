/*
 * Collects a post's media by running a series of finders over its JSON and handing what they find
 * to one `Collector`. The small readers at the top turn missing or wrongly typed fields into null,
 * an empty text or zero, so the finders can chain lookups without checking types at each step. The
 * collector refuses empty addresses and repeats, so the first finder to name an address fixes its
 * kind, caption and detail. The order of the calls in `extract_post_media` therefore decides what
 * the entries say as well as where they stand.
 */
#include "post/logic/post_media.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <set>

#include "text/strings.h"

namespace post {
namespace {

using json = nlohmann::json;

// The result points into `object` and lives only as long as it does. A value that is not an object
// gives null, the same as a missing key.
const json* member(const json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

std::string text(const json* value) {
  return value && value->is_string() ? value->get<std::string>() : std::string();
}

std::string text_at(const json& object, std::string_view key) { return text(member(object, key)); }

// What counts as holding something: a non-empty text, object or list, a non-zero number, true.
bool filled(const json* value) {
  if (!value) return false;
  switch (value->type()) {
    case json::value_t::object:
    case json::value_t::array:
    case json::value_t::string:
      // The library's `empty()` is false for a JSON text even when it has no characters, so texts
      // need the second test.
      return !value->empty() &&
             !(value->is_string() && value->get_ref<const std::string&>().empty());
    case json::value_t::boolean:
      return value->get<bool>();
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
      return value->get<double>() != 0;
    default:
      return false;
  }
}

// A text counts only when all of it parses: "12.5" gives 12.5, while "12px" stops early and gives
// 0.
double number(const json* value) {
  if (!value) return 0;
  if (value->is_number()) return value->get<double>();
  if (value->is_string()) {
    const std::string& s = value->get_ref<const std::string&>();
    double out = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (ec == std::errc() && end == s.data() + s.size()) return out;
  }
  return 0;
}

int whole(const json* value) {
  double d = number(value);
  // The range is tested before the cast because converting a double that does not fit an int is
  // undefined. A value of 640.9 passes and is cut to 640.
  if (!(d > INT32_MIN && d < INT32_MAX)) return 0;  // also NaN
  return static_cast<int>(d);
}

template <size_t N>
bool ends_with_any(std::string_view s, const std::array<std::string_view, N>& endings) {
  return std::any_of(endings.begin(), endings.end(), [&](std::string_view e) {
    // The length test comes first: with a text shorter than the ending the subtraction would wrap
    // around and `substr` would throw.
    return s.size() >= e.size() && s.substr(s.size() - e.size()) == e;
  });
}

constexpr std::array<std::string_view, 8> kImageEndings = {".jpg",  ".jpeg", ".png", ".gif",
                                                           ".webp", ".bmp",  ".tif", ".tiff"};
constexpr std::array<std::string_view, 5> kAudioEndings = {".mp3", ".wav", ".ogg", ".m4a", ".flac"};
constexpr std::array<std::string_view, 4> kVideoEndings = {".mp4", ".webm", ".mov", ".m3u8"};

// The address in lower case without its query: what the endings are tested on.
std::string test_text(std::string_view url) {
  // Without a "?" `find` returns npos, which `min` brings down to the full length. "A.JPG?w=1"
  // becomes "a.jpg".
  return text::lower(url.substr(0, std::min(url.find('?'), url.size())));
}

// The network location: what lies between the scheme's "//" and the path.
std::string host_of(std::string_view url) {
  size_t colon = url.find(':');
  if (colon == std::string_view::npos || url.substr(colon + 1, 2) != "//") return {};
  // The part before the colon must look like a scheme: a letter first, then letters, digits, "+",
  // "-" or ".". Anything else gives an empty host.
  for (size_t i = 0; i < colon; ++i) {
    char c = url[i];
    bool ok = std::isalpha(static_cast<unsigned char>(c)) ||
              (i > 0 &&
               (std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'));
    if (!ok) return {};
  }
  std::string_view rest = url.substr(colon + 3);
  // A port or user name stays in the result, since only "/", "?" or "#" ends it.
  return std::string(rest.substr(0, std::min(rest.find_first_of("/?#"), rest.size())));
}

// The first `src=` followed by a quote and at least one character up to the next quote.
std::string first_src(std::string_view html) {
  for (size_t at = html.find("src="); at != std::string_view::npos;
       at = html.find("src=", at + 1)) {
    size_t q = at + 4;
    // An unquoted value is passed over and the search goes on with the next `src=`; an empty
    // quoted one falls through to the same step.
    if (q >= html.size() || (html[q] != '"' && html[q] != '\'')) continue;
    size_t end = html.find_first_of("\"'", q + 1);
    // A value whose quote is never closed runs to the end of the text.
    if (end == std::string_view::npos) end = html.size();
    if (end > q + 1) return std::string(html.substr(q + 1, end - q - 1));
  }
  return {};
}

// Length of the UTF-8 white space at `at` (Unicode's white space, as a text pattern's \s
// matches it), 0 when there is none.
size_t space_at(std::string_view s, size_t at) {
  auto c = static_cast<unsigned char>(s[at]);
  if (c < 0x80) return (c == ' ' || (c >= 0x09 && c <= 0x0d) || (c >= 0x1c && c <= 0x1f)) ? 1 : 0;
  // Reading past the end yields 0, which matches none of the sequences below, so a character cut
  // off at the end is not taken for white space.
  auto byte = [&](size_t i) {
    return at + i < s.size() ? static_cast<unsigned char>(s[at + i]) : 0;
  };
  if (c == 0xc2 && (byte(1) == 0x85 || byte(1) == 0xa0)) return 2;
  if (c == 0xe1 && byte(1) == 0x9a && byte(2) == 0x80) return 3;  // U+1680
  if (c == 0xe2 && byte(1) == 0x80) {
    unsigned char b = byte(2);
    if ((b >= 0x80 && b <= 0x8a) || b == 0xa8 || b == 0xa9 || b == 0xaf) return 3;
  }
  if (c == 0xe2 && byte(1) == 0x81 && byte(2) == 0x9f) return 3;  // U+205F
  if (c == 0xe3 && byte(1) == 0x80 && byte(2) == 0x80) return 3;  // U+3000
  return 0;
}

// Every non-overlapping http:// or https:// link, taken as far as white space or one of <>().
std::vector<std::string> links_in(std::string_view s) {
  std::vector<std::string> out;
  size_t at = 0;
  while ((at = s.find("http", at)) != std::string_view::npos) {
    size_t p = at + 4;
    if (p < s.size() && s[p] == 's') ++p;
    if (s.substr(p, 3) != "://") {
      // Moving on by one character is enough after a false start such as "http" in plain prose;
      // the next search finds the following candidate.
      ++at;
      continue;
    }
    size_t start = p + 3, end = start;
    // Stepping by single bytes is sound in UTF-8: `space_at` matches only on a lead byte, so the
    // middle of a longer character never ends a link.
    while (end < s.size() && !space_at(s, end) && s[end] != '<' && s[end] != '>' && s[end] != '(' &&
           s[end] != ')')
      ++end;
    if (end == start) {
      ++at;
      continue;
    }
    out.emplace_back(s.substr(at, end - at));
    // The search resumes after the link, so a second "http" inside its query is not reported as a
    // link of its own.
    at = end;
  }
  return out;
}

// Keeps entries in the order they arrive and remembers each address taken. Addresses are compared
// exactly, so two that differ only in case or query are both kept.
class Collector {
 public:
  void add(std::string kind, const std::string& url, std::string caption = {},
           std::string detail = {}, int width = 0, int height = 0, double duration = 0) {
    // The empty test runs first, so an empty address is never recorded. `insert` reports whether
    // the address was new, which makes one call both test and claim.
    if (url.empty() || !taken_.insert(url).second) return;
    // The values follow the field order of `MediaItem`; the two empty ones are `preview_url` and
    // `mime_type`, which no finder fills.
    items_.push_back({std::move(kind),
                      url,
                      std::move(caption),
                      std::move(detail),
                      {},
                      {},
                      width,
                      height,
                      duration});
  }
  std::vector<MediaItem> take() { return std::move(items_); }

 private:
  std::vector<MediaItem> items_;
  std::set<std::string> taken_;
};

// Walks the gallery's item list, which sets the order, and looks up each item's details in
// `media_metadata` by its `media_id`. An item without usable metadata ends up with an empty
// address and is dropped by the collector.
void add_gallery(const json& d, Collector& out) {
  if (!filled(member(d, "is_gallery"))) return;
  const json* gallery = member(d, "gallery_data");
  const json* items = gallery ? member(*gallery, "items") : nullptr;
  if (!items || !items->is_array()) return;
  const json* metadata = member(d, "media_metadata");
  const size_t n = items->size();
  for (size_t i = 0; i < n; ++i) {
    const json& element = (*items)[i];
    const json* meta = metadata ? member(*metadata, text_at(element, "media_id")) : nullptr;
    const json* source = meta ? member(*meta, "s") : nullptr;
    std::string url;
    // The first key holding a non-empty text wins; if none does, `url` is left empty by the last
    // try.
    for (const char* key : {"u", "gif", "mp4"}) {
      if (source && (url = text_at(*source, key)).size()) break;
    }
    // Done before `add`, so that the plain form of the address is the one compared with later
    // finds.
    url = text::replace_all(url, "&amp;", "&");
    std::string e = meta ? text_at(*meta, "e") : std::string();
    std::string kind = (e == "Image" || e == "AnimatedImage") ? "image"
                       : e == "RedditVideo"                   ? "video"
                                                              : "media";
    std::string caption = text_at(element, "caption");
    if (caption.empty()) caption = text_at(element, "outbound_url");
    int x = source ? whole(member(*source, "x")) : 0;
    int y = source ? whole(member(*source, "y")) : 0;
    // Numbers come from the place in the gallery, not from the entries kept: if the second of
    // three items has no address, the list shows "Item 1 of 3" and "Item 3 of 3".
    std::string detail = "Item " + std::to_string(i + 1) + " of " + std::to_string(n);
    if (x != 0 && y != 0) detail += ", " + std::to_string(x) + " by " + std::to_string(y);
    out.add(kind, url, caption, detail, x, y);
  }
}

void add_hosted_video(const json& media, Collector& out) {
  const json* video = member(media, "reddit_video");
  if (!filled(video)) return;
  std::string url;
  // Tried in order of preference; the later addresses serve only when the earlier ones are missing
  // or empty.
  for (const char* key : {"fallback_url", "hls_url", "dash_url"}) {
    if ((url = text_at(*video, key)).size()) break;
  }
  out.add("video", url, "Reddit video", "Video attachment", whole(member(*video, "width")),
          whole(member(*video, "height")), number(member(*video, "duration")));
}

void add_embedded(const json& media, const std::string& post_url, Collector& out) {
  const json* oembed = member(media, "oembed");
  if (!filled(oembed)) return;
  std::string url = first_src(text_at(*oembed, "html"));
  // Falling back to the post's own address claims it here, so `add_own_link` then adds nothing for
  // it.
  if (url.empty()) url = post_url;
  std::string caption = text_at(*oembed, "title");
  if (caption.empty()) caption = text_at(*oembed, "author_name");
  if (caption.empty()) caption = "Embedded media";
  out.add("video", url, caption, text_at(*oembed, "provider_name"));
}

// The endings are tested on the lowered address without its query, but the entry keeps `url` as
// given. A file ending counts even on a text post, whereas the plain "link" entry is held back for
// text posts and galleries.
void add_own_link(const json& d, const std::string& url, Collector& out) {
  std::string test = test_text(url);
  std::string title = text_at(d, "title");
  if (ends_with_any(test, kImageEndings)) {
    out.add("image", url, title, "Direct image");
  } else if (ends_with_any(test, kAudioEndings)) {
    out.add("audio", url, title, "Audio attachment");
  } else if (ends_with_any(test, kVideoEndings)) {
    out.add("video", url, title, "Video attachment");
  } else if (!filled(member(d, "is_self")) && !filled(member(d, "is_gallery"))) {
    std::string host = host_of(url);
    out.add("link", url, title, host.empty() ? "External link" : host);
  }
}

void add_text_links(const json& d, Collector& out) {
  // Each link is taken by value because the loop below shortens it.
  for (std::string link : links_in(text_at(d, "selftext"))) {
    // Sentence punctuation clings to a link in running text and would hide its ending:
    // "song.mp3)." is cut back to "song.mp3" before the test.
    while (!link.empty() && std::string_view(".,;!?)\"").find(link.back()) != std::string::npos)
      link.pop_back();
    std::string test = test_text(link);
    if (ends_with_any(test, kAudioEndings)) {
      out.add("audio", link, "Audio link", "Found in post text");
    } else if (ends_with_any(test, kVideoEndings)) {
      out.add("video", link, "Video link", "Found in post text");
    }
  }
}

}  // namespace

std::vector<MediaItem> extract_post_media(const reddit::Thing& post) {
  const json& d = post.data();
  Collector out;
  add_gallery(d, out);
  const std::string url = text_at(d, "url");
  // `media` may be present but null, so its type is checked as well as its presence.
  if (const json* media = member(d, "media"); media && media->is_object()) {
    add_hosted_video(*media, out);
    add_embedded(*media, url, out);
  }
  add_own_link(d, url, out);
  add_text_links(d, out);
  return out.take();
}

std::string media_type_label(std::string_view kind) {
  std::string out(kind);
  bool start = true;
  for (char& c : out) {
    bool letter = std::isalpha(static_cast<unsigned char>(c));
    if (letter) c = static_cast<char>(start ? std::toupper(c) : std::tolower(c));
    // Whatever is not a letter starts a new word, so "rich-video" becomes "Rich-Video".
    start = !letter;
  }
  return out;
}

std::string media_caption_label(const MediaItem& item) {
  return item.caption.empty() ? "No caption supplied" : item.caption;
}

}  // namespace post
