#include "comments/toolkit_comment_tree.h"

#include <gtk/gtk.h>

#include "comments/virtual_comment_tree.h"
#include "core/ui/utf8.h"

namespace {
// The least width of the tree's one column: GTK gives the last column the tree's whole width,
// so a comment's line takes the room the tree is given and never pushes the tree past the
// screen's edge.
constexpr int kColumnWidth = 150;
// From this many rows on, a level is added to the store alone and the tree told once.
constexpr size_t kBulkRows = 200;
}  // namespace

TreeA11y::Status TreeA11y::GetHelpText(int child_id, wxString* text) const {
  text->clear();
  if (child_id == 0) {
    *text = tree_.GetName().empty() ? wxString("Comments") : tree_.GetName();
    return Status::Ok;
  }
  wxDataViewItem item = tree_.GetFocusedItem();
  if (!tree_.IsValid(item)) return Status::Fail;
  auto* row = tree_.RowData(item);
  if (!row || !row->is_comment()) return Status::NotImplemented;
  *text = tree_.help_line ? tree_.help_line(*row) : tree_.GetItemText(item);
  return Status::Ok;
}

ToolkitCommentTree::ToolkitCommentTree(wxWindow* parent, const wxString& name)
    : ui::TreeBase(parent, wxID_ANY, name), a11y_(*this) {
  // Rows of one height: the native tree then need not measure every row of a big level.
  GtkTreeView* view = GTK_TREE_VIEW(GtkGetTreeView());
  for (guint i = 0; i < gtk_tree_view_get_n_columns(view); ++i) {
    GtkTreeViewColumn* column = gtk_tree_view_get_column(view, static_cast<gint>(i));
    gtk_tree_view_column_set_sizing(column, GTK_TREE_VIEW_COLUMN_FIXED);
    gtk_tree_view_column_set_fixed_width(column, kColumnWidth);
  }
  gtk_tree_view_set_fixed_height_mode(view, TRUE);
  Bind(wxEVT_DATAVIEW_ITEM_EXPANDING, [this](wxDataViewEvent& e) {
    wxDataViewItem item = e.GetItem();
    e.Skip();
    if (!IsValid(item)) return;
    if (!Placeholder(item).IsOk()) {
      if (on_expand && item != loaded_now_) on_expand(item);
      return;
    }
    // The native tree is in the middle of opening the row, the worst moment to change its
    // model: the row opens once its children have come, right after.
    e.Veto();
    CallAfter([this, item] { Expand(item); });
  });
  Bind(wxEVT_DATAVIEW_SELECTION_CHANGED, [this](wxDataViewEvent& e) {
    e.Skip();
    if (quiet_) return;
    UpdateDescription();
    wxDataViewItem item = GetSelection();
    if (IsValid(item) && on_selection) on_selection(item);
  });
  Bind(wxEVT_DATAVIEW_ITEM_ACTIVATED, [this](wxDataViewEvent& e) {
    e.Skip();
    if (IsValid(e.GetItem()) && on_activate) on_activate(e.GetItem());
  });
  // Right opens a row, then steps into it; Left closes it, then steps out to its parent, as
  // the post screen's help promises. GTK's own tree wants Shift with them and never steps.
  Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
    const int key = e.GetKeyCode();
    if ((key != WXK_RIGHT && key != WXK_LEFT) || e.GetModifiers() != wxMOD_NONE) {
      e.Skip();
      return;
    }
    const wxDataViewItem item = GetSelection();
    if (!IsValid(item)) return;
    if (key == WXK_RIGHT) {
      long cookie = 0;
      if (ItemHasChildren(item) && !IsExpanded(item)) {
        Expand(item);
      } else if (wxDataViewItem child = GetFirstChild(item, cookie); child.IsOk()) {
        SelectItem(child);
      }
    } else if (IsExpanded(item)) {
      Collapse(item);
    } else if (wxDataViewItem parent = GetItemParent(item); IsValid(parent)) {
      SelectItem(parent);
    }
  });
  // ATK announces no change from a description that was never set: an empty one is set first,
  // so that the first row's line is announced like every later one.
  if (AtkObject* acc = gtk_widget_get_accessible(GTK_WIDGET(GtkGetTreeView())))
    atk_object_set_description(acc, "");
}

