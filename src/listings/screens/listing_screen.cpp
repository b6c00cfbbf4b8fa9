/*
 * Lays out the listing view in a single row and passes what the user does there on to the window's
 * ListingScreens, WikiScreens and ModerationScreens. The constructor creates the row first, then
 * the post list and the sort list in it; add_title_and_buttons later names the post list and
 * appends buttons to the same row. Which source is open is read from g.subr at that later moment,
 * so it must be set by then.
 */
#include "listings/screens/listing_screen.h"

#include <wx/sizer.h>

#include <iostream>
#include <string>

#include "core/g.h"
#include "core/logic/sorts.h"
#include "core/logic/sources.h"
#include "core/main_window.h"
#include "core/ui/accessible.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "listings/listing_screens.h"
#include "moderation/moderation_screens.h"
#include "wiki/wiki_screens.h"

namespace {

constexpr const char* kListingHelp =
    "This is a list of posts. Open the post by pressing enter on it. you can also see more "
    "options with the post by pressing the context key, (f10 on some systems) such as "
    "reporting, cross posting, awarding and editing. to upvote this post, press control up "
    "arrow. To downvote this post, press control down arrow. To clear your vote, press control "
    "backspace.";

}  // namespace

ListingScreen::ListingScreen(MainWindow& win, const SortPreference& shown,
                             Clock::time_point started)
    : Screen(&win, wxWANTS_CHARS), started_(started) {
  help = kListingHelp;
  // Must come before the two calls below, which add their controls to this row.
  row_ = labelled_row("Subreddit content.");
  add_posts(win);
  add_sorts(win, shown);
}

void ListingScreen::add_posts(MainWindow& win) {
  posts = add_list(row_, "Post list.", [&win](long i) { ListingScreens::of(win).pre_thread(i); });
  posts->SetColumnTitle("Subreddit Content.");
  // Selection and keys go to the handlers the home screen's stream shares with post lists. The
  // handler bound last runs first: the selection's sounds, then its reading.
  posts->Bind(wxEVT_LIST_ITEM_SELECTED,
              [&win](wxListEvent& e) { ListingScreens::of(win).doomscroll(&e); });
  posts->Bind(wxEVT_LIST_ITEM_SELECTED,
              [&win](wxListEvent& e) { ListingScreens::of(win).play_vote(e); });
  posts->Bind(wxEVT_LIST_KEY_DOWN,
              [&win](wxListEvent& e) { ListingScreens::of(win).commentviews(e); });
  // The menu acts on the focused row, also when the mouse clicked another.
  posts->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK,
              [&win](wxListEvent&) { ListingScreens::of(win).submissioncontext(); });
}

void ListingScreen::add_sorts(MainWindow& win, const SortPreference& shown) {
  add_label(row_, "Sort by.");
  // Captures this and reads sorts only on activation, because the member is not assigned until
  // add_list returns. The sort is handed on as the row's text, not its index, so the labels must
  // be ones change_sort understands.
  sorts = add_list(row_, "Sort by.", [&win, this](long i) {
    ListingScreens::of(win).change_sort(sorts->GetItemText(i));
  });
  sorts->SetColumnTitle("Sort By.");
  for (std::string_view label : listings::kSortLabels) sorts->Append(ui::wx(label));
  // A negative row means that the shown sort has no entry in the list; no row is then marked.
  if (const int marked = listings::sort_row(shown); marked >= 0) sorts->SetCurrent(marked);
}

void ListingScreen::add_title_and_buttons(MainWindow& win, const std::optional<wxString>& title) {
  name_posts(title);
  note_time();
  add_buttons(win);
}

// The given title wins, then the source's own title, then "Front Page".
void ListingScreen::name_posts(const std::optional<wxString>& title) {
  wxString name = "Front Page";
  if (title) {
    name = *title;
  } else if (g.subr) {
    try {
      if (std::optional<std::string> own = g.subr->title()) name = ui::wx(*own);
    } catch (const std::exception&) {
      // A source whose record cannot be read keeps the front page's name.
    }
  }
  ui::set_accessible_name(posts, name);
}

// Adds the buttons in their reading order. Without a subreddit only "New Post." appears; a flag
// without a value counts as false and leaves its button out.
void ListingScreen::add_buttons(MainWindow& win) {
  add_button(row_, "New Post.", [&win] { ListingScreens::of(win).new_post(); });
  listings::SubredditSource* subreddit = g.subr ? g.subr->as_subreddit() : nullptr;
  if (subreddit) add_button(row_, "Search.", [&win] { ListingScreens::of(win).search_r(); });
  note_time();
  if (subreddit && subreddit->flag("wiki_enabled").value_or(false))
    add_button(row_, "Wiki.", [&win] { WikiScreens::of(win).view_wiki2(); });
  note_time();
  if (subreddit) add_button(row_, "Rules.", [&win] { ListingScreens::of(win).show_rules(); });
  note_time();
  if (subreddit && subreddit->flag("user_is_moderator").value_or(false))
    add_button(row_, "Moderation.", [&win] { ModerationScreens::of(win).mod_inbox(); });
  // The count stays 0 when the request fails, which gives the same result as a subreddit without
  // widgets.
  if (subreddit) {
    int widgets = 0;
    try {
      widgets = listings::bar_widget_count(*subreddit);
    } catch (const std::exception&) {
      // Without its widgets the subreddit simply gets no button for them.
    }
    if (widgets > 0)
      add_button(row_, "Top and side bar items.", [&win] { ListingScreens::of(win).topside(); });
  }
}

// Prints fractional seconds, so 1500 ms reads 1.5; endl flushes, so each time shows up at once.
void ListingScreen::note_time() const {
  std::cout << std::chrono::duration<double>(Clock::now() - started_).count() << std::endl;
}
