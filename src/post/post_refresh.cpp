// Reading the open post again: the worker fetches it and builds the rows and the text, the GUI
// thread refills the post screen in place.
#include "post/logic/post_refresh.h"

#include <wx/button.h>
#include <wx/timer.h>

#include "comments/comment_screens.h"
#include "comments/comment_tree.h"
#include "core/format_settings.h"
#include "core/g.h"
#include "core/globals.h"
#include "core/main_window.h"
#include "core/output.h"
#include "core/ui/gtk_state.h"
#include "core/ui/rendered_text.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "core/ui/worker.h"
#include "post/screens/post_screen.h"
#include "post/post_screens.h"
#include "reddit/api.h"
#include "text/markdown.h"

namespace {
constexpr int kTimerMs = 100;
constexpr const char* kRefreshed = "Post refreshed.";
}  // namespace

// Everything the worker needs, taken on the GUI thread: it reads nothing of the window.
struct PostScreens::RefreshRequest {
  std::shared_ptr<reddit::Client> client;
  std::string post_id;
  bool spoken = false;
  std::vector<text::Award> table;
  ui::ScreenGuard screen;
};

void PostScreens::start_comment_timer() {
  if (!post_timer) {
    post_timer = std::make_unique<wxTimer>(&window());
    window().Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { comment_timer(); }, post_timer->GetId());
  }
  post_timer->Start(kTimerMs);
}

void PostScreens::refresh_post() {
  // Only the post screen's own post is read again; nothing is open to refill otherwise.
  if (!window().postpanel || !g.reddit) return;
  // A comment top level still waiting from an earlier load is of no use any more.
  comment_slot.clear();
  start_comment_timer();
  const long id = thread_pool.begin(thread_pool.id2);
  RefreshRequest request{g.reddit, window().post.id(), g.mode, text::awards_from_json(g.table),
                         ui::ScreenGuard(window().postpanel)};
  ui::run_worker("post refresh", [this, id, request] { run_refresh(id, request); });
}

void PostScreens::refresh_post2() {
  MainWindow* w = &window();
  if (!w->postpanel || !w->tt1) return;
  // The markdown source has no document: the keys must not jump by the rendered one's places.
  w->tt1->web_parser.reset();
  w->tt1->SetDocument(std::string_view(w->post.str("selftext")));
  w->tt1->SetInsertionPoint(0);
  w->Refresh();
}

void PostScreens::run_refresh(long id, const RefreshRequest& request) {
  reddit::Thing fresh;
  try {
    fresh = reddit::comments(*request.client, request.post_id).post();
  } catch (const std::exception&) {
    fresh = reddit::Thing();
  }
  if (!ThreadPool::current(thread_pool.id2, id)) return;
  if (!fresh.valid()) {
    request.screen.post(
        [id] {
          // A newer refresh or load may have started since the check above.
          if (!ThreadPool::current(thread_pool.id2, id)) return;
          show_dialog("I could not refresh the post.", "Uh oh!", wxOK | wxICON_INFORMATION);
        },
        "post refresh");
    return;
  }
  std::vector<std::string> rows = post::refreshed_rows(fresh);
  std::string text =
      text::parse_markdown(post::refreshed_source(fresh, request.table), request.spoken);
  request.screen.post(
      [this, id, fresh, rows = std::move(rows), text = std::move(text), screen = request.screen] {
        refill_post(id, fresh, rows, text, screen.window());
      },
      "post refresh");
}

void PostScreens::refill_post(long id, const reddit::Thing& fresh,
                              const std::vector<std::string>& rows, const std::string& text,
                              wxWindow* window) {
  // Overtaken after the worker's check: only the newest refill is shown.
  auto* screen = dynamic_cast<PostScreen*>(window);
  if (!screen || !ThreadPool::current(thread_pool.id2, id)) return;
  MainWindow* w = &PostScreens::window();
  // Whether the text already has the focus: then its refill moves nothing the screen reader
  // follows, and the program says what happened itself.
  const bool focus_stays = !screen->text || ui::has_focus(screen->text);
  if (screen->close) screen->close->Disable();
  w->Refresh();
  ui::ReportList* info = screen->information;
  info->DeleteAllItems();
  info->SetColumnTitle("Post Information.");
  if (w->cpost.id() == w->post.id()) w->cpost = fresh;
  w->post = fresh;
  for (const std::string& row : rows) info->Append(ui::wx(row));
  info->SetCurrent(0);
  if (RenderedText* field = screen->text) {
    // The new text is not the document built on opening: its places would be wrong here.
    field->web_parser.reset();
    field->SetDocument(std::string_view(text));
    field->SetInsertionPoint(0);
  }
  CommentScreens::of(*w).comments = screen->tree;
  build_comments(fresh);
  if (screen->text) screen->text->SetFocus();
  if (screen->close) screen->close->Enable();
  w->Refresh();
  if (focus_stays) speak(kRefreshed);
}

void PostScreens::build_comments(const reddit::Thing& fresh) {
  window().post = fresh;
  CommentScreens& tree = CommentScreens::of(window());
  if (!tree.comments) return;
  tree.root = tree.comments->AddRoot("Comments.");
  tree.fillcomments();
}
