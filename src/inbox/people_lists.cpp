// Friends, the history of viewed posts, the redditor lookups and the "Redditors." list.
#include <functional>

#include "compose/screens/ask.h"
#include "core/g.h"
#include "core/logic/post_info.h"
#include "core/logic/sources.h"
#include "core/main_window.h"
#include "core/output.h"
#include "core/ui/discard.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "core/ui/worker.h"
#include "errors/error_log.h"
#include "inbox/profile_screens.h"
#include "inbox/screens/people_list_screen.h"
#include "inbox/screens/redditors_screen.h"
#include "listings/listing_screens.h"
#include "listings/subreddit_screens.h"
#include "post/post_screens.h"
#include "reddit/people.h"

namespace {

constexpr const char* kFriendsHelp =
    "this is a list of your friendables! Navigate this list with the up and down arrows then "
    "press enter on a friend to open their profile. To add a friend, either find something they "
    "wrote, or find them using the subredditor option, then on their profile, click add friend.";
constexpr const char* kHistoryHelp =
    "There are no special keystrokes for this screen, only the standard arrow keys and tab key.";
constexpr const char* kLookupHelp =
    "This is a list of ways you can look up a redditor. Use your arrow keys to navigate and then "
    "press enter. Press escape to go back.";

constexpr const char* kLookupRows[] = {"Popular", "Search", "A specific Redditor.", "Back."};
// The values are row indexes into kLookupRows, so both must keep the same order: run_rlist2
// switches on the row number and never reads the row's text.
enum LookupRow { kPopular, kSearch, kSpecific, kLookupBack };

void show_home(MainWindow& w) {
  // Without a home screen nothing changes, and whatever is on display stays.
  if (!w.homepanel) return;
  w.showpanel(w.homepanel);
  if (w.homelist) w.homelist->SetFocus();
}

// Shows a filled list screen, its first row current and the list focused; Enter on a row runs
// `activate` with its index.
void show_list(MainWindow* w, PeopleListScreen* screen, std::function<void(long)> activate) {
  screen->list->SetCurrent(0);
  screen->list->Bind(wxEVT_LIST_ITEM_ACTIVATED,
                     [activate = std::move(activate)](wxListEvent& e) { activate(e.GetIndex()); });
  w->showpanel(screen);
  screen->list->SetFocus();
}

// A list screen that takes the home screen's place, its list the one the lookups answer in.
PeopleListScreen* replace_home(MainWindow* w, const char* title, const char* help) {
  // The home screen is merely hidden so that it can be shown again, while the previous w->panel is
  // discarded. The new screen becomes w->panel, which is where the row handlers later look for it
  // when they hide, show or discard the list.
  if (w->homepanel) w->homepanel->Hide();
  discard_screen(w->panel);
  auto* screen = new PeopleListScreen(*w, title, help);
  w->panel = screen;
  SubredditScreens::of(*w).rlist = screen->list;
  return screen;
}

}  // namespace

// ---- Friends --------------------------------------------------------------------------------

void ProfileScreens::view_friends() {
  MainWindow* w = &window();
  auto* screen = replace_home(w, "Friends.", kFriendsHelp);
  friends.clear();
  try {
    if (!g.reddit) throw std::logic_error("Nobody is signed in.");
    for (const reddit::Redditor& f : reddit::friends(*g.reddit)) friends.push_back(f.name());
  } catch (const std::exception& e) {
    send_error2(e, "An error occurred while fetching your friends.");
    // Drops names gathered before the failure. The screen still opens, with "Back." as its one
    // row, so the user has a way out.
    friends.clear();
  }
  // Rows are matched to friends2 by index, so it has to hold the names in the order they are
  // appended here.
  friends2 = friends;
  for (const auto& name : friends2) screen->list->Append(ui::wx(name));
  screen->list->Append("Back.");
  screen->add_keys(*w, "friends", [w] { w->gohome(); });
  show_list(w, screen, [w](long row) { ProfileScreens::of(*w).run_friends(row); });
}

void ProfileScreens::run_friends(long row) {
  MainWindow* w = &window();
  if (row < 0) return;
  // "Back." sits right after the names: with three friends, rows 0 to 2 open profiles and row 3
  // leaves.
  if (row >= static_cast<long>(friends2.size())) {
    // The list's own row: it goes once this event is over.
    discard_screen(w->panel);
    w->panel = nullptr;
    w->gohome();
    return;
  }
  // Hidden and not discarded, because the return function below shows this same screen again. That
  // function answers false when the panel has gone by then, which tells its caller that nothing
  // was shown.
  if (w->panel) w->panel->Hide();
  profile_return_screens[kProfileToList] = [w] {
    if (!w->panel) return false;
    w->showpanel(w->panel);
    if (SubredditScreens::of(*w).rlist) SubredditScreens::of(*w).rlist->SetFocus();
    return true;
  };
  view_user(friends2[static_cast<size_t>(row)], kProfileToList);
}

