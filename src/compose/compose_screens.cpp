// The drafts screen's part of the main window: opening it, loading its drafts on a worker, and
// opening or deleting a draft.
#include "compose/compose_screens.h"

#include <stdexcept>

#include "compose/screens/drafts_screen.h"
#include "compose/screens/post_dlg.h"
#include "core/g.h"
#include "core/globals.h"
#include "core/main_window.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "core/ui/worker.h"
#include "reddit/api.h"
#include "reddit/posting.h"

void ComposeScreens::draftlist() {
  MainWindow* w = &window();
  if (w->homepanel) w->homepanel->Hide();
  auto* screen = new DraftsScreen(*w);
  draftpanel = screen;
  drafts = screen->list;
  w->showpanel(screen);
  screen->list->SetFocus();
  const long id = thread_pool.begin(thread_pool.id1);
  g.drafts.clear();
  ui::run_worker("drafts loader", [w, id, client = g.reddit, guard = ui::ScreenGuard(screen)] {
    ComposeScreens::of(*w).load_drafts(id, client, guard);
  });
}

void ComposeScreens::load_drafts(long id, std::shared_ptr<reddit::Client> client,
                                 ui::ScreenGuard screen) {
  if (!client) throw std::logic_error("Nobody is signed in.");
  MainWindow* w = &window();
  // Not caught: a failed fetch goes to the crash reporter, and "Back." stays.
  for (reddit::SavedDraft& d : reddit::drafts(*client)) {
    if (!ThreadPool::current(thread_pool.id1, id)) return;
    screen.post(
        [w, id, d = std::move(d)]() mutable { ComposeScreens::of(*w).add_draft(id, std::move(d)); },
        "drafts loader");
  }
  screen.post([w] { w->Refresh(); }, "drafts loader");
}

void ComposeScreens::add_draft(long id, reddit::SavedDraft draft) {
  // Checked here, on the GUI thread: a newer load or a left screen takes nothing more.
  if (!ThreadPool::current(thread_pool.id1, id) || !drafts) return;
  const long row = static_cast<long>(g.drafts.size());
  drafts->InsertItem(row, ui::wx(draft.draft.title()));
  g.drafts.push_back(std::move(draft));
}

void ComposeScreens::edit_draft(long row) {
  MainWindow* w = &window();
  if (row < 0) return;
  if (g.drafts.empty() || row >= static_cast<long>(g.drafts.size())) {
    thread_pool.id1 = -1;  // a load still running adds nothing more
    if (draftpanel) draftpanel->Destroy();
    draftpanel = nullptr;
    drafts = nullptr;
    if (w->homepanel) w->showpanel(w->homepanel);
    if (w->homelist) w->homelist->SetFocus();
    return;
  }
  const reddit::SavedDraft& d = g.drafts[static_cast<size_t>(row)];
  const wxString title = ui::wx(d.draft.title());
  const wxString body = ui::wx(d.draft.body());
  // A link draft keeps its address in its body.
  const bool as_link = d.draft.kind_of_post() == "link";
  if (d.subreddit) {
    new_post({{*d.subreddit, d.subreddit->display_name()}}, 0, title, body, 1, as_link);
    return;
  }
  // A draft written for no subreddit is posted where the user chooses, as from the home list.
  std::vector<compose::SubredditChoice> pairs;
  try {
    if (g.reddit) pairs = compose::subreddit_choices(reddit::subscribed(*g.reddit));
  } catch (const std::exception&) {
    pairs.clear();
  }
  new_post(std::move(pairs), 0, title, body, 1, as_link);
}

void ComposeScreens::delete_focused_draft() {
  if (!drafts || !g.reddit) throw std::logic_error("There is no drafts screen.");
  const long row = drafts->GetFocusedItem();
  if (row < 0 || row >= static_cast<long>(g.drafts.size()))
    throw std::logic_error("No draft is chosen.");
  reddit::delete_draft(*g.reddit, g.drafts[static_cast<size_t>(row)].draft.id());
  g.drafts.erase(g.drafts.begin() + row);
  drafts->DeleteItem(row);
  window().Refresh();
}
