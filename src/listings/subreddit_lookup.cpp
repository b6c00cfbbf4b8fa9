// The subreddit lookup menu: each row finds subreddits (a worker lists them) or creates one.
#include <wx/msgdlg.h>

#include "compose/screens/ask.h"
#include "core/g.h"
#include "core/globals.h"
#include "core/main_window.h"
#include "core/ui/discard.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "core/ui/worker.h"
#include "errors/error_log.h"
#include "listings/screens/lookup_menu_screen.h"
#include "listings/listing_screens.h"
#include "listings/subreddit_screens.h"
#include "reddit/api.h"

namespace {

using listings::Lookup;

// Hands a lookup's rows to the GUI thread, where each is dropped when the list is gone or the
// lookup is no longer the running list load.
class ListSink : public listings::LookupSink {
 public:
  // The guard is tied to the list these rows are meant for, and the generation to the load that
  // produces them. Both are fixed here, so a later lookup cannot redirect this one's rows.
  ListSink(MainWindow* window, ui::ScreenGuard list, long generation)
      : window_(window), list_(std::move(list)), generation_(generation) {}

  // Turns false once thread_pool.id1 no longer matches this generation, for example after "Back."
  // in the list sets it to -1.
  bool current() override { return ThreadPool::current(thread_pool.id1, generation_); }

  void row(listings::LookupRow row) override {
    // The row is moved into the closure, which is mutable so that the row can be moved out again.
    // append_sub tests the generation once more, because the load may be replaced while the row
    // waits in the queue.
    list_.post(
        [w = window_, gen = generation_, row = std::move(row)]() mutable {
          SubredditScreens::of(*w).append_sub(gen, std::move(row));
        },
        "subreddit lookup");
  }

  void failed(std::exception_ptr error) override {
    send_error2(error, "An error occurred while fetching your requested subreddit list.");
  }

 private:
  MainWindow* window_;
  ui::ScreenGuard list_;
  long generation_;
};

// A page of subreddits, fetched by the worker.
listings::LookupResult listing_of(const char* which, reddit::Params extra = {}) {
  return listings::LookupResult::of_listing(
      listings::Request(g.reddit, reddit::subreddit_list(*g.reddit, which, std::move(extra))));
}

wxString ask_for(const wxString& prompt) { return ask(prompt, prompt); }

}  // namespace

// The menu stays alive in w->panel, merely hidden, while a list it opened is showing. That is what
// show_lookup_menu brings back, so only a new menu or the "Back." row discards it.
void SubredditScreens::subreddit_list() {
  MainWindow* w = &window();
  if (w->homepanel) w->homepanel->Hide();
  discard_screen(w->panel);
  auto* screen = new LookupMenuScreen(*w);
  w->panel = screen;
  rlist = screen->list;
  // A listing opened from the lookups comes back to the menu.
  ListingScreens::of(*w).return_screens[ListingScreens::kBackToLookup] = [this] {
    return show_lookup_menu();
  };
  w->showpanel(screen);
  rlist->SetFocus();
}

void SubredditScreens::run_rlist(long row) {
  MainWindow* w = &window();
  // The row becomes an enum value below, so it must first be known to lie inside kLookupRows; -1,
  // for no row, stops here too.
  if (row < 0 || row >= static_cast<long>(listings::kLookupRows.size())) return;
  listings::LookupResult result;
  // A case that breaks leaves a result for the worker and opens a new list. A case that returns
  // leaves the current list load alone: an empty answer, a creation, a failed name or "Back.".
  switch (static_cast<Lookup>(row)) {
    case Lookup::default_subreddits:
      result = listing_of("subreddits/default");
      break;
    case Lookup::popular:
      result = listing_of("subreddits/popular");
      break;
    case Lookup::premium:
      result = listing_of("subreddits/premium");
      break;
    case Lookup::recommended: {
      // Asked at once; a failure is left to the handler of failures nobody handles.
      std::vector<std::string> feed;
      // Without a stream the feed stays empty and the recommendations are asked for with no names
      // to go by.
      if (g.stream) feed = g.stream->subreddit_names();
      result = listings::LookupResult::of_names(g.reddit,
                                                reddit::recommended_subreddits(*g.reddit, feed));
      break;
    }
    case Lookup::search: {
      const wxString query = ask_for("Please enter something to search for.");
      if (query.empty()) return;
      result = listing_of("subreddits/search", {{"q", ui::utf8(query)}});
      break;
    }
    case Lookup::random:
      // The random name is asked for on this thread and becomes a list of one. A failure passes to
      // the caller before any list has been replaced.
      result = listings::LookupResult::of_names(g.reddit, {reddit::random_subreddit(*g.reddit)});
      break;
    case Lookup::moderated:
      result = listing_of("subreddits/mine/moderator");
      break;
    case Lookup::new_subreddit: {
      const wxString name = ask_for("Please enter the name of the subreddit you wish to create.");
      if (name.empty()) return;
      try {
        reddit::create_subreddit(*g.reddit, ui::utf8(name), ui::utf8(name));
        show_dialog("Subreddit created!", "Great!", wxOK | wxICON_INFORMATION);
      } catch (const std::exception& e) {
        send_error2(e, "I couldn't create that subreddit.");
      }
      return;
    }
    case Lookup::specific: {
      const wxString name = ask_for("Please enter the name of a subreddit.");
      if (name.empty()) return;
      try {
        // Looked up before the list is opened, so a name that fails is explained while the menu is
        // still on screen.
        result = listings::LookupResult::of_record(
            g.reddit, reddit::subreddit_about(*g.reddit, ui::utf8(name)));
      } catch (const std::exception& e) {
        send_error2(e, "I couldn't find a subreddit by that name.");
        return;
      }
      break;
    }
    case Lookup::back:
      // The menu's own row: it goes once this event is over.
      discard_screen(w->panel);
      // With the pointer cleared, show_lookup_menu answers false instead of showing a discarded
      // screen.
      w->panel = nullptr;
      w->gohome();
      return;
  }
  // The order matters. The new generation makes rows of an earlier load stale, list_subs then
  // builds a list holding "Back." alone, and only after that can threaded_load tie its sink to
  // window().subreddits. The first row arriving goes in at index 0, ahead of "Back.", which makes
  // two items and puts the selection on it.
  const long generation = thread_pool.begin(thread_pool.id1);
  if (w->panel) w->panel->Hide();
  list_subs(kFromLookup, {});
  threaded_load(std::move(result), generation);
}

void SubredditScreens::threaded_load(listings::LookupResult t, long id) {
  auto sink = std::make_shared<ListSink>(&window(), ui::ScreenGuard(window().subreddits), id);
  // Read here on the GUI thread, so the worker uses its own copy and a setting changed meanwhile
  // does not alter rows halfway through.
  const bool sml = g.sml;
  ui::run_worker("subreddit lookup",
                 [t = std::move(t), sml, sink] { listings::load_lookup(t, sml, *sink); });
}