// ---- History --------------------------------------------------------------------------------

void ProfileScreens::history() {
  MainWindow* w = &window();
  discard_screen(histpanel);
  auto* screen = new PeopleListScreen(*w, "History.", kHistoryHelp);
  histpanel = screen;
  historylist = screen->list;
  // The rows keep the entries they show, whatever the post screen adds to the history later.
  history_rows = g.viewed;
  for (const auto& [id, title] : history_rows) screen->list->Append(ui::wx(title));
  screen->list->Append("Back.");
  show_list(w, screen, [w](long row) { ProfileScreens::of(*w).hactivate(row); });
}

void ProfileScreens::hactivate(long row) {
  MainWindow* w = &window();
  if (row < 0) return;
  // "Back." is told by its place, so a post titled "Back." still opens.
  if (row >= static_cast<long>(history_rows.size())) {
    discard_screen(histpanel);
    histpanel = nullptr;
    show_home(*w);
    return;
  }
  // A copy, so the id and title do not depend on history_rows while the post is being opened.
  const auto entry = history_rows[static_cast<size_t>(row)];
  // Registered before view_thread runs, so the way back to the history exists by the time the post
  // screen is up.
  PostScreens::of(*w).post_return_screens[PostScreens::kToHistory] = [this, w] {
    if (!histpanel) return false;
    w->showpanel(histpanel);
    if (historylist) historylist->SetFocus();
    return true;
  };
  try {
    PostScreens::of(*w).actual = PostScreens::kToHistory;
    w->post = post::post_stub(entry.first, entry.second);
    PostScreens::of(*w).view_thread(PostScreens::kToHistory);
  } catch (const std::exception&) {
    show_dialog("I could not load the post!", "Uh oh.", wxOK | wxICON_INFORMATION);
    return;
  }
  // Reached only when the post opened; after a failure the history list stays visible for another
  // choice.
  if (histpanel) histpanel->Hide();
}

// ---- Redditor lookups -----------------------------------------------------------------------

void ProfileScreens::redditors_list() {
  MainWindow* w = &window();
  auto* screen = replace_home(w, "Redditor lookup options.", kLookupHelp);
  for (const char* row : kLookupRows) screen->list->Append(row);
  screen->add_keys(*w, "redditor lookup", [w] { w->gohome(); });
  show_list(w, screen, [w](long row) { ProfileScreens::of(*w).run_rlist2(row); });
}

// Works in two stages. The switch settles what to list, either a source to run later or one
// redditor found at once, and returns early on a cancelled prompt or a failed lookup, leaving the
// options on screen. Only once there is something to list does the code after the switch discard
// the options and open the results.
void ProfileScreens::run_rlist2(long row) {
  MainWindow* w = &window();
  // The source functions capture this copy, so they keep using the client that was current when
  // the row was chosen, even if g.reddit is replaced before they run.
  auto client = g.reddit;
  std::function<std::vector<reddit::Thing>()> source;
  std::optional<reddit::Redditor> found;
  switch (row) {
    case kPopular:
      source = [client] { return reddit::popular_redditors(*client); };
      break;
    case kSearch: {
      const wxString prompt = "Please enter a name to look up.";
      const wxString query = ask(prompt, prompt);
      if (query.empty()) return;
      source = [client, q = ui::utf8(query)] { return reddit::search_redditors(*client, q); };
      break;
    }
    case kSpecific: {
      const wxString prompt = "Please enter a name.";
      const wxString name = ask(prompt, prompt);
      if (name.empty()) return;
      try {
        found = reddit::redditor_about(*client, ui::utf8(name));
        // An answer without a name counts as not found and takes the same path as a failed
        // request, so no blank row can reach the list.
        if (found->name().empty())
          throw reddit::ApiError(reddit::ErrorKind::NotFound, "No such redditor.");
      } catch (const std::exception& e) {
        send_error2(e, "I could not find that person.");
        return;
      }
      break;
    }
    case kLookupBack:
      // The options' own row: they go once this event is over.
      discard_screen(w->panel);
      w->panel = nullptr;
      w->gohome();
      return;
    default:
      return;
  }
  discard_screen(w->panel);
  w->panel = nullptr;
  if (found) {
    // Lists the name from Reddit's answer, not the text typed into the prompt.
    list_users(std::vector<std::string>{found->name()}, kUsersToLookup);
  } else {
    list_users(std::move(source), kUsersToLookup);
  }
}

