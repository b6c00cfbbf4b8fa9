#include "comments/logic/reply_split.h"

#include <utility>

namespace comments {
namespace {

// One pass over the text, descending only where the replies are: every other value is
// skipped once. It never reads outside the text and always ends, whatever the text holds; on
// text that is not JSON it may find nothing or cut at a wrong place, which the parsing of the
// pieces then reports.
class Walker {
 public:
  explicit Walker(std::string_view text) : s_(text) {}

  struct Cut {
    size_t begin, end;
  };
  std::vector<Cut> cuts;
  std::vector<PendingReplies> replies;

  // The comment listing: the root itself, or element `index` of the root array.
  void run(int index) {
    size_t at = space(0);
    if (index < 0) {
      listing(at, true);
      return;
    }
    array(at, [&](size_t element, size_t i) {
      return static_cast<int>(i) == index ? listing(element, true) : skip(element);
    });
  }

 private:
  size_t space(size_t at) const {
    while (at < s_.size() && (s_[at] == ' ' || s_[at] == '\n' || s_[at] == '\r' || s_[at] == '\t'))
      ++at;
    return at;
  }
  bool at_char(size_t at, char c) const { return at < s_.size() && s_[at] == c; }

  // One past the string opening at `at`.
  size_t string_end(size_t at) const {
    size_t i = at + 1;
    while (i < s_.size() && s_[i] != '"') i += s_[i] == '\\' ? 2 : 1;
    return std::min(i + 1, s_.size());
  }

  // One past the value starting at `at`.
  size_t skip(size_t at) const {
    at = space(at);
    if (at >= s_.size()) return at;
    char c = s_[at];
    if (c == '"') return string_end(at);
    if (c == '{' || c == '[') {
      int depth = 0;
      for (size_t i = at; i < s_.size(); ++i) {
        char d = s_[i];
        if (d == '"') {
          i = string_end(i) - 1;
        } else if (d == '{' || d == '[') {
          ++depth;
        } else if ((d == '}' || d == ']') && --depth == 0) {
          return i + 1;
        }
      }
      return s_.size();
    }
    size_t i = at;
    while (i < s_.size() && s_[i] != ',' && s_[i] != '}' && s_[i] != ']' && s_[i] != ' ' &&
           s_[i] != '\n' && s_[i] != '\r' && s_[i] != '\t')
      ++i;
    return std::max(i, at + 1);
  }

  // Calls member(key, value start) for each member of the object at `at`; member returns the
  // end of the value. Returns one past the object.
  template <class F>
  size_t object(size_t at, F&& member) {
    at = space(at);
    if (!at_char(at, '{')) return skip(at);
    at = space(at + 1);
    while (at_char(at, '"')) {
      size_t key_end = string_end(at);
      std::string_view key = s_.substr(at + 1, key_end - at - 2);
      at = space(key_end);
      if (!at_char(at, ':')) return s_.size();
      size_t value = space(at + 1);
      at = space(std::max(member(key, value), value + 1));
      if (at_char(at, ',')) at = space(at + 1);
    }
    return at_char(at, '}') ? at + 1 : std::min(at + 1, s_.size());
  }

  // Calls element(value start, index) for each element of the array at `at`.
  template <class F>
  size_t array(size_t at, F&& element) {
    at = space(at);
    if (!at_char(at, '[')) return skip(at);
    at = space(at + 1);
    size_t i = 0;
    while (at < s_.size() && s_[at] != ']') {
      at = space(std::max(element(at, i++), at + 1));
      if (at_char(at, ',')) at = space(at + 1);
    }
    return std::min(at + 1, s_.size());
  }

  // {"kind": "Listing", "data": {"children": [...]}}: each object of the children goes to
  // `item` (with `keep` the items of the listing being split, else the replies being counted).
  size_t listing(size_t at, bool keep, size_t* count = nullptr) {
    return object(at, [&](std::string_view key, size_t value) {
      if (key != "data") return skip(value);
      return object(value, [&](std::string_view inner, size_t v) {
        if (inner != "children") return skip(v);
        return array(v, [&](size_t element, size_t) {
          if (!at_char(element, '{')) return skip(element);
          if (count) ++*count;
          return keep ? item(element) : skip(element);
        });
      });
    });
  }

  // One item of the listing: its replies are cut out and kept.
  size_t item(size_t at) {
    PendingReplies pending;
    size_t end = object(at, [&](std::string_view key, size_t value) {
      if (key != "data") return skip(value);
      return object(value, [&](std::string_view inner, size_t v) {
        if (inner != "replies" || !at_char(v, '{')) return skip(v);
        pending = {};
        size_t replies_end = listing(v, false, &pending.count);
        pending.text = s_.substr(v, replies_end - v);
        cuts.push_back({v, replies_end});
        return replies_end;
      });
    });
    replies.push_back(std::move(pending));
    return end;
  }

  std::string_view s_;
};

}  // namespace

SplitListing split_replies(std::string_view text, int listing_index) {
  Walker walker(text);
  walker.run(listing_index);
  SplitListing out;
  out.replies = std::move(walker.replies);
  size_t kept = text.size();
  for (const auto& c : walker.cuts) kept -= c.end - c.begin;
  out.stripped.reserve(kept + 2 * walker.cuts.size());
  size_t at = 0;
  for (const auto& c : walker.cuts) {
    out.stripped.append(text.substr(at, c.begin - at));
    out.stripped.append("\"\"");
    at = c.end;
  }
  out.stripped.append(text.substr(at));
  return out;
}

}  // namespace comments
