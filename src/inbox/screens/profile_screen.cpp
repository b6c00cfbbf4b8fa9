/*
 * Builds either form of the profile screen, chosen by `own`: the same text view, followed by
 * different buttons and keys. Each button and Escape calls a method of ProfileScreens, which does
 * the work and holds the state. For another redditor the screen also keeps three toggle buttons,
 * which ProfileScreens copies and relabels as the relationship changes.
 */
#include "inbox/screens/profile_screen.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include "core/g.h"
#include "core/main_window.h"
#include "core/ui/keys.h"
#include "core/ui/rendered_text.h"
#include "inbox/profile_screens.h"

namespace {

constexpr const char* kOwnHelp =
    "this is your profile! Read it using your up and down arrow keys. You can also get to "
    "several other things from here like your submissions, your comments and your upvotes. Use "
    "the tab key to navigate to these buttons. to go back, press shift tab from the profile "
    "information text box then press enter.";
constexpr const char* kUserHelp =
    "this is a user's profile. use your arrow keys to read it and the tab key to choose options "
    "such as sending a message, making this user a friend and such.";

}  // namespace

ProfileScreen::ProfileScreen(MainWindow& win, const wxString& label,
                             std::shared_ptr<const webhandler::parser> document, bool own)
    : Screen(&win, wxWANTS_CHARS) {
  help = own ? kOwnHelp : kUserHelp;
  // Created first because the text and the buttons are added to it; the text then precedes the
  // buttons in the tab order.
  row_ = labelled_row(label);
  add_text(label, std::move(document));
  if (own) {
    add_own_buttons(win);
  } else {
    add_user_buttons(win);
  }
  add_keys(win, own);
}

void ProfileScreen::add_text(const wxString& label,
                             std::shared_ptr<const webhandler::parser> document) {
  // The view shows the document's own text, whose positions the document's navigation counts.
  text = new RenderedText(this, label, document->text(g.mode ? "modified" : "markdown"));
  text->SetMinSize(kTextSize);
  // Moved only now, after text() was called on it above. The view's share keeps the parser alive,
  // and show_profile_again reads it from here when the user returns from a listing.
  text->web_parser = std::move(document);
  text->web_source = "generic";
  row_->Add(text, 1, kRowFlags, 5);
}

// None of these buttons is kept in a field, since their labels stay the same for the life of the
// screen.
void ProfileScreen::add_own_buttons(MainWindow& win) {
  MainWindow* w = &win;
  add_button(row_, "Set Title.", [w] { ProfileScreens::of(*w).set_title(); });
  add_button(row_, "Set Description.", [w] { ProfileScreens::of(*w).set_desc(); });
  add_button(row_, "My submissions.", [w] { ProfileScreens::of(*w).my_subs(); });
  add_button(row_, "My upvoted posts.", [w] { ProfileScreens::of(*w).my_upvotes(); });
  add_button(row_, "My Comments.", [w] { ProfileScreens::of(*w).my_comments(); });
  add_button(row_, "My saved posts.", [w] { ProfileScreens::of(*w).my_saved(); });
  add_button(row_, "Close.", [w] { ProfileScreens::of(*w).gohome2(); });
}

void ProfileScreen::add_user_buttons(MainWindow& win) {
  MainWindow* w = &win;
  add_button(row_, "Send a message.", [w] { ProfileScreens::of(*w).send_message(); });
  add_button(row_, "View User Submissions.", [w] { ProfileScreens::of(*w).user_submissions(); });
  add_button(row_, "View User Comments.", [w] { ProfileScreens::of(*w).user_comments(); });
  // These three are kept because their labels change. Each starts in the "not yet" state, and
  // ProfileScreens compares the label text exactly, so a new wording here without one there would
  // make the first press undo instead of do.
  friendbutton = add_button(row_, "Friend.", [w] { ProfileScreens::of(*w).friend_toggle(); });
  trustbutton = add_button(row_, "Trust.", [w] { ProfileScreens::of(*w).trust(); });
  blockbutton = add_button(row_, "Block.", [w] { ProfileScreens::of(*w).block(); });
  add_button(row_, "Close.", [w] { ProfileScreens::of(*w).end_user(); });
}

void ProfileScreen::add_keys(MainWindow& win, bool own) {
  MainWindow* w = &win;
  // Starts from a bare table instead of the keys() helper the other screens use, so the help key
  // has to be added here as well.
  ui::KeyTable keys(own ? "own profile" : "profile");
  // Escape must match the form shown: gohome2 goes straight to the home list, while end_user first
  // looks for the screen that `rnum` names.
  if (own) {
    keys.add(wxACCEL_NORMAL, WXK_ESCAPE, "close",
             [w](wxCommandEvent&) { ProfileScreens::of(*w).gohome2(); });
    keys.add(wxACCEL_CTRL, 104, "hide", [w](wxCommandEvent&) { w->makemin(); });
  } else {
    keys.add(wxACCEL_NORMAL, WXK_ESCAPE, "close",
             [w](wxCommandEvent&) { ProfileScreens::of(*w).end_user(); });
  }
  keys.add(wxACCEL_NORMAL, WXK_F1, "help", [w](wxCommandEvent&) { w->speakhelp(); });
  accel_tbl = keys.install(w);
}
