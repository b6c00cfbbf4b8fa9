/*
 * Shows one message as navigable text beside a list of actions and a Close button. The caller
 * supplies the parsed document and the action rows; the screen keeps a share of the document and
 * reports choices to InboxScreens. Replying and voting also have shortcuts that call InboxScreens
 * directly, without going through the list.
 */
#include "inbox/screens/message_screen.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include "core/g.h"
#include "core/main_window.h"
#include "core/ui/keys.h"
#include "core/ui/rendered_text.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "inbox/inbox_screens.h"

namespace {

constexpr const char* kHelp =
    "This is a message from someone. Hopefully a friend! you can read the message using your "
    "arrow keys. You can also jump forward and back using web navigation keys: h and shift h to "
    "go through the headings, k and shift k to go through the links, l and shift l to go "
    "through the list, q and shift q to go through block quotes, and the number row to go "
    "through heading levels. If you press tab you will find a list containing the message "
    "actions. Use your arrow keys then press enter on an action. press escape to close.";

}  // namespace

MessageScreen::MessageScreen(MainWindow& win, std::shared_ptr<const webhandler::parser> document,
                             const std::vector<std::string>& rows)
    : Screen(&win, wxWANTS_CHARS) {
  help = kHelp;
  // Everything below is added to this row, so it comes first. The text is created before the
  // options, which makes Tab lead from the message to its actions, as the help says.
  row_ = labelled_row("Message.");
  add_text(std::move(document));
  add_options(win, rows);
  add_keys(win);
}

void MessageScreen::add_text(std::shared_ptr<const webhandler::parser> document) {
  // The view shows the document's own text, whose positions the document's navigation counts;
  // it keeps its document, so the keys read the message whatever was rendered elsewhere since.
  text = new RenderedText(this, "Message.", document->text(RenderedText::shown_mode()));
  text->SetMinSize(kTextSize);
  // The last use of `document`: the text had to be taken from it above, before this move leaves
  // the pointer empty.
  text->web_parser = std::move(document);
  text->web_source = "generic";
  row_->Add(text, 1, kRowFlags, 5);
}

void MessageScreen::add_options(MainWindow& win, const std::vector<std::string>& rows) {
  MainWindow* w = &win;
  options = add_list(row_, "Message options.", [w](long i) { InboxScreens::of(*w).messageopt(i); });
  // Rows keep the order of `rows`, and messageopt receives just the index, so both sides must
  // agree on that order: the first row reports 0.
  for (const auto& row : rows) options->Append(ui::wx(row));
  options->SetCurrent(0);
  add_button(row_, "Close.", [w] { InboxScreens::of(*w).backmessages(); });
}

void MessageScreen::add_keys(MainWindow& win) {
  // The window pointer is copied into each handler; capturing the local `w` by reference would
  // leave it dangling once this method returns.
  MainWindow* w = &win;
  ui::KeyTable k = keys(win, "message");
  k.add(wxACCEL_NORMAL, WXK_ESCAPE, "close",
        [w](wxCommandEvent&) { InboxScreens::of(*w).backmessages(); });
  k.add(wxACCEL_CTRL, 114, "reply", [w](wxCommandEvent&) { InboxScreens::of(*w).reply(); });
  k.add(wxACCEL_CTRL, WXK_UP, "upvote",
        [w](wxCommandEvent&) { InboxScreens::of(*w).upfrominbox(); });
  k.add(wxACCEL_CTRL, WXK_DOWN, "downvote",
        [w](wxCommandEvent&) { InboxScreens::of(*w).downfrominbox(); });
  k.add(wxACCEL_CTRL, WXK_BACK, "clear vote",
        [w](wxCommandEvent&) { InboxScreens::of(*w).clearfrominbox(); });
  accel_tbl = k.install(w);
}
