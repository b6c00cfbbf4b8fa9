// The comment tree's own keys on the post screen, and the sounds of a selected comment.
#include <wx/event.h>

#include "comments/comment_screens.h"
#include "comments/comment_tree.h"
#include "core/g.h"
#include "core/main_window.h"
#include "core/output.h"
#include "text/strings.h"

namespace {

// The top-level row of `item`'s thread (the item itself at the top level); invalid when the
// item is no row of the tree, so that a climb never runs on from a handle that leads nowhere.
wxDataViewItem thread_top(CommentTree& tree, wxDataViewItem item, bool collapse) {
  const wxDataViewItem root = tree.GetRootItem();
  while (tree.IsValid(item)) {
    const wxDataViewItem parent = tree.GetItemParent(item);
    if (collapse) tree.Collapse(item);
    if (parent == root) return item;
    item = parent;
  }
  return {};
}

void select(CommentTree& tree, const wxDataViewItem& item) {
  tree.SelectItem(item);
  tree.SetFocusedItem(item);
}

// The top-level row after (step 1) or before (step -1) `top`, or `top` itself at either end.
wxDataViewItem neighbour(CommentTree& tree, const wxDataViewItem& top, int step) {
  std::vector<wxDataViewItem> level;
  long cookie = 0;
  for (wxDataViewItem at = tree.GetFirstChild(tree.GetRootItem(), cookie); at.IsOk();
       at = tree.GetNextChild(tree.GetRootItem(), cookie))
    level.push_back(at);
  for (size_t i = 0; i < level.size(); ++i) {
    if (level[i] != top) continue;
    if (step > 0) return i + 1 < level.size() ? level[i + 1] : top;
    return i > 0 ? level[i - 1] : top;
  }
  return top;
}

void expand_branch(CommentTree& tree, const wxDataViewItem& item) {
  tree.Expand(item);
  long cookie = 0;
  for (wxDataViewItem child = tree.GetFirstChild(item, cookie); child.IsOk();
       child = tree.GetNextChild(item, cookie)) {
    if (tree.ItemHasChildren(child)) {
      expand_branch(tree, child);
    } else {
      tree.Expand(child);
    }
  }
}

}  // namespace

void CommentScreens::handle_comments(wxKeyEvent& event) {
  CommentTree* tree = comments;
  const int key = event.GetKeyCode();
  const bool ours = event.AltDown() && !event.ControlDown() &&
                    (key == ',' || key == '/' || key == '.' || key == ';');
  if (!ours || !tree) {
    event.Skip();
    return;
  }
  // With no row selected there is nothing to start from: the key ends here.
  const wxDataViewItem selected = tree->GetSelection();
  if (!tree->IsValid(selected)) return;
  switch (key) {
    case ',': {
      const wxDataViewItem top = thread_top(*tree, selected, true);
      if (top.IsOk()) select(*tree, top);
      break;
    }
    case '/':
      expand_everything(selected);
      break;
    default: {
      const wxDataViewItem top = thread_top(*tree, selected, false);
      if (top.IsOk()) select(*tree, neighbour(*tree, top, key == '.' ? 1 : -1));
      break;
    }
  }
}

void CommentScreens::expand_everything(const wxDataViewItem& item) {
  CommentTree* tree = comments;
  if (!tree || !tree->IsValid(item)) return;
  // One redraw for the whole branch, however many levels it opens.
  wxWindow* window = tree->GetWindow();
  window->Freeze();
  expand_branch(*tree, item);
  window->Thaw();
}

void CommentScreens::block_comments(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  if (event.AltDown() && (key == WXK_LEFT || key == WXK_UP || key == WXK_DOWN)) return;
  event.Skip();
}

void CommentScreens::playcomment() {
  MainWindow* w = &window();
  CommentTree* tree = comments;
  if (!tree) return;
  const wxDataViewItem selected = tree->GetSelection();
  CommentRowData* row = tree->IsValid(selected) ? tree->RowData(selected) : nullptr;
  if (!row || !row->is_comment()) return;
  if (g.hasmore2 && row->reply_count() > 0 && w->playmore) w->playmore->play();
  const reddit::Comment comment = row->comment();
  const std::optional<bool> likes = comment.likes();
  if (!likes) return;
  try {
    // A deleted author ("" or "[deleted]") is never the user.
    const std::string author = comment.author();
    if (!author.empty() && text::lower(author) == text::lower(w->signed_in_name())) return;
  } catch (const std::exception&) {
    // Without the user's name the vote is sounded: a selection reports nothing.
  }
  play(event_sound(*likes ? "upvote" : "downvote"));
}
