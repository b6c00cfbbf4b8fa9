/*
 * Answers caret and navigation queries on a parsed document by scanning its elements in document
 * order. Each element in objects_ has, under the same index in places_, a markdown and a spoken
 * span, each with a flag telling whether that rendering shows it. The mode string is first turned
 * into a choice of rendering, which then selects spans and flags. Positions count code points from
 * the start of the chosen rendering, so a caret from one is meaningless in the other.
 */
#include "text/webhandler.h"

namespace webhandler {

// An empty mode falls back to navigation_mode; whatever string results, anything but "modified"
// selects markdown.
bool parser::spoken(std::string_view mode) const {
  return (mode.empty() ? std::string_view(navigation_mode) : mode) == "modified";
}

const std::string& parser::text(std::string_view mode) const {
  return spoken(mode) ? modified_ : markdown_;
}

// The index is not checked: callers must pass one below objects_.size().
const Span& parser::span_at(std::size_t index, bool spoken_style) const {
  return spoken_style ? places_[index].spoken : places_[index].markdown;
}

bool parser::shown_at(std::size_t index, bool spoken_style) const {
  return spoken_style ? places_[index].in_spoken : places_[index].in_markdown;
}

bool parser::is_shown(const hobject& obj, std::string_view mode) const {
  const std::size_t i = index_of(obj);
  return i < objects_.size() && shown_at(i, spoken(mode));
}

// Returns objects_.size() for an element that is not this document's. The pointer comparison is
// needed because an element of another document may carry an index that is valid here too.
std::size_t parser::index_of(const hobject& obj) const {
  const std::size_t i = obj.index_in_document_;
  return i < objects_.size() && objects_[i].get() == &obj ? i : objects_.size();
}

bool parser::_matches_navigation_type(const hobject& obj, std::string_view kind) {
  if (kind == "heading") return in_set(HEADING_TAGS, obj.type);
  if (kind == "list") return obj.type == "ol" || obj.type == "ul";
  return obj.type == kind;
}

Span parser::rendered_span(const hobject& obj, std::string_view mode) const {
  const bool sp = spoken(mode);
  const std::size_t i = index_of(obj);
  if (i < objects_.size()) return span_at(i, sp);
  // An element of another document has no place here but its stored start.
  const long hint = sp ? obj.mostart : obj.mstart;
  return Span{hint, hint};
}

// The pieces' text views point into markdown_ or modified_, so they must not outlive the parser or
// a change to those strings.
std::vector<parser::Piece> parser::_rendered_pieces(std::string_view mode) const {
  const bool sp = spoken(mode);
  const std::string& joined = sp ? modified_ : markdown_;
  std::vector<Piece> pieces;
  std::size_t byte = 0;
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    // A nested element's text already lies within its container's piece; counting it would push
    // the byte offset of every later piece too far.
    if (!objects_[i]->emit) continue;
    const std::size_t size =
        sp ? objects_[i]->markdownform().size() : objects_[i]->markdown().size();
    const Span& s = span_at(i, sp);
    pieces.push_back(
        Piece{objects_[i].get(), std::string_view(joined).substr(byte, size), s.start, s.end});
    byte += size;
  }
  return pieces;
}

const hobject* parser::find(std::string_view kind, long caret, bool forward,
                            std::string_view mode) const {
  const bool sp = spoken(mode);
  std::size_t best = objects_.size();
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    if (!_matches_navigation_type(*objects_[i], kind) || !shown_at(i, sp)) continue;
    const Span& s = span_at(i, sp);
    // The comparison is strict, so repeated moves advance: with starts 5, 9 and 12 and the caret
    // at 5, forward gives 9.
    if (forward ? s.start <= caret : s.start >= caret) continue;
    // The nearest start wins; on equal starts the shorter span does, so 10-18 beats 10-30, and a
    // full tie keeps the earlier element.
    if (best < objects_.size()) {
      const Span& b = span_at(best, sp);
      if (s.start != b.start) {
        if (forward ? s.start > b.start : s.start < b.start) continue;
      } else if (s.end - s.start >= b.end - b.start) {
        continue;
      }
    }
    best = i;
  }
  return best < objects_.size() ? objects_[best].get() : nullptr;
}

const hobject* parser::find_next(std::string_view kind, long caret,
                                 std::string_view mode) const {
  return find(kind, caret, true, mode);
}

const hobject* parser::find_prev(std::string_view kind, long caret,
                                 std::string_view mode) const {
  return find(kind, caret, false, mode);
}

// Uses the spoken rendering whatever navigation_mode says. The innermost element, judged by source
// length, comes first, followed by the link at pos if that is a different element.
std::vector<const hobject*> parser::get_position(long pos) const {
  std::size_t best = objects_.size();
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    const Span& s = places_[i].spoken;
    if (s.start > pos || pos > s.end || !places_[i].in_spoken) continue;
    const hobject& o = *objects_[i];
    if (best == objects_.size() || o.end - o.start < objects_[best]->end - objects_[best]->start) {
      best = i;
    }
  }
  if (best == objects_.size()) return {};
  std::vector<const hobject*> result{objects_[best].get()};
  const hlink* link = link_at(pos, "modified");
  if (link != nullptr && link != result.front()) result.push_back(link);
  return result;
}

// Both span ends count, so at 5 the neighbours 0-5 and 5-9 are both returned.
std::vector<const hobject*> parser::get_current(long pos) const {
  std::vector<const hobject*> result;
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    const Span& s = places_[i].markdown;
    if (s.start <= pos && pos <= s.end && places_[i].in_markdown) {
      result.push_back(objects_[i].get());
    }
    // Shown elements come in order of their start, so none after this one can hold pos.
    if (s.start > pos && s.end > pos) break;
  }
  return result;
}

const hlink* parser::link_at(long pos, std::string_view mode) const {
  const bool sp = spoken(mode);
  const hlink* best = nullptr;
  bool best_inside = false;
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    if (objects_[i]->type != "a" || !shown_at(i, sp)) continue;
    const Span& s = span_at(i, sp);
    if (s.start > pos || pos > s.end) continue;
    const hlink* link = as_link(objects_[i].get());
    if (link == nullptr) continue;
    // The caret stands before the character that a screen reader reads: a link whose text
    // begins there is the one under it, not the one that ends there.
    const bool inside = pos < s.end;
    // Being inside outranks size; among equals the shorter source wins, and the first one on a
    // tie.
    if (best != nullptr) {
      if (best_inside && !inside) continue;
      if (best_inside == inside && link->end - link->start >= best->end - best->start) continue;
    }
    best = link;
    best_inside = inside;
  }
  return best;
}

}  // namespace webhandler
