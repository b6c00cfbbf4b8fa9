// The listings part of the main window: the home list's commands, opening the listing screen
// (listings/screens/listing_screen.h), its keys, and the loading of its pages on a worker.
#pragma once

#include <wx/string.h>
#include <wx/weakref.h>

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/g.h"
#include "core/logic/sources.h"
#include "core/mywin_part.h"
#include "listings/logic/loader.h"
#include "listings/logic/post_menu.h"
#include "listings/logic/preview.h"
#include "listings/logic/subreddit_info.h"
#include "reddit/url.h"

class Screen;
class wxListEvent;
class wxTimer;
namespace reddit {
class CommentForest;
}
namespace ui {
class ReportList;
}

class ListingScreens : public MywinPart<ListingScreens> {
 public:
  // Return codes of the listing screen (backto): where "Back." and Escape lead.
  enum ReturnCode {
    kBackToSubredditList = 0,
    kBackToLookup = 2,
    kBackToProfile = 4,
    kBackToProfileToo = 5,
    kBackToHome = 6,
    kBackToPost = 7,
  };

  // ---- The listing screen -------------------------------------------------------------------
  // Builds and shows the listing screen for g.subr and starts loading its first page. `event` is
  // the return code, `title` the post list's name (none: the source's own title), `search` a
  // ready listing shown instead of the source's sorted one. When the listing cannot even be
  // requested, the failure is explained and the calling screen comes back.
  void browse_sub(int event = 0, std::optional<wxString> title = std::nullopt,
                  listings::ReadySource search = {});
  // The listing screen's keys, stored in the panel's accel_tbl. Called again by a screen that
  // returns to the listing (the post screen), which then shows the panel and focuses creddit.
  void bind_subreddit(Screen* panel);
  // Activation of a post list row (`row`), or Escape (no row): "Load More." loads the next page,
  // "Back." and Escape leave the screen by backto, a post opens.
  void pre_thread(std::optional<long> row);

  // "New Post." (Alt+N, Ctrl+N): the post editor over the subscriptions with the listing's
  // subreddit chosen; the listing is reloaded after a post. A listing of no single subreddit
  // offers the subscriptions as the home list does.
  void new_post();

  // ---- The home list's listings --------------------------------------------------------------
  // Each opens its listing with "Back." leading home; a failure to find the signed-in user's
  // name is explained and leaves the home screen as it was.
  void open_front_page();
  // One of the signed-in user's own listings (saved, upvoted), which have no sorts of their own.
  void open_personal(const char* which, const char* caption);
  void open_submissions();
  void open_hidden();
  void open_all();
  // Asks for a query and lists r/all's search for it.
  void search_all();
  // The post editor over the user's subscriptions, none chosen.
  void new_post_to_subscriptions();

  // ---- Loading ------------------------------------------------------------------------------
  // Shows listing `e` from its first page, replacing the list's rows.
  void fill_creddit(listings::Request e);
  // Starts the worker that loads one page of `e` under generation `id`; `y` is the row number of
  // its first row (posts already listed + 1), `aware` marks a later page.
  void load_sub(long id, listings::Request e, int y, bool change_focus = false, bool aware = false);
  // Rows a loader posted; dropped unless `generation` is still the running list load.
  void insert_sub(long generation, std::vector<listings::PostRow> rows);
  // A loader's page is done: the "Load More." row (`row` 1 focuses it), then, with
  // `change_focus`, the first row of the page (index `base`) unless the user chose a post.
  void finish_page(long generation, int row, bool change_focus, int base);
  // "Load More.": the next page after the last post listed.
  void load_more();
  // The sort list's activation: lists the source sorted by `label` from its first page.
  void change_sort(const wxString& label);
  // The source's listing by the sort list's focused sort with the global page size and the
  // query pairs `params`: what reloads the list from its first page. Throws when the source
  // cannot give it.
  listings::Request callstr(const reddit::Params& params = {});

  // ---- Post-list actions -------------------------------------------------------------------
  // Selection of a post row: the comment cue and the sound of the user's vote; passes the event
  // on to doomscroll.
  void play_vote(wxListEvent& event);
  // Selection in the post list or "Stream." (`event`, null when called directly): in scrolling
  // mode the walk starts again at the post and the post's text is spoken, 50 ms later without
  // interrupting, or at once (`immediate`), interrupting.
  void doomscroll(wxListEvent* event, bool immediate = false);
  // "Search." and Alt+S: the search dialog for g.subr; its result fills the post list.
  void search_r();
  // "Change flair." of the focused post, in the post's own subreddit.
  void change_flair();
  // Unsubscribes from g.subr (leaving the feed first) and subscribes to it (joining the feed
  // first). Their requests are not guarded: a failure goes to the caller.
  void un_sub();
  void do_sub();

