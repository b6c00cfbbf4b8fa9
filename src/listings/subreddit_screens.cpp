// The subreddit list: the subscriptions, rows a lookup adds, opening a subreddit and the way back.
#include "listings/subreddit_screens.h"

#include <wx/timer.h>

#include "core/g.h"
#include "core/globals.h"
#include "core/main_window.h"
#include "core/ui/discard.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "errors/error_log.h"
#include "listings/listing_screens.h"
#include "listings/logic/loader.h"
#include "listings/screens/subreddit_list_screen.h"

SubredditScreens::SubredditScreens() = default;
SubredditScreens::~SubredditScreens() = default;

void SubredditScreens::list_subscriptions() {
  MainWindow* w = &window();
  std::vector<std::shared_ptr<listings::Source>> sequence;
  try {
    sequence = listings::subscriptions(g.reddit, ListingScreens::of(*w).front_page());
  } catch (const std::exception& e) {
    send_error2(e, "An error occurred while fetching your subscriptions.");
  }
  if (w->homepanel) w->homepanel->Hide();
  list_subs(kFromSubscriptions, std::move(sequence));
}

void SubredditScreens::list_subs(int num, std::vector<std::shared_ptr<listings::Source>> rlist) {
  MainWindow* w = &window();
  // A list left hidden behind a listing is replaced by this one.
  discard_screen(window().subpanel);
  auto* screen = new SubredditListScreen(*w, num == kFromSubscriptions);
  window().subpanel = screen;
  window().subreddits = screen->list;
  g.subs.origin = num;
  g.subs.subreddits = std::move(rlist);
  for (const auto& subreddit : g.subs.subreddits)
    window().subreddits->Append(ui::wx(listings::subscription_row(*subreddit, g.sml)));
  window().subreddits->Append(listings::kBack);
  window().subreddits->SetCurrent(0);
  // A listing opened from this list comes back to it.
  ListingScreens::of(*w).return_screens[ListingScreens::kBackToSubredditList] = [this, w] {
    if (!window().subpanel) return false;
    w->showpanel(window().subpanel);
    if (window().subreddits) window().subreddits->SetFocus();
    return true;
  };
  w->showpanel(screen);
  window().subreddits->SetFocus();
}

void SubredditScreens::change_subreddit(long row) {
  if (row < 0 || row >= static_cast<long>(g.subs.subreddits.size())) return;
  g.subr = g.subs.subreddits[static_cast<size_t>(row)];
  window().Refresh();
}

void SubredditScreens::view_subreddit(std::optional<long> activated) {
  MainWindow* w = &window();
  if (!w->subreddits) return;
  // A screen reader may activate a row without moving the focus to it first.
  const long row = activated.value_or(w->subreddits->GetFocusedItem());
  if (row < 0) return;
  if (row < static_cast<long>(g.subs.subreddits.size())) {
    w->subpanel->Hide();
    g.subr = g.subs.subreddits[static_cast<size_t>(row)];
    ListingScreens::of(*w).browse_sub(ListingScreens::kBackToSubredditList);
    return;
  }
  thread_pool.id1 = -1;  // a lookup still loading into this list adds nothing more
  discard_screen(w->subpanel);
  w->subpanel = nullptr;
  if (g.subs.origin != kFromSubscriptions && show_lookup_menu()) return;
  // The subscriptions list, or a menu that no longer exists: the home screen.
  if (!w->homepanel) return;
  w->showpanel(w->homepanel);
  if (w->homelist) w->homelist->SetFocus();
}

void SubredditScreens::force_home() {
  MainWindow* w = &window();
  if (!w->subreddits) return;
  w->subreddits->SetCurrent(w->subreddits->GetItemCount() - 1);
  view_subreddit();
}

bool SubredditScreens::show_lookup_menu() {
  MainWindow* w = &window();
  if (!w->panel) return false;
  w->showpanel(w->panel);
  if (rlist) rlist->SetFocus();
  return true;
}

void SubredditScreens::append_sub(long generation, listings::LookupRow row) {
  MainWindow* w = &window();
  if (!ThreadPool::current(thread_pool.id1, generation) || !w->subreddits) return;
  g.subs.subreddits.push_back(std::move(row.subreddit));
  w->subreddits->InsertItem(w->subreddits->GetItemCount() - 1, ui::wx(row.text));
  if (w->subreddits->GetItemCount() == 2) w->subreddits->SetCurrent(0);
  window().Refresh();
}
