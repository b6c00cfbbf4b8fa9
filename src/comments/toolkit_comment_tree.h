// The toolkit's comment tree: a native tree that the screen reader reads (rows, levels,
// expanded state), with the focused comment's line as the tree's accessible description (none
// while no comment row is focused).
#pragma once

#include <functional>
#include <string>
#include <unordered_set>

#include "comments/comment_tree.h"
#include "core/ui/tree_base.h"

class ToolkitCommentTree;

// The help text a screen reader may ask of the tree: for the tree itself its name (or
// "Comments" when it has none), for a row the focused comment's line without its author.
class TreeA11y {
 public:
  enum class Status { Ok, Fail, NotImplemented };
  explicit TreeA11y(ToolkitCommentTree& tree) : tree_(tree) {}
  // `child_id` 0 asks about the tree itself; any other value about its focused row.
  Status GetHelpText(int child_id, wxString* text) const;

 private:
  ToolkitCommentTree& tree_;
};

// A row marked as having children before they are added carries a hidden stand-in child, so
// that the native tree shows it as expandable; the stand-in goes when the row is expanded or
// gets a child. No operation of the interface ever hands the stand-in out.
class ToolkitCommentTree : public ui::TreeBase, public CommentTree {
 public:
  ToolkitCommentTree(wxWindow* parent, const wxString& name = "Comments.");

  // The line of a comment for the help text. Unset: the row's text.
  std::function<wxString(const CommentRowData&)> help_line;

  wxDataViewItem AddRoot(const wxString& text) override;
  wxDataViewItem GetRootItem() const override { return {}; }
  wxDataViewItem AppendItem(const wxDataViewItem& parent, const wxString& text,
                            wxClientData* data = nullptr) override;
  wxDataViewItem InsertItem(const wxDataViewItem& parent, size_t pos, const wxString& text,
                            wxClientData* data = nullptr) override;
  // Removes the item and its branch. When the selection lay in it, nothing is selected after.
  void DeleteItem(const wxDataViewItem& item) override;
  void DeleteChildren(const wxDataViewItem& item) override;
  void DeleteAllItems() override;

  wxString GetItemText(const wxDataViewItem& item) const override;
  void SetItemText(const wxDataViewItem& item, const wxString& text) override;
  wxClientData* GetItemData(const wxDataViewItem& item) const override;
  void SetItemData(const wxDataViewItem& item, wxClientData* data) override;

  wxDataViewItem GetItemParent(const wxDataViewItem& item) const override;
  std::vector<wxDataViewItem> GetChildren(const wxDataViewItem& item) const override;
  int GetChildrenCount(const wxDataViewItem& item) const override;  // direct children

  wxDataViewItem GetSelection() const override;
  // Opens the item's parents, selects it and makes it current; a new selection is reported to
  // on_selection.
  void SelectItem(const wxDataViewItem& item) override;
  void Expand(const wxDataViewItem& item) override;
  void Collapse(const wxDataViewItem& item) override;
  bool IsExpanded(const wxDataViewItem& item) const override;

  wxWindow* GetWindow() override { return this; }
  bool IsSelfVoicing() const override { return false; }
  bool IsValid(const wxDataViewItem& item) const override;
  void SetItemHasChildren(const wxDataViewItem& item, bool has = true) override;
  bool ItemHasChildren(const wxDataViewItem& item) const override;
  wxDataViewItem GetFirstChild(const wxDataViewItem& item, long& cookie) const override;
  wxDataViewItem GetNextChild(const wxDataViewItem& item, long& cookie) const override;
  wxDataViewItem GetPrevVisible(const wxDataViewItem& item) const override;
  void SetFocusedItem(const wxDataViewItem& item) override { SelectItem(item); }
  std::vector<wxDataViewItem> AppendItems(const wxDataViewItem& parent,
                                          std::vector<NewRow> rows) override;

  // The row the keyboard cursor is on (invalid when none).
  wxDataViewItem GetFocusedItem() const;
  // The description the screen reader gets for the tree.
  wxString AccessibleDescription() const;

 private:
  bool IsPlaceholder(const wxDataViewItem& item) const {
    return placeholders_.count(item.GetID()) > 0;
  }
  // The stand-in child of `item`, or an invalid item.
  wxDataViewItem Placeholder(const wxDataViewItem& item) const;
  void DropPlaceholder(const wxDataViewItem& item);
  void Forget(const wxDataViewItem& item);  // the item and its branch leave the sets
  void UpdateDescription();
  // The rows that are open, parents before their children.
  std::vector<wxDataViewItem> ExpandedItems() const;

  TreeA11y a11y_;
  std::unordered_set<void*> items_;
  std::unordered_set<void*> placeholders_;
  bool quiet_ = false;         // selection changes made by the tree itself are reported by it
  wxDataViewItem described_row_;  // the row the accessible description was last set for
  wxString description_;          // and that description
  wxDataViewItem loaded_now_;  // the row being opened right after its children were added
};