wxDataViewItem ToolkitCommentTree::AddRoot(const wxString&) {
  DeleteAllItems();
  return GetRootItem();
}

wxDataViewItem ToolkitCommentTree::AppendItem(const wxDataViewItem& parent, const wxString& text,
                                              wxClientData* data) {
  return InsertItem(parent, static_cast<size_t>(-1), text, data);
}

wxDataViewItem ToolkitCommentTree::InsertItem(const wxDataViewItem& parent, size_t pos,
                                              const wxString& text, wxClientData* data) {
  if (parent.IsOk() && !IsValid(parent)) {
    delete data;
    return {};
  }
  DropPlaceholder(parent);
  // Every row is a container, so that a reply can come under any of them later.
  const size_t count = wxDataViewTreeCtrl::GetChildCount(parent);
  wxDataViewItem item =
      pos >= count ? AppendContainer(parent, text, -1, -1, data)
                   : InsertContainer(parent, GetNthChild(parent, static_cast<unsigned>(pos)), text,
                                     -1, -1, data);
  items_.insert(item.GetID());
  return item;
}

std::vector<wxDataViewItem> ToolkitCommentTree::AppendItems(const wxDataViewItem& parent,
                                                            std::vector<NewRow> rows) {
  std::vector<wxDataViewItem> out;
  out.reserve(rows.size());
  if (parent.IsOk() && !IsValid(parent)) {
    for (auto& row : rows) delete row.data;
    return out;
  }
  DropPlaceholder(parent);
  if (rows.size() < kBulkRows) {
    Freeze();
    for (auto& row : rows) {
      wxDataViewItem item = AppendItem(parent, row.text, row.data);
      if (row.has_children) SetItemHasChildren(item, true);
      out.push_back(item);
    }
    Thaw();
    return out;
  }
  // The native tree looks a parent's whole level up again for every row added to it, which
  // grows with the cube of a level's size; rows added to the store alone, and the tree told
  // once that everything changed, take a moment. Expanded rows are opened again afterwards.
  wxDataViewTreeStore* store = GetStore();
  std::vector<wxDataViewItem> open = ExpandedItems();
  const wxDataViewItem selected = ui::TreeBase::GetSelection();
  const wxDataViewItem current = GetCurrentItem();
  quiet_ = true;
  for (auto& row : rows) {
    wxDataViewItem item =
        store->AppendContainer(parent, row.text, wxNullIcon, wxNullIcon, row.data);
    items_.insert(item.GetID());
    if (row.has_children) placeholders_.insert(store->AppendContainer(item, wxEmptyString).GetID());
    out.push_back(item);
  }
  store->Cleared();
  for (const auto& item : open) ui::TreeBase::Expand(item);
  if (selected.IsOk()) Select(selected);
  // The reload put GTK's cursor nowhere: it goes back to the row the user was on.
  if (current.IsOk() && current == selected) {
    PutCursor(current);
  } else if (current.IsOk()) {
    SetCurrentItem(current);
  }
  quiet_ = false;
  return out;
}

std::vector<wxDataViewItem> ToolkitCommentTree::ExpandedItems() const {
  std::vector<wxDataViewItem> out;
  std::vector<wxDataViewItem> stack = GetChildren(wxDataViewItem());
  while (!stack.empty()) {
    wxDataViewItem item = stack.back();
    stack.pop_back();
    if (!ui::TreeBase::IsExpanded(item)) continue;
    out.push_back(item);
    for (const auto& child : GetChildren(item)) stack.push_back(child);
  }
  return out;  // parents before their children, so that every row opened again is shown
}

void ToolkitCommentTree::Forget(const wxDataViewItem& item) {
  wxDataViewItemArray children;
  GetStore()->GetChildren(item, children);
  for (const auto& child : children) Forget(child);
  items_.erase(item.GetID());
  placeholders_.erase(item.GetID());
}

void ToolkitCommentTree::DeleteItem(const wxDataViewItem& item) {
  if (!IsValid(item)) return;
  wxDataViewItem selected = ui::TreeBase::GetSelection();
  bool selection_goes = false;
  for (wxDataViewItem at = selected; at.IsOk(); at = ui::TreeBase::GetItemParent(at))
    selection_goes |= at == item;
  Forget(item);
  quiet_ = true;
  ui::TreeBase::DeleteItem(item);
  // The native tree would move the selection to a neighbour; nothing is selected instead, so
  // that the next selection is news.
  if (selection_goes) UnselectAll();
  quiet_ = false;
  UpdateDescription();
}

