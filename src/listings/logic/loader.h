// Loading one page of a post list on a worker: sticky posts first, the page's posts formatted
// into row texts, the flair choices of a subreddit, and the row that loads the next page.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "core/logic/sources.h"
#include "reddit/thing.h"

namespace listings {

// The row that fetches the next page; it always comes after the posts.
inline constexpr const char* kLoadMore = "Load More.";
// The row that leaves the list; always the last one.
inline constexpr const char* kBack = "Back.";

// One post of a page with its row text, made on the worker.
struct PostRow {
  int n = 0;  // the loader's row number; 1 is the first row of a listing's first page
  reddit::Post post;
  std::string text;
};

// Everything a load needs, copied on the GUI thread when it starts: the loader reads nothing
// the GUI thread may change meanwhile.
struct LoadJob {
  long generation = 0;
  Request request;
  int first_row = 1;          // the row number of the page's first row: posts already listed + 1
  bool change_focus = false;  // move the focus to the new page when it is done
  bool next_page = false;     // a later page: no sticky posts and no flair choices
  std::string subreddit;      // the subreddit behind the list, "" when it is none
  bool sticky_first = false;  // list the subreddit's sticky posts first
  std::string comment_sort;   // given to every listed post
  std::function<std::string(const reddit::Post&)> format;  // a post's row text
};

// Receives what a load produces, in order, on the loader's thread. A receiver that hands these
// to the GUI thread checks there once more that the load is still current.
class LoadSink {
 public:
  virtual ~LoadSink() = default;
  // Whether the load may go on: no newer load of a list started and the list was not left.
  virtual bool current() = 0;
  // New rows, to go after the rows already listed.
  virtual void rows(std::vector<PostRow> rows) = 0;
  // The page could not be fetched (the rows posted before stay).
  virtual void failed(std::exception_ptr error) = 0;
  // The page is done: the "Load More." row, numbered `row`, and then the focus when asked.
  virtual void finished(int row) = 0;
  // A first load of a subreddit: its user-selectable post flair (empty for other sources, and
  // when Reddit gives none or refuses).
  virtual void flairs(std::vector<nlohmann::json> choices) = 0;
};

// The loader. Stops at once, delivering nothing more, as soon as the sink says the load is no
// longer current. Failures of the sticky posts and of the flair choices are silent; a failed
// page goes to failed() and the load still finishes.
void load_page(const LoadJob& job, LoadSink& sink);

// The post flair a user may pick in `subreddit` (the choices of its flair selector for a new
// post). Throws reddit::ApiError.
std::vector<nlohmann::json> link_flair_choices(reddit::Client& client, std::string_view subreddit);

}  // namespace listings
