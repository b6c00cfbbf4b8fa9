/*
 * Moves the caret through a rendered document by single keys and hands the link at the caret to
 * on_link. A key press enters at handle_web_navigation, which asks document() for the text to work
 * on and passes the key on when there is none. A jump searches from the caret in the rendering
 * that g.mode selects, puts the caret in the middle of the element found and speaks its markdown
 * form.
 */
#include "core/ui/rendered_text.h"

#include <array>

#include "core/g.h"
#include "core/output.h"
#include "core/ui/popup_menu.h"

namespace {

struct Jump {
  char key;
  const char* kind;  // what the document searches for
  const char* name;  // what the answer calls it
};

// The size must match the number of rows: a spare row would have key 0, which key_of returns for a
// key it can't name, and a null kind to search for.
constexpr std::array<Jump, 11> kJumps{{
    {'q', "blockquote", "block quote"},
    {'k', "a", "link"},
    {'h', "heading", "heading"},
    {'l', "list", "list"},
    {'1', "h1", "heading at level 1"},
    {'2', "h2", "heading at level 2"},
    {'3', "h3", "heading at level 3"},
    {'4', "h4", "heading at level 4"},
    {'5', "h5", "heading at level 5"},
    {'6', "h6", "heading at level 6"},
    {'7', "h7", "heading at level 7"},
}};

// The key itself, lower-cased: with Shift the toolkit may report the shifted character ("#"
// for Shift+3), while the table is by key.
int key_of(const wxKeyEvent& event) {
  const int code = event.GetKeyCode();
  // Printable ASCII only, without the space: 'H' is 72 and becomes 72 - 65 + 97 = 104, 'h'. Other
  // codes are judged by their Unicode character.
  if (code > 32 && code < 127) return code >= 'A' && code <= 'Z' ? code - 'A' + 'a' : code;
  const wxChar uni = event.GetUnicodeKey();
  if (uni == WXK_NONE || uni == 0 || static_cast<unsigned long>(uni) > 0x10FFFFUL) return 0;
  return static_cast<int>(wxTolower(uni));
}

}  // namespace

RenderedText::RenderedText(wxWindow* parent, const wxString& name, std::string_view utf8_document)
    : ui::TextView(parent, wxID_ANY, name, utf8_document) {
  // The hook comes before the normal key events, so a key handled here without Skip never reaches
  // the text control.
  Bind(wxEVT_CHAR_HOOK, &RenderedText::handle_web_navigation, this);
}

void RenderedText::set_menu(std::function<void(RenderedText&)> show) {
  // The event ends here, without Skip. After a second call the newer `show` runs, since wx tries
  // the handler bound last first.
  Bind(wxEVT_CONTEXT_MENU, [this, show = std::move(show)](wxContextMenuEvent&) { show(*this); });
  ui::own_context_menu(this);
}

std::string RenderedText::shown_mode() { return g.mode ? "modified" : "markdown"; }

std::shared_ptr<const webhandler::parser> RenderedText::document() const {
  if (web_parser || !window_document) return web_parser;
  return window_document();
}

const webhandler::hlink* RenderedText::link_at_caret() const {
  const std::shared_ptr<const webhandler::parser> doc = document();
  if (!doc) return nullptr;
  const long caret = GetDocumentCaret();
  const std::vector<const webhandler::hobject*> here =
      g.mode ? doc->get_position(caret) : doc->get_current(caret);
  for (const webhandler::hobject* element : here) {
    if (element->type == "a") return webhandler::as_link(element);
  }
  return nullptr;
}

// Call it only while document() gives a document; the result is used unchecked. A span from 100 to
// 120 gives 110, an empty one its start.
long RenderedText::middle_of(const webhandler::hobject& element, const std::string& mode) const {
  // The middle, so that the same key again moves on.
  const webhandler::Span span = document()->rendered_span(element, mode);
  return span.end > span.start ? span.start + (span.end - span.start) / 2 : span.start;
}

void RenderedText::handle_web_navigation(wxKeyEvent& event) {
  // Held to the end of the call, because `found` points to an element of this document.
  const std::shared_ptr<const webhandler::parser> doc = document();
  if (event.ControlDown() || event.AltDown() || !doc) {
    event.Skip();
    return;
  }
  const int code = event.GetKeyCode();
  if (code == WXK_RETURN || code == WXK_NUMPAD_ENTER) {
    const webhandler::hlink* link = on_link ? link_at_caret() : nullptr;
    if (!link) {
      event.Skip();
      return;
    }
    // The handler may close this view: it gets copies.
    const std::string target = link->target;
    const std::string source = web_source.empty() ? "generic" : web_source;
    auto follow = on_link;
    follow(target, source);
    return;
  }
  const int key = key_of(event);
  const Jump* jump = nullptr;
  for (const Jump& row : kJumps) {
    if (row.key == key) jump = &row;
  }
  if (!jump) {
    event.Skip();
    return;
  }
  const std::string mode = shown_mode();
  const bool backwards = event.ShiftDown();
  const long caret = GetDocumentCaret();
  // With a heading from 100 to 120 and the caret at 110, a backward search that returns this
  // heading is repeated from 100.
  const webhandler::hobject* found =
      backwards ? doc->find_prev(jump->kind, caret, mode) : doc->find_next(jump->kind, caret, mode);
  // Standing where a jump to it put the caret, the element found backwards is the one already
  // read: Shift would never get past it.
  if (found && backwards && middle_of(*found, mode) == caret)
    found = doc->find_prev(jump->kind, doc->rendered_span(*found, mode).start, mode);
  // The key counts as handled even without a match: the caret stays and only the message is
  // spoken.
  if (!found) {
    speak(std::string(backwards ? "No previous " : "No next ") + jump->name);
    return;
  }
  SetDocumentCaret(middle_of(*found, mode));
  speak(found->markdownform());
}
