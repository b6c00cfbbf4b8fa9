// Rendered documents: the HTML of a Reddit text turned into markdown-style and spoken-style
// text, with the exact place of every link, heading, list and quote in both renderings, for
// the quick navigation and link activation of the text views.
//
// Positions: the spans stored in elements (mstart, mend, mostart, moend) count UTF-16 code
// units; source spans (start, end) count code points of parser::original(); everything the
// document's navigation takes and returns (carets, rendered_span, link_at) counts code points
// of markdown() or modified() as returned, CR LF counting two. A text control that shows the
// text with "\n" breaks converts through text::ControlOffsets (text/control_offsets.h).
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace webhandler {

inline constexpr std::array<std::string_view, 16> SUPPORTED_TAGS = {
    "a",  "b",  "blockquote", "em", "h1", "h2", "h3",     "h4",
    "h5", "h6", "hr",         "i",  "li", "ol", "strong", "ul"};
inline constexpr std::array<std::string_view, 7> HEADING_TAGS = {"h1", "h2", "h3", "h4",
                                                                 "h5", "h6", "h7"};
inline constexpr std::array<std::string_view, 5> INLINE_TAGS = {"a", "b", "em", "i", "strong"};
inline constexpr std::array<std::string_view, 11> BLOCK_TAGS = {
    "blockquote", "h1", "h2", "h3", "h4", "h5", "h6", "hr", "li", "ol", "ul"};

template <std::size_t N>
constexpr bool in_set(const std::array<std::string_view, N>& set, std::string_view name) {
  for (const std::string_view member : set) {
    if (member == name) return true;
  }
  return false;
}

// Number of UTF-16 code units of UTF-8 text (a stray byte counts one).
long _utf16_len(std::string_view text);
// Every line break as CR LF.
std::string _normalise_breaks(std::string_view text);
// The text of a piece of markup, CR LF breaks; "<br>", "<br/>" and "<br />" break the line.
std::string _plain_text_from_html(std::string_view html);

// One element of a document: its text in both renderings and its place in each.
class hobject {
 public:
  // Without `markdown` the element derives it from `text` read as markup (_mk), and `text`
  // becomes that markup's plain text. Breaks in every given text become CR LF.
  hobject(std::string type, std::string_view text, long start, long end, long mpos, long mopos,
          std::optional<std::string_view> markdown = std::nullopt,
          std::optional<std::string_view> modified = std::nullopt, bool emit = true);
  virtual ~hobject() = default;

  std::string type;  // a tag name ("a" for links) or "text"
  std::string text;
  long start = 0;  // span in the source markup, code points
  long end = 0;
  std::string _markdown;
  long mstart = 0;  // span in the markdown-style text, UTF-16 units
  long mend = 0;
  std::optional<std::string> _modified;
  bool emit = true;  // false: a nested inline element, already inside its container's text
  long mostart = 0;  // span in the spoken-style text, UTF-16 units
  long moend = 0;

  const std::string& markdown() const { return _markdown; }
  // The spoken-style rendering: the stored one, or one derived from type and text.
  std::string markdownform() const;
  static long len(std::string_view text) { return _utf16_len(text); }
  // Markdown-style rendering of a piece of markup; sets `text` to its plain text.
  std::string _mk(std::string_view element);

 private:
  friend class parser;
  friend class Builder;
  friend class hlink;
  // The document builder's texts, handed over whole rather than copied.
  struct Texts {
    std::string text;
    std::string markdown;
    std::optional<std::string> modified;
  };
  hobject(std::string type, Texts texts, long start, long end, long mpos, long mopos, bool emit);

  std::size_t index_in_document_ = static_cast<std::size_t>(-1);
};

class hlink : public hobject {
 public:
  hlink(std::string_view text, std::string_view target, long start, long end, long mpos,
        std::optional<std::string_view> text2 = std::nullopt, long mopos = 0);

  std::string target;  // the address; empty when the anchor has none
  std::string text2;   // the link's markup

 private:
  friend class Builder;
  struct Label {
    std::string text;
  };
  hlink(Label label, std::string_view text, std::string_view target, long start, long end,
        long mpos, std::optional<std::string_view> text2, long mopos);
  // The builder's link: its label already read from its markup and its spoken-style rendering
  // known, so nothing is derived only to be replaced.
  hlink(std::string label, std::string_view target, long start, long end, long mpos,
        std::string text2, long mopos, std::string modified);
};

// The link an element is, or null.
inline const hlink* as_link(const hobject* obj) { return dynamic_cast<const hlink*>(obj); }

struct Span {
  long start = 0;
  long end = 0;
  friend bool operator==(const Span&, const Span&) = default;
};

// A rendered document. It never changes once built, apart from navigation_mode; the texts and
// spans are computed once.
class parser {
 public:
  explicit parser(std::string_view html);
  parser(parser&&) noexcept = default;
  parser& operator=(parser&&) noexcept = default;

  struct Piece {
    const hobject* element;
    std::string_view text;
    long start;
    long end;
  };

  // "modified": positions refer to the spoken style; anything else to the markdown style.
  std::string navigation_mode;

  const std::string& original() const { return original_; }
  const std::vector<std::unique_ptr<hobject>>& objects() const { return objects_; }

  const std::string& markdown() const { return markdown_; }
  const std::string& modified() const { return modified_; }
  // markdown() or modified() by a style name; empty: by navigation_mode.
  const std::string& text(std::string_view mode = {}) const;

  // The place of `obj` in the text of style `mode` (empty: navigation_mode), in code points.
  // A nested element gets the exact place of its text inside its container's rendering.
  Span rendered_span(const hobject& obj, std::string_view mode = {}) const;
  // False for a nested element whose container's rendering in style `mode` leaves it out (a
  // list shows only its items): its span is then the empty one at its container's start,
  // and navigation and the look-ups pass it by.
  bool is_shown(const hobject& obj, std::string_view mode = {}) const;
  // The element of `kind` ("a", "blockquote", "heading", "list", "h1" to "h7") that starts
  // first after (find_next) or last before (find_prev) `caret`, in the style `mode` (empty:
  // navigation_mode); null when there is none.
  const hobject* find_next(std::string_view kind, long caret, std::string_view mode = {}) const;
  const hobject* find_prev(std::string_view kind, long caret, std::string_view mode = {}) const;
  // Spoken style: the innermost element whose span holds `pos`, followed by link_at(pos) when
  // that is another element; empty when none holds it.
  std::vector<const hobject*> get_position(long pos) const;
  // Markdown style: the elements whose span holds `pos`, in document order.
  std::vector<const hobject*> get_current(long pos) const;
  // The link that Enter and the context menu act on at caret `pos` in style `mode`: the
  // innermost link whose span holds it, a link whose text starts at `pos` winning over one
  // that ends there; null when there is none.
  const hlink* link_at(long pos, std::string_view mode) const;

  std::vector<Piece> _rendered_pieces(std::string_view mode = {}) const;
  Span _navigation_bounds(const hobject& obj) const { return rendered_span(obj); }
  static bool _matches_navigation_type(const hobject& obj, std::string_view kind);

 private:
  friend class Builder;
  struct Places {
    Span markdown;  // code points
    Span spoken;
    bool in_markdown = true;
    bool in_spoken = true;
  };

  bool spoken(std::string_view mode) const;
  const Span& span_at(std::size_t index, bool spoken) const;
  bool shown_at(std::size_t index, bool spoken) const;
  std::size_t index_of(const hobject& obj) const;  // objects_.size() when foreign
  const hobject* find(std::string_view kind, long caret, bool forward, std::string_view mode) const;

  std::string original_;
  std::vector<std::unique_ptr<hobject>> objects_;
  std::vector<Places> places_;  // by index in objects_
  std::string markdown_;
  std::string modified_;
};

}  // namespace webhandler