void ToolkitCommentTree::DeleteChildren(const wxDataViewItem& item) {
  if (item.IsOk() && !IsValid(item)) return;
  wxDataViewItemArray children;
  GetStore()->GetChildren(item, children);
  for (const auto& child : children) {
    if (IsPlaceholder(child)) {
      DropPlaceholder(item);
    } else {
      DeleteItem(child);
    }
  }
}

void ToolkitCommentTree::DeleteAllItems() {
  items_.clear();
  placeholders_.clear();
  quiet_ = true;
  ui::TreeBase::DeleteAllItems();
  quiet_ = false;
  UpdateDescription();
}

wxString ToolkitCommentTree::GetItemText(const wxDataViewItem& item) const {
  return IsValid(item) ? ui::TreeBase::GetItemText(item) : wxString();
}

void ToolkitCommentTree::SetItemText(const wxDataViewItem& item, const wxString& text) {
  if (!IsValid(item)) return;
  ui::TreeBase::SetItemText(item, text);
  if (item == GetFocusedItem()) UpdateDescription();
}

wxClientData* ToolkitCommentTree::GetItemData(const wxDataViewItem& item) const {
  return IsValid(item) ? ui::TreeBase::GetItemData(item) : nullptr;
}

void ToolkitCommentTree::SetItemData(const wxDataViewItem& item, wxClientData* data) {
  if (!IsValid(item)) {
    delete data;
    return;
  }
  ui::TreeBase::SetItemData(item, data);
  if (item == GetFocusedItem()) UpdateDescription();
}

wxDataViewItem ToolkitCommentTree::GetItemParent(const wxDataViewItem& item) const {
  return IsValid(item) ? ui::TreeBase::GetItemParent(item) : wxDataViewItem();
}

std::vector<wxDataViewItem> ToolkitCommentTree::GetChildren(const wxDataViewItem& item) const {
  if (item.IsOk() && !IsValid(item)) return {};
  std::vector<wxDataViewItem> out = ui::TreeBase::GetChildren(item);
  std::erase_if(out, [this](const wxDataViewItem& child) { return IsPlaceholder(child); });
  return out;
}

int ToolkitCommentTree::GetChildrenCount(const wxDataViewItem& item) const {
  if (item.IsOk() && !IsValid(item)) return 0;
  return Placeholder(item).IsOk() ? 0 : ui::TreeBase::GetChildrenCount(item);
}

wxDataViewItem ToolkitCommentTree::GetSelection() const {
  wxDataViewItem item = ui::TreeBase::GetSelection();
  return IsValid(item) ? item : wxDataViewItem();
}

void ToolkitCommentTree::SelectItem(const wxDataViewItem& item) {
  if (!IsValid(item)) return;
  const bool changed = GetSelection() != item;
  quiet_ = true;
  ui::TreeBase::SelectItem(item);
  quiet_ = false;
  UpdateDescription();
  if (changed && on_selection) on_selection(item);
}

void ToolkitCommentTree::Expand(const wxDataViewItem& item) {
  if (!IsValid(item)) return;
  if (Placeholder(item).IsOk()) {
    if (on_expand) on_expand(item);
    // Nothing came for a row that only looked expandable: it has no stand-in any more.
    DropPlaceholder(item);
    loaded_now_ = item;  // its handler has just run: once is enough for this expansion
  }
  ui::TreeBase::Expand(item);
  loaded_now_ = {};
}

void ToolkitCommentTree::Collapse(const wxDataViewItem& item) {
  if (IsValid(item)) ui::TreeBase::Collapse(item);
}

bool ToolkitCommentTree::IsExpanded(const wxDataViewItem& item) const {
  return IsValid(item) && ui::TreeBase::IsExpanded(item);
}

bool ToolkitCommentTree::IsValid(const wxDataViewItem& item) const {
  return item.IsOk() && items_.count(item.GetID()) > 0;
}

