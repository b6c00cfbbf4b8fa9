// The subreddit lists part of the main window: the subscriptions, the lookup menu and the lists
// its lookups fill on a worker, opening a listed subreddit, and unsubscribing from all.
#pragma once

#include <wx/weakref.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/mywin_part.h"
#include "listings/logic/subreddit_lists.h"

class Screen;
class wxGauge;
class wxTimer;
namespace ui {
class ReportList;
}

class SubredditScreens : public MywinPart<SubredditScreens> {
 public:
  // Where a subreddit list came from (g.subs.origin): where its "Back." leads.
  enum Origin { kFromSubscriptions = 1, kFromLookup = 2 };

  SubredditScreens();
  ~SubredditScreens();

  // ---- The lists ----------------------------------------------------------------------------
  // "My Subscriptions.": fetches them (on this thread), hides the home screen and lists them
  // after the front page. A failed fetch is explained and the list holds "Back." alone.
  void list_subscriptions();
  // Builds and shows the subreddit list of `rlist` (its origin `num`); the caller hides the
  // screen it leaves.
  void list_subs(int num, std::vector<std::shared_ptr<listings::Source>> rlist);
  // Selection of row `row`: its subreddit becomes g.subr ("Back." changes nothing).
  void change_subreddit(long row);
  // Enter on `row` (none: the focused row): its subreddit's listing opens (its "Back." returns
  // here); on "Back." the list goes and the screen it came from comes back.
  void view_subreddit(std::optional<long> row = std::nullopt);
  // Escape: "Back.".
  void force_home();

  // ---- The subreddit menu and what it opens ------------------------------------------------
  // The list's context menu on row `row` (-1: no row has the focus): the commands for that
  // subreddit; nothing on "Back." and on the front page.
  void redditcontext(long row);
  // "Subscribe." / "Unsubscribe.": by the subscription state of g.subr, which selecting the row
  // made the menu's subreddit (the post list's menu has no subreddit list to look at). Failures
  // pass to the caller.
  void _manage_sub();
  // "Description.": the menu's subreddit's description on a screen of its own.
  void show_description();
  void closedesc();
  // "List The Moderators.": their names on "Redditors.", whose "Back." returns to this list.
  // A list that cannot be fetched passes its failure to the caller.
  void show_mods();
  // "Send a message to The Moderators.": asks for a subject and a body and sends them.
  void mail_mods();
  // "Subreddit specific format options.": the menu's subreddit's options screen.
  void format_options();

  // ---- The lookup menu ----------------------------------------------------------------------
  // "Subreddits.": hides the home screen and shows the menu (kept in Mywin::panel).
  void subreddit_list();
  // Carries out menu row `row` (listings::Lookup).
  void run_rlist(long row);
  // Starts the worker that walks lookup `t` into the list under generation `id`.
  void threaded_load(listings::LookupResult t, long id);
  // A row the worker posted; dropped unless `generation` is still the running list load.
  void append_sub(long generation, listings::LookupRow row);

  // ---- Unsubscribe from all -----------------------------------------------------------------
  // The subscriptions list's button: after a Yes, the progress screen while a worker drops
  // every subscription; the list comes back when it is done.
  void unsuball();
  // The progress screen's timer: shows the progress, and closes the screen once the job ended.
  void wprog2();

  // ---- Fields -------------------------------------------------------------------------------
  wxWeakRef<ui::ReportList> rlist;       // the lookup menu's list (its screen is Mywin::panel)
  wxWeakRef<Screen> lpanel;              // the progress screen
  wxWeakRef<wxGauge> progress;           // its gauge
  std::unique_ptr<wxTimer> timer2;       // its timer, every 100 ms
  // The running unsubscription: its progress and failure, shared with its worker.
  std::shared_ptr<listings::UnsubscribeJob> prog;
  wxWeakRef<Screen> descpanel;  // the description screen
  // The wait after each unsubscription.
  std::chrono::milliseconds unsubscribe_pause{1000};

 private:
  // Shows the lookup menu again with its list focused; false when it is gone.
  bool show_lookup_menu();
  // The subreddit of the row the menu opened on; null when that row holds none.
  listings::SubredditSource* menu_subreddit() const;
};
