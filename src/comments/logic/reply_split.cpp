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
  Walker(std::string_view text, bool take_items) : s_(text), take_items_(take_items) {}

  // A piece of the text replaced by `with`.
  struct Cut {
    size_t begin, end;
    std::string_view with;
  };
  std::vector<Cut> cuts;
  std::vector<PendingReplies> replies;
  std::vector<std::string> items;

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

  // One item of the listing: its replies are cut out and kept; a comment taken whole leaves {}.
  size_t item(size_t at) {
    PendingReplies pending;
    bool more = false;
    std::vector<Cut> inner_cuts;
    size_t end = object(at, [&](std::string_view key, size_t value) {
      if (key == "kind") {
        size_t kind_end = skip(value);
        more = s_.substr(value, kind_end - value) == "\"more\"";
        return kind_end;
      }
      if (key != "data") return skip(value);
      return object(value, [&](std::string_view inner, size_t v) {
        if (inner != "replies" || !at_char(v, '{')) return skip(v);
        pending = {};
        size_t replies_end = listing(v, false, &pending.count);
        pending.text = s_.substr(v, replies_end - v);
        inner_cuts.push_back({v, replies_end, "\"\""});
        return replies_end;
      });
    });
    replies.push_back(std::move(pending));
    if (!take_items_ || more) {
      cuts.insert(cuts.end(), inner_cuts.begin(), inner_cuts.end());
      if (take_items_) items.emplace_back();
      return end;
    }
    items.push_back(apply(s_.substr(0, end), at, inner_cuts));
    cuts.push_back({at, end, "{}"});
    return end;
  }

 public:
  // The text from `from` on with `cuts` made in it.
  static std::string apply(std::string_view text, size_t from, const std::vector<Cut>& cuts) {
    size_t kept = text.size() - from;
    for (const auto& c : cuts) kept -= c.end - c.begin;
    std::string out;
    out.reserve(kept + 2 * cuts.size());
    size_t at = from;
    for (const auto& c : cuts) {
      out.append(text.substr(at, c.begin - at));
      out.append(c.with);
      at = c.end;
    }
    out.append(text.substr(at));
    return out;
  }

 private:
  std::string_view s_;
  bool take_items_;
};

}  // namespace

SplitListing split_replies(std::string_view text, int listing_index, bool take_items) {
  Walker walker(text, take_items);
  walker.run(listing_index);
  SplitListing out;
  out.replies = std::move(walker.replies);
  out.items = std::move(walker.items);
  out.stripped = Walker::apply(text, 0, walker.cuts);
  return out;
}

}  // namespace comments
