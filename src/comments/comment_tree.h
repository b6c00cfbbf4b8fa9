// The post screen's comment tree behind one interface, whichever control shows it: the
// toolkit's tree, which the screen reader reads, or the program's own self-voicing tree.
#pragma once

#include <wx/clntdata.h>

#include <functional>
#include <memory>
#include <vector>

#include "comments/logic/comment_thread.h"
#include "core/ui/tree_base.h"
#include "reddit/forest.h"

class wxWindow;

// What a comment row carries: the comment or "more" item it shows and the thread it belongs to,
// through which the item and its replies are read (see CommentThread).
class CommentRowData : public wxClientData {
 public:
  CommentRowData(std::shared_ptr<comments::CommentThread> thread, reddit::NodePtr node)
      : thread_(std::move(thread)), node_(std::move(node)) {}

  // The node, its item read.
  const reddit::NodePtr& node() const {
    if (thread_) thread_->read(node_);
    return node_;
  }
  const std::shared_ptr<comments::CommentThread>& thread() const { return thread_; }
  bool is_comment() const { return node_ && !node_->is_more; }
  bool is_more() const { return node_ && node_->is_more; }
  reddit::Comment comment() const { return node()->comment(); }
  reddit::More more() const { return node()->more(); }

  std::size_t reply_count() const {
    return thread_ ? thread_->reply_count(*node_) : node_->children.size();
  }
  const std::vector<reddit::NodePtr>& replies() const {
    return thread_ ? thread_->replies(node_) : node_->children;
  }

 private:
  std::shared_ptr<comments::CommentThread> thread_;
  reddit::NodePtr node_;
};

// The tree operations every screen drives the comment tree with. Items are wxDataViewItems; the
// invisible root is the null item, so a top-level item's parent equals GetRootItem(). Handles of
// items that were removed are never used again by the tree: IsValid() tells whether an item is
// still there, and every operation on a removed item does nothing.
class CommentTree : public ui::TreeInterface {
 public:
  using Callback = std::function<void(const wxDataViewItem&)>;
  // The selection moved to an item (by a key, a click or SelectItem); not called when the
  // self-voicing tree picks its first row as the focus arrives.
  Callback on_selection;
  // Enter (or a double click) on an item.
  Callback on_activate;
  // An item is about to be expanded: the handler may append its children first. The
  // self-voicing tree asks only for an item marked as having children that has none yet; the
  // toolkit's tree asks at every expansion.
  Callback on_expand;

  // The control itself (for sizers, focus, key and context-menu events).
  virtual wxWindow* GetWindow() = 0;
  virtual bool IsSelfVoicing() const = 0;

  virtual bool IsValid(const wxDataViewItem& item) const = 0;
  // Shows an item as expandable before it has children.
  virtual void SetItemHasChildren(const wxDataViewItem& item, bool has = true) = 0;
  // The mark, or at least one child.
  virtual bool ItemHasChildren(const wxDataViewItem& item) const = 0;
  // Walks the children: `cookie` is the place of the next child; an invalid item ends the walk.
  virtual wxDataViewItem GetFirstChild(const wxDataViewItem& item, long& cookie) const = 0;
  virtual wxDataViewItem GetNextChild(const wxDataViewItem& item, long& cookie) const = 0;
  // The item shown just above `item`; the item itself when it is the first shown or hidden.
  virtual wxDataViewItem GetPrevVisible(const wxDataViewItem& item) const = 0;
  // Moves the keyboard cursor to the item; the trees select it too.
  virtual void SetFocusedItem(const wxDataViewItem& item) = 0;

  // A row to append with AppendItems. The tree owns `data` from then on.
  struct NewRow {
    wxString text;
    wxClientData* data = nullptr;
    bool has_children = false;
  };
  // Appends rows under `parent` in one go, without redrawing in between (a big level).
  virtual std::vector<wxDataViewItem> AppendItems(const wxDataViewItem& parent,
                                                  std::vector<NewRow> rows) = 0;

  CommentRowData* RowData(const wxDataViewItem& item) const { return DataAs<CommentRowData>(item); }
};

// Makes the comment tree named `name` under `parent`: the self-voicing tree when
// `self_voicing`, else the toolkit's tree.
CommentTree* make_comment_tree(wxWindow* parent, bool self_voicing, const wxString& name);
