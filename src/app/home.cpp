// Showing the home screen and running the entries of the home list by their keys.
#include <memory>

#include "app/home_screen.h"
#include "app/mywin.h"
#include "core/g.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "listings/logic/home_commands.h"
#include "errors/error_log.h"

// Other code reaches the home screen through homepanel, homelist and stream, and the stream and
// inbox handlers test these for null before using them. They are set before showpanel and before
// the focus moves to the home list.
void Mywin::setup_main() {
  set_close_handler([this] { endit(); });
  auto* screen = new HomeScreen(*this);
  homepanel = screen;
  homelist = screen->home;
  stream = screen->stream;
  showpanel(screen);
  homelist->SetFocus();
  timer = std::make_unique<wxTimer>(this);
}

void Mywin::run_home_entry(std::size_t n) {
  // The layout may have fewer entries than the key's number: then the key does nothing.
  if (n == 0 || n > g.homelist.size()) return;
  // Keys count from 1 and the vector from 0, so Alt+0 arrives as n = 10 and reads entry 9. The
  // entry's text picks the command, not its place, so reordering g.homelist also changes what each
  // key runs.
  run_reddit(ui::wx(g.homelist[n - 1]));
}

void Mywin::run_reddit(const wxString& text) {
  using listings::HomeCommand;
  // Text comes either from an activated row or from g.homelist. The two can differ for the inbox,
  // whose row show_unread_count relabels with the count while g.homelist keeps its entry.
  switch (listings::home_command(ui::utf8(text))) {
    case HomeCommand::front_page:
      return open_front_page();
    case HomeCommand::learn_sounds:
      // Checked before the home panel is hidden, so that a refusal leaves the user on the home
      // screen.
      if (g.pack == "No sounds.") {
        show_dialog("You have selected for no sounds to be played.", "Uh oh!",
                    wxOK | wxICON_INFORMATION);
        return;
      }
      if (homepanel) homepanel->Hide();
      return learn_sounds();
    case HomeCommand::saved:
      return open_personal("saved", "Your saved posts.");
    case HomeCommand::upvoted:
      return open_personal("upvoted", "Your upvoted posts.");
    case HomeCommand::submissions:
      return open_submissions();
    case HomeCommand::hidden:
      return open_hidden();
    case HomeCommand::all:
      return open_all();
    case HomeCommand::global_search:
      return search_all();
    case HomeCommand::paste_link:
      return open_pasted_link();
    case HomeCommand::profile:
      return view_profile();
    case HomeCommand::friends:
      return view_friends();
    case HomeCommand::history:
      if (homepanel) homepanel->Hide();
      return history();
    case HomeCommand::redditors:
      return redditors_list();
    case HomeCommand::drafts:
      return draftlist();
    case HomeCommand::inbox:
      return manage_inbox();
    case HomeCommand::new_post:
      return new_post_to_subscriptions();
    case HomeCommand::subscriptions:
      return list_subscriptions();
    case HomeCommand::subreddits:
      return subreddit_list();
    case HomeCommand::program_settings:
      // A std::exception from the settings screen is reported here and ends here, so it never
      // reaches the application's main-loop handler.
      try {
        program_settings();
      } catch (const std::exception& e) {
        send_error2(e, "I could not access your settings.");
      }
      return;
    case HomeCommand::web_preferences:
      return manage_preferences();
    case HomeCommand::logout:
      return endit2();
    default:
      return;
  }
}
