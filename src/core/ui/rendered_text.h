// A read-only view of a rendered text that keeps its document, for the navigation and link keys
// of text views.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/ui/text_view.h"
#include "text/webhandler.h"

class RenderedText : public ui::TextView {
 public:
  RenderedText(wxWindow* parent, const wxString& name, std::string_view utf8_document = {});

  // The document the view shows; none once the text was replaced by one it does not describe,
  // and then the navigation keys and Enter pass through.
  std::shared_ptr<const webhandler::parser> web_parser;
  std::string web_source;  // "post", "wiki", ...; empty counts as "generic"
  // A view without a document of its own reads the one this gives (the main window's current
  // one), whichever that is when a key is pressed.
  std::function<std::shared_ptr<const webhandler::parser>()> window_document;
  // What the keys and the menu work on: web_parser, else window_document's; null for none.
  std::shared_ptr<const webhandler::parser> document() const;
  // Enter on a link: the link's address and web_source. Unset: Enter passes through. Whoever
  // builds the view sets it (and the menu), since only the window knows where links lead.
  std::function<void(const std::string& target, const std::string& source)> on_link;
  // The view's context menu (right button, menu key, Shift+F10) becomes `show`: the toolkit's
  // own edit menu never appears on it. Without one the view keeps the toolkit's.
  void set_menu(std::function<void(RenderedText&)> show);
  // A text of the open post other than its own (a comment's): its menu offers the post's
  // refresh rows too.
  bool offers_post_refresh = false;

  // Single keys jump by structure: q block quotes, k links, h headings, l lists, 1 to 7
  // headings of one level (Shift: backwards); Enter follows the link at the caret. Keys with
  // Ctrl or Alt, and every other key, go on to the control and the screen's accelerators.
  void handle_web_navigation(wxKeyEvent& event);

  // The link at the caret in the shown rendering, or null.
  const webhandler::hlink* link_at_caret() const;
  // The rendering the view shows: "modified" (spoken style) or "markdown".
  static std::string shown_mode();

 private:
  // Where a jump to `element` puts the caret (a document offset).
  long middle_of(const webhandler::hobject& element, const std::string& mode) const;
};
