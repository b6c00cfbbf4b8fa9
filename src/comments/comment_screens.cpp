/*
 * Fills the post screen's comment tree in two stages. A worker fetches the comments and prepares
 * the top-level rows as text, then leaves them in a slot; the window's side takes them out, checks
 * that their load is still the current one and turns them into tree items. Deeper levels need no
 * worker: each row carries its thread, and the first expansion of a branch builds the rows of its
 * replies from that.
 */
#include "comments/comment_screens.h"

#include <utility>

#include "comments/comment_tree.h"
#include "comments/logic/comment_rows.h"
#include "comments/logic/comment_thread.h"
#include "core/format_settings.h"
#include "core/g.h"
#include "core/globals.h"
#include "core/main_window.h"
#include "core/ui/utf8.h"
#include "core/ui/worker.h"
#include "errors/error_log.h"
#include "text/format.h"

namespace {

// What a failed fetch of the comments is explained with.
constexpr const char* kCommentsFailed = "An error occurred while loading the comments.";

// The rows of `nodes` as the tree takes them.
std::vector<CommentTree::NewRow> tree_rows(const std::shared_ptr<comments::CommentThread>& thread,
                                           const std::vector<reddit::NodePtr>& nodes,
                                           std::vector<comments::RowSpec> specs) {
  std::vector<CommentTree::NewRow> rows;
  rows.reserve(nodes.size());
  // Row i pairs node i with spec i, so the loop stops at the shorter of the two lists.
  for (size_t i = 0; i < nodes.size() && i < specs.size(); ++i)
    rows.push_back(
        {ui::wx(specs[i].text), new CommentRowData(thread, nodes[i]), specs[i].has_children});
  return rows;
}

// Shows the tree's new rows at once and once more after the events already waiting.
void repaint(MainWindow* w) {
  w->Refresh();
  // The queued call may run after the window is gone; the weak reference is null by then and the
  // call does nothing.
  wxWeakRef<MainWindow> later(w);
  w->CallAfter([later] {
    if (later) later->Refresh();
  });
}

}  // namespace

void CommentScreens::fillcomments() {
  MainWindow* w = &window();
  // From here on, a result still under way for an earlier load fails the current() check.
  const long id = thread_pool.begin(thread_pool.id2);
  comment_thread.reset();
  if (comments)
    root = comments->AddRoot("comments.");
  if (!g.reddit) return;
  // The worker gets its own copies of the post id, sort and settings, so it never reads the
  // window's state.
  ui::run_worker("comment loader",
                 [client = g.reddit, post_id = w->post.id(),
                  sort = comment_sort, settings = format_settings_from_g(),
                  id] { thread_comments(client, post_id, sort, settings, id); });
}

void CommentScreens::thread_comments(std::shared_ptr<reddit::Client> client, std::string post_id,
                                     std::string sort, text::FormatSettings settings, long id) {
  auto loaded = std::make_shared<comments::LoadedComments>(
      comments::load_top_level(*client, post_id, sort, 2048, settings, id));
  // A newer load can still begin just after this check, which is why load_comments checks the
  // generation again.
  if (ThreadPool::current(thread_pool.id2, id)) comment_slot.put(std::move(loaded));
}

bool CommentScreens::load_comments(const std::function<bool(const reddit::Thing&)>& arrived) {
  std::optional<std::shared_ptr<comments::LoadedComments>> taken = comment_slot.take();
  // A load that a newer one or a closed screen has superseded reaches nothing.
  if (!taken || !*taken || !ThreadPool::current(thread_pool.id2, (*taken)->generation))
    return false;
  comments::LoadedComments& loaded = **taken;
  // A failed load has no thread, so this must come before loaded.thread is used. It answers true
  // because the load is over.
  if (loaded.error) {
    send_error2(loaded.error, kCommentsFailed);
    return true;
  }
  MainWindow* w = &window();
  // A post known by its id fills its screen in now; a crosspost may bring its original instead.
  if (!arrived(loaded.thread->post())) return true;
  CommentTree* tree = comments;
  if (!tree) return true;
  comment_thread = loaded.thread;
  tree->AppendItems(root,
                    tree_rows(comment_thread, comment_thread->top_level(), std::move(loaded.rows)));
  repaint(w);
  long cookie;
  wxDataViewItem first = tree->GetFirstChild(root, cookie);
  // A post without comments gives no first child, and nothing is selected.
  if (first.IsOk()) {
    tree->SetFocusedItem(first);
    tree->SelectItem(first);
  }
  return true;
}

void CommentScreens::expanded(const wxDataViewItem& item) {
  MainWindow* w = &window();
  CommentTree* tree = comments;
  if (!tree) return;
  CommentRowData* row = tree->RowData(item);
  // Rows already under the item mean its replies were added before; a repeated expansion would
  // otherwise append them twice.
  if (!row || !row->is_comment() || tree->GetChildrenCount(item) != 0 || !row->thread()) return;
  const auto& thread = row->thread();
  const auto& replies = row->replies();
  if (replies.empty()) return;
  auto specs = comments::rows_for(*thread, replies, format_settings_from_g(), false);
  tree->AppendItems(item, tree_rows(thread, replies, std::move(specs)));
  w->Refresh();
}
