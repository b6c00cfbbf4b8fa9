#include "comments/logic/reply_split.h"

#include <optional>
#include <utility>

namespace comments {
namespace {

// Where one value lies in the text.
struct Span {
  size_t begin = 0;
  size_t end = 0;
};

// A reader over text already known to be valid JSON: it only finds where values start and end.
class Skim {
 public:
  explicit Skim(std::string_view text) : s_(text) {}

  size_t space(size_t at) const {
    while (at < s_.size() && (s_[at] == ' ' || s_[at] == '\n' || s_[at] == '\r' || s_[at] == '\t'))
      ++at;
    return at;
  }

  // The value starting at or after `at`.
  Span value(size_t at) const {
    at = space(at);
    Span span{at, at};
    if (at >= s_.size()) return span;
    char c = s_[at];
    if (c == '"') {
      span.end = string_end(at);
    } else if (c == '{' || c == '[') {
      int depth = 0;
      size_t i = at;
      for (; i < s_.size(); ++i) {
        char d = s_[i];
        if (d == '"') {
          i = string_end(i) - 1;
        } else if (d == '{' || d == '[') {
          ++depth;
        } else if ((d == '}' || d == ']') && --depth == 0) {
          break;
        }
      }
      span.end = std::min(i + 1, s_.size());
    } else {
      size_t i = at;
      while (i < s_.size() && s_[i] != ',' && s_[i] != '}' && s_[i] != ']' && s_[i] != ' ' &&
             s_[i] != '\n' && s_[i] != '\r' && s_[i] != '\t')
        ++i;
      span.end = i;
    }
    return span;
  }

  bool is(const Span& span, char open) const { return span.end > span.begin && s_[span.begin] == open; }

  // The members of an object as (key as written, value).
  std::vector<std::pair<std::string_view, Span>> members(const Span& object) const {
    std::vector<std::pair<std::string_view, Span>> out;
    if (!is(object, '{')) return out;
    size_t at = space(object.begin + 1);
    while (at < object.end && s_[at] == '"') {
      size_t key_end = string_end(at);
      std::string_view key = s_.substr(at + 1, key_end - at - 2);
      at = space(key_end);  // at the colon
      Span v = value(at + 1);
      out.emplace_back(key, v);
      at = space(v.end);
      if (at < object.end && s_[at] == ',') at = space(at + 1);
    }
    return out;
  }

  std::vector<Span> elements(const Span& array) const {
    std::vector<Span> out;
    if (!is(array, '[')) return out;
    size_t at = space(array.begin + 1);
    while (at < array.end && s_[at] != ']') {
      Span v = value(at);
      out.push_back(v);
      at = space(v.end);
      if (at < array.end && s_[at] == ',') at = space(at + 1);
    }
    return out;
  }

  std::optional<Span> member(const Span& object, std::string_view key) const {
    std::optional<Span> found;
    for (const auto& [k, v] : members(object))
      if (k == key) found = v;  // the last one wins, as in the parsed tree
    return found;
  }

  // The items of a listing: {"kind": "Listing", "data": {"children": [...]}}.
  std::vector<Span> listing_items(const Span& listing) const {
    auto data = member(listing, "data");
    if (!data) return {};
    auto children = member(*data, "children");
    return children ? elements(*children) : std::vector<Span>{};
  }

  std::string_view text(const Span& span) const { return s_.substr(span.begin, span.end - span.begin); }

 private:
  // One past the closing quote of the string that opens at `at`.
  size_t string_end(size_t at) const {
    size_t i = at + 1;
    while (i < s_.size() && s_[i] != '"') i += s_[i] == '\\' ? 2 : 1;
    return std::min(i + 1, s_.size());
  }

  std::string_view s_;
};

}  // namespace

SplitListing split_replies(std::string_view text, int listing_index) {
  SplitListing out;
  Skim skim(text);
  Span listing = skim.value(0);
  if (listing_index >= 0) {
    auto parts = skim.elements(listing);
    if (static_cast<size_t>(listing_index) >= parts.size()) {
      out.stripped = text;
      return out;
    }
    listing = parts[listing_index];
  }

  std::vector<Span> cuts;
  for (const Span& item : skim.listing_items(listing)) {
    if (!skim.is(item, '{')) continue;
    PendingReplies pending;
    if (auto data = skim.member(item, "data")) {
      if (auto replies = skim.member(*data, "replies"); replies && skim.is(*replies, '{')) {
        for (const Span& reply : skim.listing_items(*replies))
          if (skim.is(reply, '{')) ++pending.count;
        pending.text = skim.text(*replies);
        cuts.push_back(*replies);
      }
    }
    out.replies.push_back(std::move(pending));
  }

  size_t kept = text.size();
  for (const Span& c : cuts) kept -= c.end - c.begin;
  out.stripped.reserve(kept + 2 * cuts.size());
  size_t at = 0;
  for (const Span& c : cuts) {
    out.stripped.append(text.substr(at, c.begin - at));
    out.stripped.append("\"\"");
    at = c.end;
  }
  out.stripped.append(text.substr(at));
  return out;
}

}  // namespace comments
