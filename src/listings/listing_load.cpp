// Loading a post list: the first page, later pages, sort changes; rows arrive from a worker.
#include <stdexcept>

#include "core/format_settings.h"
#include "core/g.h"
#include "core/globals.h"
#include "core/logic/sorts.h"
#include "core/main_window.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "core/ui/worker.h"
#include "errors/error_log.h"
#include "listings/listing_screens.h"
#include "text/format.h"

namespace {

constexpr const char* kCannotList = "I can't access this subreddit, maybe it is restricted?";
constexpr const char* kNoMore = "Doesn't look like I'm able to load more items right now!";

// Hands what the loader produces to the GUI thread. Every call posted there is dropped when the
// post list is gone, and ignored by the list when its generation is no longer the running one.
class ListSink : public listings::LoadSink {
 public:
  ListSink(MainWindow* window, ui::ScreenGuard list, long generation, bool change_focus, int base)
      : window_(window),
        list_(std::move(list)),
        generation_(generation),
        change_focus_(change_focus),
        base_(base) {}

  bool current() override { return ThreadPool::current(thread_pool.id1, generation_); }

  // The sink dies with its worker: the calls posted below copy what they need.
  void rows(std::vector<listings::PostRow> rows) override {
    post([w = window_, gen = generation_, rows = std::move(rows)]() mutable {
      ListingScreens::of(*w).insert_sub(gen, std::move(rows));
    });
  }

  void failed(std::exception_ptr error) override {
    // A later page that fails says so in its own words; the first page as the screen does.
    const char* message = base_ > 0 ? kNoMore : kCannotList;
    post([error, message] { send_error2(error, message); });
  }

  void finished(int row) override {
    post([w = window_, gen = generation_, row, focus = change_focus_, base = base_] {
      ListingScreens::of(*w).finish_page(gen, row, focus, base);
    });
  }

  void flairs(std::vector<nlohmann::json> choices) override {
    post([w = window_, choices = std::move(choices)]() mutable {
      ListingScreens::of(*w).flairs = std::move(choices);
    });
  }

 private:
  // Runs `fn` on the GUI thread while the list exists and this load is still the running one.
  void post(std::function<void()> fn) {
    list_.post(
        [fn = std::move(fn), generation = generation_] {
          if (ThreadPool::current(thread_pool.id1, generation)) fn();
        },
        "listing loader");
  }

  MainWindow* window_;
  ui::ScreenGuard list_;
  long generation_;
  bool change_focus_;
  int base_;
};

}  // namespace

void ListingScreens::fill_creddit(listings::Request e) {
  MainWindow* w = &window();
  if (!w->creddit) return;  // the listing screen was left
  lastload = e;
  is_col = 0;
  const long id = thread_pool.begin(thread_pool.id1);
  g.subrc.clear();
  w->creddit->DeleteAllItems();
  w->creddit->SetColumnTitle("Subreddit Content.");
  rn = g.subr && g.subr->display_name == "Front Page." ? "%subreddit, " : "";
  w->creddit->Append(listings::kBack);
  w->creddit->SetCurrent(0);
  load_sub(id, std::move(e), 1);
}

void ListingScreens::load_sub(long id, listings::Request e, int y, bool change_focus, bool aware) {
  // Everything the worker reads is copied here, on the GUI thread.
  listings::SubredditSource* subreddit = g.subr ? g.subr->as_subreddit() : nullptr;
  const bool front = !rn.empty();
  auto settings = std::make_shared<const text::FormatSettings>(format_settings_from_g());
  listings::LoadJob job{
      .generation = id,
      .request = std::move(e),
      .first_row = y,
      .change_focus = change_focus,
      .next_page = aware,
      .subreddit = subreddit ? subreddit->name() : std::string(),
      .sticky_first =
          !front && window().unique(g.subr.get(), &SubredditOptions::ass, g.always_show_sticky),
      .comment_sort = g.comment_sort,
      .format = [settings, front](
                    const reddit::Post& post) { return text::post_name(post, *settings, front); },
  };
  auto sink = std::make_shared<ListSink>(&window(), ui::ScreenGuard(window().creddit), id,
                                         change_focus, y - 1);
  ui::run_worker("listing loader",
                 [job = std::move(job), sink] { listings::load_page(job, *sink); });
}

void ListingScreens::insert_sub(long generation, std::vector<listings::PostRow> rows) {
  MainWindow* w = &window();
  if (!ThreadPool::current(thread_pool.id1, generation) || !w->creddit) return;
  w->creddit->Freeze();
  for (auto& row : rows) {
    w->creddit->InsertItem(w->creddit->GetItemCount() - 1, ui::wx(row.text));
    g.subrc.push_back(std::move(row.post));
    if (row.n == 1) w->creddit->SetCurrent(0);
  }
  w->creddit->Thaw();
  window().Refresh();
}

void ListingScreens::finish_page(long generation, int row, bool change_focus, int base) {
  MainWindow* w = &window();
  if (!ThreadPool::current(thread_pool.id1, generation) || !w->creddit) return;
  w->creddit->InsertItem(w->creddit->GetItemCount() - 1, listings::kLoadMore);
  if (row == 1) w->creddit->SetCurrent(0);
  if (change_focus) {
    // The user may have moved to a post meanwhile; then the focus stays there.
    const long focused = w->creddit->GetFocusedItem();
    if (focused < 0 || focused > static_cast<long>(g.subrc.size())) w->creddit->SetCurrent(base);
  }
  window().Refresh();
}

void ListingScreens::load_more() {
  if (!lastload) {
    send_error2(std::runtime_error("There is no listing to continue."), kNoMore);
    return;
  }
  // With no post listed (a first page that failed or came empty) there is nothing to continue
  // after: the first page is asked for again, and a failure is explained as the first one was.
  if (g.subrc.empty()) return fill_creddit(*lastload);
  listings::Request next = lastload->after(g.subrc.back().fullname());
  const long id = thread_pool.begin(thread_pool.id1);
  const long posts = static_cast<long>(g.subrc.size());
  if (window().creddit->GetItemText(posts) == listings::kLoadMore)
    window().creddit->DeleteItem(posts);
  load_sub(id, std::move(next), static_cast<int>(posts) + 1, true, true);
}

void ListingScreens::change_sort(const wxString& label) {
  try {
    const SortPreference choice = listings::convert_choice(ui::utf8(label));
    listings::Request request = [&] {
      try {
        return g.subr->listing(choice.sort, choice.time_filter, g.limit);
      } catch (const std::exception&) {
        return g.subr->listing(choice.sort, choice.time_filter, std::nullopt);
      }
    }();
    callafter = request;
    fill_creddit(std::move(request));
  } catch (const std::exception& e) {
    send_error2(e, "that sorting mode is not available here.");
  }
}

listings::Request ListingScreens::callstr(const reddit::Params& params) {
  SortPreference choice = shown_sort_.value_or(g.sort_preference);
  if (sort_by && sort_by->GetFocusedItem() >= 0) {
    choice = listings::convert_choice(ui::utf8(sort_by->GetItemText(sort_by->GetFocusedItem())));
  }
  if (!g.subr) throw std::logic_error("There is no listing to reload.");
  try {
    return g.subr->listing(choice.sort, choice.time_filter, g.limit, params);
  } catch (const std::exception&) {
    return g.subr->listing(choice.sort, choice.time_filter, std::nullopt, params);
  }
}
