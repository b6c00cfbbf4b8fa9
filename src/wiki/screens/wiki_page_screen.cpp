/*
 * Shows a parsed wiki page with its buttons and its own key table. The constructor builds the text
 * first, then the buttons, then the keys; the first two steps share row_. Button presses and the
 * way back to an earlier page run in WikiScreens, which also links the text to the main window and
 * places the caret.
 */
#include "wiki/screens/wiki_page_screen.h"

#include <wx/sizer.h>

#include "core/g.h"
#include "core/main_window.h"
#include "core/ui/keys.h"
#include "core/ui/rendered_text.h"
#include "text/webhandler.h"
#include "wiki/wiki_screens.h"

namespace {

constexpr const char* kHelp =
    "This is a wiki page of a subreddit. You can use your web navigation keystrokes: h for "
    "heading, k for link, l for list and q for block quote to quickly jump through the page. Use "
    "tab to find the back button.";

}  // namespace

WikiPageScreen::WikiPageScreen(MainWindow& win, const wxString& name,
                               std::shared_ptr<const webhandler::parser> document, bool moderator)
    : Screen(&win, wxWANTS_CHARS) {
  help = kHelp;
  // Has to come before add_buttons, because it creates the row_ sizer the buttons are put in.
  add_text(name, std::move(document));
  add_buttons(win, moderator);
  add_keys(win);
}

void WikiPageScreen::add_text(const wxString& name,
                              std::shared_ptr<const webhandler::parser> document) {
  row_ = labelled_row(name);
  // The view gets the document's own text at once, so its positions are the document's.
  text = new RenderedText(this, name, document->text(RenderedText::shown_mode()));
  text->SetMinSize(kTextSize);
  // Moved only now: the text was taken from the document above, and the pointer is empty
  // afterwards.
  text->web_parser = std::move(document);
  text->web_source = "wiki";
  row_->Add(text, 1, kRowFlags, 5);
}

void WikiPageScreen::add_buttons(MainWindow& win, bool moderator) {
  // For anyone else edit stays null, so code using it has to check first.
  if (moderator) edit = add_button(row_, "Edit.", [&win] { WikiScreens::of(win).edit_page(); });
  page_list = add_button(row_, "Page list.", [&win] { WikiScreens::of(win).list_wiki(); });
  close = add_button(row_, "Close.", [&win] { WikiScreens::of(win).backwiki(); });
}

void WikiPageScreen::add_keys(MainWindow& win) {
  // Only these two: Escape and Ctrl+H do nothing on a wiki page.
  MainWindow* w = &win;
  // The handlers copy the pointer w; a reference to that local variable would dangle once this
  // method returns.
  ui::KeyTable keys("wiki page");
  keys.add(wxACCEL_ALT, WXK_LEFT, "previous",
           [w](wxCommandEvent&) { WikiScreens::of(*w).previous_wiki_page(); });
  keys.add(wxACCEL_NORMAL, WXK_F1, "help", [w](wxCommandEvent&) { w->speakhelp(); });
  accel_tbl = keys.install(w);
}
