// The subreddit list's menu: subscribing, the description, the moderators and a message to
// them, the wiki and the subreddit's own format options.
#include <wx/menu.h>

#include "compose/ask_until_sent.h"
#include "core/g.h"
#include "core/main_window.h"
#include "core/output.h"
#include "core/ui/discard.h"
#include "core/ui/keys.h"
#include "core/ui/popup_menu.h"
#include "core/ui/rendered_text.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "listings/listing_screens.h"
#include "listings/logic/subreddit_info.h"
#include "listings/screens/text_screen.h"
#include "listings/subreddit_screens.h"
#include "post/post_screens.h"
#include "reddit/api.h"
#include "reddit/sent_check.h"
#include "text/webhandler.h"
#include "wiki/wiki_screens.h"

namespace {

constexpr const char* kDescriptionHelp =
    "This is the subreddit description. Press tab to go to the back button.";

// These names go to ui::command_id to identify the commands. They are separate from the labels the
// user sees, so a label can change without changing the name behind its id.
const char* command_name(listings::SubredditCommand command) {
  switch (command) {
    case listings::SubredditCommand::manage_sub:
      return "subscription";
    case listings::SubredditCommand::description:
      return "description";
    case listings::SubredditCommand::moderators:
      return "moderators";
    case listings::SubredditCommand::message:
      return "message";
    case listings::SubredditCommand::wiki:
      return "wiki";
    case listings::SubredditCommand::format_options:
      return "format options";
  }
  return "";
}

}  // namespace

// Reads the row that redditcontext stored in sevent. With five subreddits, rows 0 to 4 are looked
// up and row 5, "Back.", gives null, as does a source that is no subreddit. The pointer is
// borrowed from g.subs.subreddits, so do not keep it once that list may be replaced.
listings::SubredditSource* SubredditScreens::menu_subreddit() const {
  const MainWindow* w = &window();
  if (w->sevent < 0 || w->sevent >= static_cast<long>(g.subs.subreddits.size())) return nullptr;
  return g.subs.subreddits[static_cast<size_t>(w->sevent)]->as_subreddit();
}

void SubredditScreens::redditcontext(long row) {
  MainWindow* w = &window();
  if (row < 0) {
    show_dialog("No item was selected.", "Oops.", wxOK | wxICON_INFORMATION);
    return;
  }
  // Must be set before menu_subreddit is called. The chosen command reads it again to find the
  // same subreddit.
  window().sevent = row;
  // "Back." and the front page, which is no subreddit, have no menu.
  listings::SubredditSource* subreddit = menu_subreddit();
  if (!subreddit) return;
  // A record without this flag counts as not subscribed, the same reading _manage_sub makes.
  const bool subscriber = subreddit->flag("user_is_subscriber").value_or(false);
  wxMenu menu;
  for (const auto& entry : listings::subreddit_menu(subscriber)) {
    const int id = ui::command_id("subreddit menu", command_name(entry.command));
    std::function<void(wxCommandEvent&)> run;
    switch (entry.command) {
      case listings::SubredditCommand::manage_sub:
        run = [this](wxCommandEvent&) { _manage_sub(); };
        break;
      case listings::SubredditCommand::description:
        run = [this](wxCommandEvent&) { show_description(); };
        break;
      case listings::SubredditCommand::moderators:
        run = [this](wxCommandEvent&) { show_mods(); };
        break;
      case listings::SubredditCommand::message:
        run = [this](wxCommandEvent&) { mail_mods(); };
        break;
      case listings::SubredditCommand::wiki:
        run = [w](wxCommandEvent&) { WikiScreens::of(*w).view_wiki(); };
        break;
      case listings::SubredditCommand::format_options:
        run = [this](wxCommandEvent&) { format_options(); };
        break;
    }
    menu.Append(id, ui::wx(entry.label));
    // Bound to the menu rather than the window, so the handlers go with this local menu and do not
    // pile up on the window each time it opens.
    menu.Bind(wxEVT_MENU, std::move(run), id);
  }
  ui::popup_menu(w, menu);
}

// Decides from the flag at the moment of the choice. When g.subr is null, is no subreddit or lacks
// the flag, this takes the subscribing path.
void SubredditScreens::_manage_sub() {
  listings::SubredditSource* subreddit = g.subr ? g.subr->as_subreddit() : nullptr;
  if (subreddit && subreddit->flag("user_is_subscriber").value_or(false)) {
    ListingScreens::of(window()).un_sub();
  } else {
    ListingScreens::of(window()).do_sub();
  }
}

void SubredditScreens::show_description() {
  MainWindow* w = &window();
  listings::SubredditSource* subreddit = menu_subreddit();
  if (!subreddit) return;
  std::string html;
  // Both the fetch and the building of the document are covered: if either throws, the screen
  // still opens, with kNoDescription as its text. The fetch runs on this thread, before the list
  // is hidden.
  try {
    const reddit::Subreddit& record = subreddit->fetch_record("description_html");
    html = listings::description_document(record.field("description_html"));
  } catch (const std::exception&) {
    html = listings::kNoDescription;
  }
  // Hidden and not discarded, because closedesc shows this same list again.
  if (window().subpanel) window().subpanel->Hide();
  auto document = std::make_shared<const webhandler::parser>(html);
  // The document is shared between PostScreens and the new screen. This copy has to be taken
  // first, since the next statement moves the pointer away.
  PostScreens::of(*w).web = document;
  auto* screen = new TextScreen(w, "Description.", std::move(document));
  screen->help = kDescriptionHelp;
  screen->close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { closedesc(); });
  descpanel = screen;
  w->link_text(*screen->text);
  w->t1 = screen->text;
  w->showpanel(screen);
  // The caret is put at the start before the text gets the focus, so reading begins at the top.
  screen->text->SetDocumentCaret(0);
  screen->text->SetFocus();
}

// Undoes show_description: the description screen goes first, then the hidden list returns with
// its focus. If the list is gone too, nothing else is shown from here.
void SubredditScreens::closedesc() {
  MainWindow* w = &window();
  discard_screen(descpanel);
  descpanel = nullptr;
  if (!w->subpanel) return;
  w->showpanel(w->subpanel);
  if (w->subreddits) w->subreddits->SetFocus();
}

void SubredditScreens::show_mods() {
  listings::SubredditSource* subreddit = menu_subreddit();
  if (!subreddit) return;
  std::vector<std::string> names;
  // The names are gathered before the list is hidden, so a failed request leaves through the
  // caller with the list still on screen.
  for (const reddit::Redditor& mod : reddit::moderators(*subreddit->client(), subreddit->name()))
    names.push_back(mod.name());
  if (window().subpanel) window().subpanel->Hide();
  window().list_moderators(names);
}

void SubredditScreens::mail_mods() {
  listings::SubredditSource* subreddit = menu_subreddit();
  if (!subreddit) return;
  // Captures the local subreddit pointer by reference, so this must not be kept beyond the call to
  // mail_mods. For a display name of "pics" the recipient is "/r/pics".
  const auto send = [&](const std::string& subject, const std::string& body) {
    // Reddit reads a recipient as a subreddit only with the leading slash; "r/x" is a user name.
    reddit::compose_message_or_find(*subreddit->client(), "/r/" + subreddit->display_name, subject,
                                    body);
  };
  ask_and_send_message(send);
}

void SubredditScreens::format_options() {
  listings::SubredditSource* subreddit = menu_subreddit();
  if (!subreddit) return;
  // The options are opened by display name, so the options screen is handed no pointer into the
  // list.
  window().open_subreddit_options(subreddit->display_name);
}
