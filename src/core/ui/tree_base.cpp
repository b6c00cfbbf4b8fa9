#include "core/ui/tree_base.h"

#include <algorithm>

#include "core/ui/accessible.h"
#include "core/ui/native_view.h"

namespace ui {

TreeBase::TreeBase(wxWindow* parent, wxWindowID id, const wxString& name, long style)
    : wxDataViewTreeCtrl(parent, id, wxDefaultPosition, wxDefaultSize, style) {
  set_accessible_name(this, name);
  settle_native_view(this);
  // The toolkit's own wish is a few pixels; a screen fitted to it would show no row at all.
  SetMinSize(FromDIP(wxSize(400, 400)));
  // A key of the screen's table is the program's, even where nothing handles it yet: the
  // toolkit's Ctrl+Up or Ctrl+N would move its cursor off the selected comment.
  Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
    if (!is_program_key(this, e)) e.Skip();
  });
}

wxDataViewItem TreeBase::AddRoot(const wxString&) {
  DeleteAllItems();
  return GetRootItem();
}

wxDataViewItem TreeBase::GetRootItem() const { return wxDataViewItem(); }

// Every item is made a container, so that replies can be added under any of them later; GTK
// shows an expander only where there are children.
wxDataViewItem TreeBase::AppendItem(const wxDataViewItem& parent, const wxString& text,
                                    wxClientData* data) {
  return AppendContainer(parent, text, -1, -1, data);
}

wxDataViewItem TreeBase::InsertItem(const wxDataViewItem& parent, size_t pos,
                                    const wxString& text, wxClientData* data) {
  if (pos >= static_cast<size_t>(GetChildrenCount(parent))) return AppendItem(parent, text, data);
  // The store puts the new item where the given sibling is, so before it.
  wxDataViewItem next = GetNthChild(parent, static_cast<unsigned>(pos));
  return InsertContainer(parent, next, text, -1, -1, data);
}

void TreeBase::DeleteItem(const wxDataViewItem& item) {
  if (item.IsOk()) wxDataViewTreeCtrl::DeleteItem(item);
}

void TreeBase::DeleteChildren(const wxDataViewItem& item) {
  if (item.IsOk()) {
    wxDataViewTreeCtrl::DeleteChildren(item);
  } else {
    DeleteAllItems();
  }
}

void TreeBase::DeleteAllItems() { wxDataViewTreeCtrl::DeleteAllItems(); }

wxString TreeBase::GetItemText(const wxDataViewItem& item) const {
  return item.IsOk() ? wxDataViewTreeCtrl::GetItemText(item) : wxString();
}

void TreeBase::SetItemText(const wxDataViewItem& item, const wxString& text) {
  if (item.IsOk()) wxDataViewTreeCtrl::SetItemText(item, text);
}

wxClientData* TreeBase::GetItemData(const wxDataViewItem& item) const {
  return item.IsOk() ? wxDataViewTreeCtrl::GetItemData(item) : nullptr;
}

void TreeBase::SetItemData(const wxDataViewItem& item, wxClientData* data) {
  if (item.IsOk()) wxDataViewTreeCtrl::SetItemData(item, data);
}

wxDataViewItem TreeBase::GetItemParent(const wxDataViewItem& item) const {
  return item.IsOk() ? GetStore()->GetParent(item) : wxDataViewItem();
}

std::vector<wxDataViewItem> TreeBase::GetChildren(const wxDataViewItem& item) const {
  wxDataViewItemArray children;
  GetStore()->GetChildren(item, children);
  return {children.begin(), children.end()};
}

int TreeBase::GetChildrenCount(const wxDataViewItem& item) const {
  return wxDataViewTreeCtrl::GetChildCount(item);
}

wxDataViewItem TreeBase::GetSelection() const { return wxDataViewTreeCtrl::GetSelection(); }

void TreeBase::SelectItem(const wxDataViewItem& item) {
  if (!item.IsOk()) return;
  // Parents are opened first: GTK cannot select a row that is not shown.
  for (wxDataViewItem p = GetItemParent(item); p.IsOk(); p = GetItemParent(p)) Expand(p);
  UnselectAll();
  Select(item);
  SetCurrentItem(item);
  EnsureVisible(item);
}

void TreeBase::Expand(const wxDataViewItem& item) {
  if (item.IsOk()) wxDataViewTreeCtrl::Expand(item);
}

void TreeBase::Collapse(const wxDataViewItem& item) {
  if (item.IsOk()) wxDataViewTreeCtrl::Collapse(item);
}

bool TreeBase::IsExpanded(const wxDataViewItem& item) const {
  return item.IsOk() && wxDataViewTreeCtrl::IsExpanded(item);
}

}  // namespace ui