  // ---- Votes, report and deletion of the focused post (Ctrl+Up, Ctrl+Down, Ctrl+Backspace,
  // Ctrl+T, Delete); a focused row that is no post does nothing ----------------------------
  // `dir` 1 upvotes, -1 downvotes (both sent by the background worker), 0 clears at once; a
  // vote the post has already is refused.
  void vote_submission(int dir);
  void upvote_submission() { vote_submission(1); }
  void downvote_submission() { vote_submission(-1); }
  void clear_vote_submission() { vote_submission(0); }
  // Asks the reason, then reports the post.
  void report_submission();
  // Deletes the user's own post after asking, then lists the listing again from its first
  // page; another's post is refused without a request.
  void delete_submission();
  // The entry of g.subrc on the post list's focused row; null for no row or a command row.
  reddit::Post* focused_post();

  // ---- The post list's context menu (the menu key, Shift+F10, a right click) ---------------
  // The actions on the focused post's row (sevent); "No item was selected." without a focused
  // row, nothing on a command row.
  void submissioncontext();
  // Hides the focused post (unhides a hidden one) and takes its row and entry away together.
  void hidepost();
  // The crossposting dialog for the post the menu opened on.
  void do_crosspost();
  // What the menu's rows depend on besides the post; asks Reddit for what it does not know yet.
  listings::PostMenuContext post_menu_context(const reddit::Post& post);

  // ---- Rules and widgets -------------------------------------------------------------------
  // "Rules.": the rules of g.subr as one rendered text in place of the listing.
  void show_rules();
  // "Close." and Escape there: back to the listing, its post list focused.
  void closerules();
  // "Top and side bar items.": the widgets g.subr's listing fetched, one row each.
  void topside();
  void closewidgets();
  // Enter on widget row `row`: a text's viewer, a button's link, or the rules.
  void activate_widget(long row);

  // ---- Quick comment preview (scrolling mode) ------------------------------------------------
  // Key-down in the post list or "Stream.": Alt+arrows walk the focused post's comments.
  void commentviews(wxListEvent& event);
  // The post of the focused row of the list that has the keyboard focus; with `refresh` the
  // row's record is replaced by the post fetched anew (its comments kept for the walk).
  std::optional<reddit::Post> _get_sub(bool refresh = false);
  // The item the walk is on, or null.
  reddit::NodePtr get_v_comment();
  // Speaks one comment (or placeholder) without interrupting, then the reply cue.
  void speak_comment(const reddit::NodePtr& current);

  // ---- Sources ------------------------------------------------------------------------------
  // The client's front page: one object per signed-in client, so its title stays once set.
  std::shared_ptr<listings::FrontPage> front_page();

  // ---- Fields -------------------------------------------------------------------------------
  wxWeakRef<ui::ReportList> sort_by;           // its sort list
  int backto = kBackToHome;                    // the return code of the screen on show
  std::optional<listings::Request> callafter;  // the request the screen or a sort change made
  std::optional<listings::Request> lastload;   // the first page of the listing on screen
  std::string rn;  // "%subreddit, " on the front page: rows begin with their subreddit
  int is_col = 0;  // every load sets it to 0
  std::vector<nlohmann::json> flairs;   // post flair a user may pick in the subreddit on screen
  listings::CommentPath commentview;    // the preview's place in the focused post's comments
  wxWeakRef<Screen> rpanel;             // the rules screen
  wxWeakRef<Screen> wpanel;             // the Widgets screen
  wxWeakRef<ui::ReportList> widgets;    // its list
  std::vector<listings::WidgetRow> vw;  // its rows, in list order
  // Scrolling mode's pending speech: one shot, restarted by every selection (tests fire it).
  std::unique_ptr<wxTimer> scroll_timer;

  // Where "Back." leads for a return code other than the home screen's: the part that owns the
  // calling screen registers a function that shows that screen and focuses its list, and
  // returns false when the screen no longer exists (the home screen comes instead).
  std::map<int, std::function<bool()>> return_screens;

 private:
  // Opens the listing of `source` named `title`, with "Back." leading home.
  void open_listing(std::shared_ptr<listings::Source> source, std::optional<wxString> title,
                    listings::ReadySource ready = {});
  void go_back(int code);
  void open_post(long row);
  // The sort preference and page size of g.subr: its own options, else the global settings.
  SortPreference sort_preference_for_source() const;
  int page_size_for_source() const;

  // The post the preview walks and its comments, as fetched when the walk entered them.
  std::string preview_post_;
  std::shared_ptr<reddit::CommentForest> preview_forest_;
  std::string scroll_text_;  // what scroll_timer speaks

  std::optional<SortPreference> shown_sort_;  // the preference the screen was built with
  std::shared_ptr<listings::FrontPage> front_;
};