namespace {

// A new "Redditors." screen in place of the part's last one, "Back." alone on it, focused;
// its "Back." leads to `back`.
RedditorsScreen* new_users_screen(ProfileScreens& part, int back) {
  discard_screen(part.userspanel);
  auto* screen = new RedditorsScreen(part.window());
  // "Back." goes in first and install_users later inserts the entries above it, so the user can
  // leave while a fetch is still running.
  screen->list->Append("Back.");
  screen->list->SetCurrent(0);
  part.userspanel = screen;
  part.redditors = screen->list;
  part.kl = back;
  // With no choices left, row 0 counts as past the end in view_user2 and so acts as "Back." until
  // entries arrive.
  part.user_choices.clear();
  return screen;
}

}  // namespace

void ProfileScreens::list_users(const std::vector<std::string>& users, int back) {
  MainWindow* w = &window();
  auto* screen = new_users_screen(*this, back);
  std::vector<inbox::RedditorEntry> entries;
  for (const auto& name : users)
    entries.push_back(inbox::redditor_entry(reddit::Thing(nlohmann::json{{"name", name}})));
  // The names are already at hand, so the rows are filled in before the screen is shown and no
  // worker is needed.
  install_users(inbox::sorted_entries(std::move(entries)));
  w->showpanel(screen);
  redditors->SetFocus();
}

void ProfileScreens::list_users(std::function<std::vector<reddit::Thing>()> source, int back) {
  MainWindow* w = &window();
  auto* screen = new_users_screen(*this, back);
  // A late result for a list that has gone is dropped with its screen.
  ui::ScreenGuard guard(screen);
  // Fetching, building the entries and sorting them happen in the worker; the posted function is
  // left with installing them in the list. The source is moved into the job, since this method
  // returns before the job need be finished.
  ui::run_worker("redditor list", [source = std::move(source), guard, w] {
    std::vector<inbox::RedditorEntry> entries;
    for (const reddit::Thing& item : source()) entries.push_back(inbox::redditor_entry(item));
    guard.post([w, entries = inbox::sorted_entries(
                       std::move(entries))] { ProfileScreens::of(*w).install_users(entries); },
               "redditor list");
  });
  w->showpanel(screen);
  redditors->SetFocus();
}

// Expects a new list that holds nothing but "Back.", and so runs once for a screen: a second call
// would add more rows while user_choices is replaced, and the indexes would no longer agree.
void ProfileScreens::install_users(const std::vector<inbox::RedditorEntry>& entries) {
  if (!redditors) return;
  user_choices = entries;
  long at = 0;
  // Inserting at 0, 1, 2 and so on pushes "Back." down. After two entries it stands at row 2,
  // which equals user_choices.size(), the test view_user2 uses.
  for (const auto& entry : user_choices) redditors->InsertItem(at++, ui::wx(entry.text));
  // Moves to the first entry, or to "Back." when the result is empty.
  redditors->SetCurrent(0);
  window().Refresh();
}

void ProfileScreens::view_user2(long row) {
  MainWindow* w = &window();
  if (row < 0) return;
  if (row >= static_cast<long>(user_choices.size())) {
    close_users();
    return;
  }
  // Shared by both branches below: a subreddit registers it with the listing screens, a redditor
  // with the profile screens. It answers false if the list has been discarded meanwhile.
  auto back_here = [this, w] {
    if (!userspanel) return false;
    w->showpanel(userspanel);
    if (redditors) redditors->SetFocus();
    return true;
  };
  // Copied so that the entry outlives a change to user_choices while the next screen opens.
  const inbox::RedditorEntry entry = user_choices[static_cast<size_t>(row)];
  if (userspanel) userspanel->Hide();
  if (entry.subreddit) {
    g.subr = std::make_shared<listings::SubredditSource>(g.reddit, reddit::Subreddit(entry.thing));
    ListingScreens::of(*w).return_screens[ListingScreens::kBackToLookup] = back_here;
    ListingScreens::of(*w).browse_sub(ListingScreens::kBackToLookup);
    return;
  }
  profile_return_screens[kProfileToList] = back_here;
  view_user(entry.text, kProfileToList);
}

void ProfileScreens::close_users() {
  MainWindow* w = &window();
  discard_screen(userspanel);
  userspanel = nullptr;
  // The lookup options were discarded when a row was chosen, so they are built anew here, whereas
  // the subreddit list below still exists and is just shown again.
  if (kl == kUsersToLookup) {
    redditors_list();
    return;
  }
  if (kl == kUsersToSubredditList && w->subpanel) {
    w->showpanel(w->subpanel);
    if (w->subreddits) w->subreddits->SetFocus();
    return;
  }
  // Also the fallback when the subreddit list was the way back but its panel no longer exists.
  show_home(*w);
}
