// A one-column "report view" list that the screen reader reads, with a wxListCtrl-like API.
#pragma once

#include <wx/dataview.h>
#include <wx/listbase.h>

namespace ui {

// Rows are addressed by index, -1 meaning none, as with wxListCtrl. The list sends wxListEvents
// to its own handlers (and, being command events, up to its parents):
//   wxEVT_LIST_ITEM_ACTIVATED  Enter or double click on a row
//   wxEVT_LIST_ITEM_SELECTED   the selection moved to a row
//   wxEVT_LIST_ITEM_FOCUSED    the current row changed
//   wxEVT_LIST_KEY_DOWN        a key went down (GetKeyCode()); the list still handles the key,
//                              unless it is in an accelerator table of the screen or a handler
//                              kept it with Veto() (the list then neither moves nor selects)
// A cursor key of the toolkit that moves without selecting (Ctrl+Down) selects the row it lands
// on; the column header takes no keyboard focus.
//   wxEVT_LIST_ITEM_RIGHT_CLICK  the context menu was asked for on a row (index may be -1)
class ReportList : public wxDataViewListCtrl {
 public:
  // `heading` is the column title. The accessible name is `name`. The list is at least 300 by
  // 400 pixels, so that a screen fitted to its controls shows its rows.
  ReportList(wxWindow* parent, wxWindowID id, const wxString& heading, const wxString& name,
             long style = wxDV_SINGLE);

  long GetItemCount() const;
  // Inserts before `index` (clamped to the end); returns the new row's index.
  long InsertItem(long index, const wxString& text);
  long Append(const wxString& text);
  bool SetItemText(long item, const wxString& text);
  wxString GetItemText(long item) const;
  bool SetItemData(long item, wxUIntPtr data);
  wxUIntPtr GetItemData(long item) const;  // 0 for a bad index
  bool DeleteItem(long item);
  bool DeleteAllItems();
  // The first row at or after `start` whose text equals `text`, or -1.
  long FindItem(long start, const wxString& text) const;

  long GetFocusedItem() const;
  void Focus(long item);  // makes the row current and shows it
  long GetFirstSelected() const;
  long GetNextSelected(long item) const;
  long GetSelectedItemCount() const;
  void Select(long item, bool on = true);
  bool IsSelected(long item) const;
  // Focused and selected at once: what the screens do for "the row of the current value".
  void SetCurrent(long item);
  void EnsureVisible(long item);

  wxString GetColumnTitle() const;
  void SetColumnTitle(const wxString& heading);

 private:
  // False when a handler vetoed the event.
  bool Forward(wxEventType type, long index, int key = -1);
  wxDataViewItem Row(long item) const;
  long Index(const wxDataViewItem& item) const;
};

}  // namespace ui
