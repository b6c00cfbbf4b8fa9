#include "core/ui/report_list.h"

#include <gtk/gtk.h>

#include <algorithm>

#include "core/ui/accessible.h"
#include "core/ui/native_view.h"

namespace ui {
namespace {
constexpr int kNarrowColumn = 100;
}  // namespace

ReportList::ReportList(wxWindow* parent, wxWindowID id, const wxString& heading,
                       const wxString& name, long style)
    : wxDataViewListCtrl(parent, id, wxDefaultPosition, wxDefaultSize, style) {
  // The column takes the list's width (GTK gives a last column the room left), never that of
  // its longest row: one long row would make the list, and the screen, wider than the display.
  AppendTextColumn(heading, wxDATAVIEW_CELL_INERT, FromDIP(kNarrowColumn));
  set_accessible_name(this, name);
  settle_native_view(this);
  // The toolkit's own wish is a few pixels; a screen fitted to it would show no row at all.
  SetMinSize(FromDIP(wxSize(300, 400)));

  Bind(wxEVT_DATAVIEW_ITEM_ACTIVATED, [this](wxDataViewEvent& e) {
    Forward(wxEVT_LIST_ITEM_ACTIVATED, Index(e.GetItem()));
  });
  Bind(wxEVT_DATAVIEW_SELECTION_CHANGED, [this](wxDataViewEvent& e) {
    long row = Index(e.GetItem());
    if (row < 0) return;
    Forward(wxEVT_LIST_ITEM_SELECTED, row);
    Forward(wxEVT_LIST_ITEM_FOCUSED, GetFocusedItem());
  });
  Bind(wxEVT_DATAVIEW_ITEM_CONTEXT_MENU, [this](wxDataViewEvent& e) {
    long row = Index(e.GetItem());
    Forward(wxEVT_LIST_ITEM_RIGHT_CLICK, row >= 0 ? row : GetFocusedItem());
  });
  // The context menu key and Shift+F10 ask without a position, for the focused row; a mouse's
  // right click comes as the data view's own event above.
  Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& e) {
    if (e.GetPosition() != wxDefaultPosition) return e.Skip();
    Forward(wxEVT_LIST_ITEM_RIGHT_CLICK, GetFocusedItem());
  });
  Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
    const bool kept = !Forward(wxEVT_LIST_KEY_DOWN, GetFocusedItem(), e.GetKeyCode());
    // A key of the screen's table is the program's, even where nothing handles it yet.
    if (!kept && !is_program_key(this, e)) e.Skip();
  });
}

bool ReportList::Forward(wxEventType type, long index, int key) {
  wxListEvent event(type, GetId());
  event.SetEventObject(this);
  event.m_itemIndex = index;
  event.m_code = key;
  if (index >= 0) {
    event.m_item.SetId(index);
    event.m_item.SetText(GetItemText(index));
    event.m_item.SetData(GetItemData(index));
  }
  HandleWindowEvent(event);
  return event.IsAllowed();
}

wxDataViewItem ReportList::Row(long item) const {
  if (item < 0 || item >= GetItemCount()) return {};
  return RowToItem(static_cast<int>(item));
}

long ReportList::Index(const wxDataViewItem& item) const {
  return item.IsOk() ? ItemToRow(item) : -1;
}

long ReportList::GetItemCount() const { return wxDataViewListCtrl::GetItemCount(); }

long ReportList::InsertItem(long index, const wxString& text) {
  wxVector<wxVariant> values;
  values.push_back(wxVariant(text));
  long count = GetItemCount();
  if (index < 0 || index >= count) {
    AppendItem(values);
    return count;
  }
  wxDataViewListCtrl::InsertItem(static_cast<unsigned>(index), values);
  return index;
}

long ReportList::Append(const wxString& text) { return InsertItem(GetItemCount(), text); }

bool ReportList::SetItemText(long item, const wxString& text) {
  if (!Row(item).IsOk()) return false;
  SetTextValue(text, static_cast<unsigned>(item), 0);
  return true;
}

wxString ReportList::GetItemText(long item) const {
  if (!Row(item).IsOk()) return {};
  return GetTextValue(static_cast<unsigned>(item), 0);
}

bool ReportList::SetItemData(long item, wxUIntPtr data) {
  wxDataViewItem row = Row(item);
  if (!row.IsOk()) return false;
  wxDataViewListCtrl::SetItemData(row, data);
  return true;
}

wxUIntPtr ReportList::GetItemData(long item) const {
  wxDataViewItem row = Row(item);
  return row.IsOk() ? wxDataViewListCtrl::GetItemData(row) : 0;
}

bool ReportList::DeleteItem(long item) {
  if (!Row(item).IsOk()) return false;
  wxDataViewListCtrl::DeleteItem(static_cast<unsigned>(item));
  return true;
}

bool ReportList::DeleteAllItems() {
  wxDataViewListCtrl::DeleteAllItems();
  return true;
}

long ReportList::FindItem(long start, const wxString& text) const {
  for (long i = std::max(0L, start), n = GetItemCount(); i < n; ++i)
    if (GetItemText(i) == text) return i;
  return -1;
}

long ReportList::GetFocusedItem() const { return Index(GetCurrentItem()); }

void ReportList::Focus(long item) {
  wxDataViewItem row = Row(item);
  if (!row.IsOk()) return;
  SetCurrentItem(row);
  EnsureVisible(item);
}

long ReportList::GetFirstSelected() const { return GetNextSelected(-1); }

long ReportList::GetNextSelected(long item) const {
  for (long i = item + 1, n = GetItemCount(); i < n; ++i)
    if (IsSelected(i)) return i;
  return -1;
}

long ReportList::GetSelectedItemCount() const { return GetSelectedItemsCount(); }

void ReportList::Select(long item, bool on) {
  wxDataViewItem row = Row(item);
  if (!row.IsOk()) return;
  if (on) {
    wxDataViewListCtrl::Select(row);
  } else {
    Unselect(row);
  }
}

bool ReportList::IsSelected(long item) const {
  wxDataViewItem row = Row(item);
  return row.IsOk() && wxDataViewListCtrl::IsSelected(row);
}

void ReportList::SetCurrent(long item) {
  if (!Row(item).IsOk()) return;
  if (HasFlag(wxDV_MULTIPLE)) {
    Select(item);
    Focus(item);
    return;
  }
  UnselectAll();
  Select(item);
  // While the list has the keyboard focus, the toolkit's SetCurrentItem leaves GTK's cursor
  // (the row Enter activates and the screen reader reads) where it was. GTK's own call moves
  // it; in single selection it selects the same row.
  put_cursor(this, {static_cast<int>(item)});
  EnsureVisible(item);
}

void ReportList::EnsureVisible(long item) {
  wxDataViewItem row = Row(item);
  if (row.IsOk()) wxDataViewListCtrl::EnsureVisible(row);
}

wxString ReportList::GetColumnTitle() const {
  return GetColumnCount() ? GetColumn(0)->GetTitle() : wxString();
}

void ReportList::SetColumnTitle(const wxString& heading) {
  if (GetColumnCount()) GetColumn(0)->SetTitle(heading);
}

}  // namespace ui