wxDataViewItem ToolkitCommentTree::Placeholder(const wxDataViewItem& item) const {
  if (placeholders_.empty() || ui::TreeBase::GetChildrenCount(item) != 1) return {};
  wxDataViewItem child = GetNthChild(item, 0);
  return IsPlaceholder(child) ? child : wxDataViewItem();
}

void ToolkitCommentTree::DropPlaceholder(const wxDataViewItem& item) {
  wxDataViewItem stand_in = Placeholder(item);
  if (!stand_in.IsOk()) return;
  placeholders_.erase(stand_in.GetID());
  quiet_ = true;
  ui::TreeBase::DeleteItem(stand_in);
  quiet_ = false;
}

void ToolkitCommentTree::SetItemHasChildren(const wxDataViewItem& item, bool has) {
  if (!IsValid(item)) return;
  if (!has) return DropPlaceholder(item);
  if (ui::TreeBase::GetChildrenCount(item) > 0) return;
  wxDataViewItem stand_in = AppendContainer(item, wxEmptyString);
  placeholders_.insert(stand_in.GetID());
}

bool ToolkitCommentTree::ItemHasChildren(const wxDataViewItem& item) const {
  return IsValid(item) && ui::TreeBase::GetChildrenCount(item) > 0;
}

wxDataViewItem ToolkitCommentTree::GetFirstChild(const wxDataViewItem& item, long& cookie) const {
  cookie = 0;
  return GetNextChild(item, cookie);
}

wxDataViewItem ToolkitCommentTree::GetNextChild(const wxDataViewItem& item, long& cookie) const {
  const long at = cookie++;
  if (item.IsOk() && !IsValid(item)) return {};
  if (at < 0 || at >= ui::TreeBase::GetChildrenCount(item)) return {};
  wxDataViewItem child = GetNthChild(item, static_cast<unsigned>(at));
  return IsPlaceholder(child) ? wxDataViewItem() : child;
}

wxDataViewItem ToolkitCommentTree::GetPrevVisible(const wxDataViewItem& item) const {
  if (!IsValid(item)) return {};
  // Hidden under a collapsed row: the item itself.
  for (wxDataViewItem p = GetItemParent(item); p.IsOk(); p = GetItemParent(p))
    if (!IsExpanded(p)) return item;
  wxDataViewItem parent = GetItemParent(item);
  std::vector<wxDataViewItem> siblings = GetChildren(parent);
  auto it = std::find(siblings.begin(), siblings.end(), item);
  if (it == siblings.begin()) return parent.IsOk() ? parent : item;
  // The last row shown inside the sibling above.
  wxDataViewItem above = *(it - 1);
  while (IsExpanded(above)) {
    std::vector<wxDataViewItem> kids = GetChildren(above);
    if (kids.empty()) break;
    above = kids.back();
  }
  return above;
}

wxDataViewItem ToolkitCommentTree::GetFocusedItem() const {
  wxDataViewItem item = GetCurrentItem();
  return IsValid(item) ? item : wxDataViewItem();
}

wxString ToolkitCommentTree::AccessibleDescription() const {
  auto* self = const_cast<ToolkitCommentTree*>(this);
  AtkObject* acc = gtk_widget_get_accessible(GTK_WIDGET(self->GtkGetTreeView()));
  const char* text = acc ? atk_object_get_description(acc) : nullptr;
  return text ? ui::wx(text) : wxString();
}

void ToolkitCommentTree::UpdateDescription() {
  // The screen reader speaks each change of the focused tree's description: it changes once
  // per row the user lands on, never again for the same row while others come or go. A tree
  // without a comment row describes nothing; its name says it all.
  wxString text;
  if (a11y_.GetHelpText(1, &text) != TreeA11y::Status::Ok) text.clear();
  const wxDataViewItem row = text.empty() ? wxDataViewItem() : GetFocusedItem();
  if (row == described_row_ && text == description_) return;
  described_row_ = row;
  description_ = text;
  if (AtkObject* acc = gtk_widget_get_accessible(GTK_WIDGET(GtkGetTreeView())))
    atk_object_set_description(acc, text.utf8_str());
}

CommentTree* make_comment_tree(wxWindow* parent, bool self_voicing, const wxString& name) {
  if (self_voicing) return new VirtualCommentTree(parent, name);
  return new ToolkitCommentTree(parent, name);
}
