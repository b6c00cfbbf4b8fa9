// Showing the listing screen, its keys, opening its posts and the way back.
#include "listings/listing_screens.h"

#include <wx/app.h>

#include "core/g.h"
#include "core/globals.h"
#include "core/main_window.h"
#include "core/quick_info_keys.h"
#include "core/ui/discard.h"
#include "core/ui/keys.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "errors/error_log.h"
#include "listings/screens/listing_screen.h"
#include "post/post_screens.h"

namespace {

constexpr const char* kCannotList = "I can't access this subreddit, maybe it is restricted?";

}  // namespace

// browse_sub calls this before it tests g.subr, so the source pointer handed to unique() may be
// null.
SortPreference ListingScreens::sort_preference_for_source() const {
  return window().unique(g.subr.get(), &SubredditOptions::sp, g.sort_preference);
}

int ListingScreens::page_size_for_source() const {
  return window().unique(g.subr.get(), &SubredditOptions::limit, g.limit);
}

// Builds the screen first, then the request, and only then shows the result. The order matters
// because fill_creddit writes into window().creddit and returns at once when there is none. Rows
// arrive later from a worker, so the screen can appear holding only "Back.".
void ListingScreens::browse_sub(int event, std::optional<wxString> title,
                                listings::ReadySource search) {
  MainWindow* w = &window();
  // Taken before any work so that the time noted at the end covers building the screen and
  // preparing the request.
  const auto started = ListingScreen::Clock::now();

  // A listing screen left hidden behind a post screen is replaced by this one.
  discard_screen(window().subredditpanel);

  backto = event;
  commentview.clear();
  const SortPreference u = sort_preference_for_source();
  shown_sort_ = u;
  auto* screen = new ListingScreen(*w, u, started);
  window().subredditpanel = screen;
  window().creddit = screen->posts;
  try {
    if (!g.subr) throw std::logic_error("There is no listing to show.");
    listings::Request request = [&] {
      if (search) return search(u.time_filter);
      try {
        return g.subr->listing(u.sort, u.time_filter, page_size_for_source());
      } catch (const std::exception&) {
        // Sources over a fixed listing take no page size; they list with the client's default.
        return g.subr->listing(u.sort, u.time_filter, std::nullopt);
      }
    }();
    // Keeps a copy of the request, because the next line moves it into the loader.
    callafter = request;
    fill_creddit(std::move(request));
  } catch (const std::exception& e) {
    // The calling screen hid itself already: bring it back rather than an empty listing.
    window().subredditpanel = nullptr;
    screen->Destroy();
    send_error2(e, kCannotList);
    // Uses the same code that backto was set to, so a failed opening ends where escape would have
    // led.
    go_back(event);
    return;
  }
  sort_by = screen->sorts;
  screen->add_title_and_buttons(*w, title);

  bind_subreddit(screen);
  w->showpanel(screen);
  window().creddit->SetFocus();
  screen->note_time();
}

void ListingScreens::bind_subreddit(Screen* panel) {
  MainWindow* w = &window();
  ui::KeyTable keys = Screen::keys(*w, "listing");
  keys.add(wxACCEL_CTRL, WXK_UP, "upvote", [this](wxCommandEvent&) { upvote_submission(); });
  keys.add(wxACCEL_CTRL, WXK_DOWN, "downvote", [this](wxCommandEvent&) { downvote_submission(); });
  keys.add(wxACCEL_CTRL, WXK_BACK, "clear vote",
           [this](wxCommandEvent&) { clear_vote_submission(); });
  keys.add(wxACCEL_CTRL, 116, "report", [this](wxCommandEvent&) { report_submission(); });
  keys.add(wxACCEL_NORMAL, WXK_DELETE, "delete", [this](wxCommandEvent&) { delete_submission(); });
  // Without a row, pre_thread takes the way back whatever row is focused.
  keys.add(wxACCEL_NORMAL, WXK_ESCAPE, "back", [this](wxCommandEvent&) { pre_thread({}); });
  keys.add(wxACCEL_ALT, 110, "new post", [this](wxCommandEvent&) { new_post(); });
  keys.add(wxACCEL_CTRL, 110, "new post", [this](wxCommandEvent&) { new_post(); });
  keys.add(wxACCEL_ALT, 115, "search", [this](wxCommandEvent&) { search_r(); });
  // The setting's label asks for Control: true means the digits need it.
  const int info_flags = g.ctrldown ? wxACCEL_CTRL : wxACCEL_NORMAL;
  add_quick_info_keys(keys, *w, info_flags);
  panel->accel_tbl = keys.install(w);
}

// Handles both an activated row and, with no row, the way back. Posts fill the first rows,
// followed by the load entry once a page has finished, and "Back." is last. With 25 posts, row 10
// opens a post, row 25 loads more and row 26 goes back. While the page is still loading, row 25 is
// "Back.", which is why the text is compared and not just the index.
void ListingScreens::pre_thread(std::optional<long> row) {
  MainWindow* w = &window();
  const long posts = static_cast<long>(g.subrc.size());
  // No row counts as the position just past the last post, so it can never open one.
  const long pos = row.value_or(posts);
  const wxString text = row && w->creddit ? w->creddit->GetItemText(*row) : wxString();
  if (pos >= posts && row && text == listings::kLoadMore) {
    load_more();
    return;
  }
  // With no posts listed, any row but the load entry leaves, so an empty or failed listing cannot
  // trap the user.
  if (posts == 0 || (pos >= posts && (!row || text == listings::kBack))) {
    discard_screen(w->subredditpanel);
    w->subredditpanel = nullptr;
    thread_pool.id1 = -1;  // a load still running delivers nothing more
    go_back(backto);
    return;
  }
  // A row past the posts that matched neither entry above is ignored, which keeps open_post's
  // index within g.subrc.
  if (pos < posts) open_post(pos);
}

void ListingScreens::open_post(long row) {
  MainWindow* w = &window();
  // Hidden and not discarded, so the listing and its position survive while the post is read.
  // browse_sub discards it if another listing is opened instead.
  if (w->subredditpanel) w->subredditpanel->Hide();
  w->post = g.subrc[static_cast<size_t>(row)];
  PostScreens::of(*w).view_thread(PostScreens::kToPostList);
}

// A return screen registered for the code goes first, and its callback must return true to count
// as shown. With no entry, an empty callback or a false result, the home panel is shown.
void ListingScreens::go_back(int code) {
  MainWindow* w = &window();
  if (auto it = return_screens.find(code);
      it != return_screens.end() && it->second && it->second()) {
    return;
  }
  if (!w->homepanel) return;
  w->showpanel(w->homepanel);
  if (w->homelist) w->homelist->SetFocus();
}
