// The listings part of the main window: the home list's commands, opening the listing screen
// (listings/listing_screen.h), its keys, and the loading of its pages on a worker.
#pragma once

#include <wx/string.h>
#include <wx/weakref.h>

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/g.h"
#include "core/mywin_part.h"
#include "listings/logic/loader.h"
#include "listings/logic/sources.h"
#include "reddit/url.h"

class Screen;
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

  // ---- Sources ------------------------------------------------------------------------------
  // The client's front page: one object per signed-in client, so its title stays once set.
  std::shared_ptr<listings::FrontPage> front_page();
  // The signed-in redditor's name, asked of Reddit once per client. Throws reddit::ApiError.
  const std::string& signed_in_name();

  // ---- Quick information keys (digits 1 to 7 on the post list) --------------------------------
  void c1() { quick_info(1); }
  void c2() { quick_info(2); }
  void c3() { quick_info(3); }
  void c4() { quick_info(4); }
  void c5() { quick_info(5); }
  void c6() { quick_info(6); }
  void c7() { quick_info(7); }

  // ---- Fields -------------------------------------------------------------------------------
  wxWeakRef<Screen> subredditpanel;            // the listing screen
  wxWeakRef<ui::ReportList> creddit;           // its post list: posts, "Load More.", "Back." last
  wxWeakRef<ui::ReportList> sort_by;           // its sort list
  int backto = kBackToHome;                    // the return code of the screen on show
  std::optional<listings::Request> callafter;  // the request the screen or a sort change made
  std::optional<listings::Request> lastload;   // the first page of the listing on screen
  std::string rn;  // "%subreddit, " on the front page: rows begin with their subreddit
  int is_col = 0;  // every load sets it to 0
  std::vector<nlohmann::json> flairs;  // post flair a user may pick in the subreddit on screen

  // Where "Back." leads for a return code other than the home screen's: the part that owns the
  // calling screen registers a function that shows that screen and focuses its list, and
  // returns false when the screen no longer exists (the home screen comes instead).
  std::map<int, std::function<bool()>> return_screens;

 private:
  void go_back(int code);
  void open_post(long row);
  void quick_info(int n);
  // The sort preference and page size of g.subr: its own options, else the global settings.
  SortPreference sort_preference_for_source() const;
  int page_size_for_source() const;

  std::optional<SortPreference> shown_sort_;  // the preference the screen was built with
  std::shared_ptr<listings::FrontPage> front_;
  std::weak_ptr<reddit::Client> me_client_;  // the client me_name_ belongs to
  std::string me_name_;
};
