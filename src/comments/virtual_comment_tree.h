// The self-voicing comment tree: a focusable control that keeps its rows as data, shows
// nothing of them to the accessibility layer and says them itself.
#pragma once

#include <wx/control.h>
#include <wx/timer.h>

#include <memory>
#include <optional>
#include <unordered_map>

#include "comments/comment_tree.h"
#include "comments/logic/virtual_tree_model.h"

// The screen reader sees one focusable control; moving in it is announced through speak():
// "level 1, collapsed, <row>" for a row (the level only when it changes), "expanded, 2
// comments" after Right opens a branch. Keys: Up, Down, Home, End, Right, Left, Enter, Tab.
class VirtualCommentTree : public wxControl, public CommentTree {
 public:
  // How long after the focus arrives the selected row is announced.
  static constexpr int kFocusAnnounceMs = 500;

  VirtualCommentTree(wxWindow* parent, const wxString& name = "Comments.");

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
  // Repaints; says nothing, even for the selected row.
  void SetItemText(const wxDataViewItem& item, const wxString& text) override;
  wxClientData* GetItemData(const wxDataViewItem& item) const override;
  void SetItemData(const wxDataViewItem& item, wxClientData* data) override;

  wxDataViewItem GetItemParent(const wxDataViewItem& item) const override;
  std::vector<wxDataViewItem> GetChildren(const wxDataViewItem& item) const override;
  int GetChildrenCount(const wxDataViewItem& item) const override;  // direct children

  wxDataViewItem GetSelection() const override;
  // A new selection is announced (while the control has the focus) and reported to
  // on_selection; selecting the selected row again does neither.
  void SelectItem(const wxDataViewItem& item) override;
  // Calls on_expand first for a row marked as having children that has none yet.
  void Expand(const wxDataViewItem& item) override;
  // Leaves the selection alone, even inside the collapsed branch.
  void Collapse(const wxDataViewItem& item) override;
  bool IsExpanded(const wxDataViewItem& item) const override;

  wxWindow* GetWindow() override { return this; }
  bool IsSelfVoicing() const override { return true; }
  bool IsValid(const wxDataViewItem& item) const override;
  void SetItemHasChildren(const wxDataViewItem& item, bool has = true) override;
  bool ItemHasChildren(const wxDataViewItem& item) const override;
  wxDataViewItem GetFirstChild(const wxDataViewItem& item, long& cookie) const override;
  wxDataViewItem GetNextChild(const wxDataViewItem& item, long& cookie) const override;
  wxDataViewItem GetPrevVisible(const wxDataViewItem& item) const override;
  void SetFocusedItem(const wxDataViewItem& item) override { SelectItem(item); }
  std::vector<wxDataViewItem> AppendItems(const wxDataViewItem& parent,
                                          std::vector<NewRow> rows) override;

  // The rows top to bottom (tests, and the key handler).
  std::vector<wxDataViewItem> VisibleItems() const;

  bool AcceptsFocus() const override { return true; }
  bool AcceptsFocusFromKeyboard() const override { return true; }

 private:
  using Id = comments::VirtualTreeModel::Id;
  static Id IdOf(const wxDataViewItem& item);
  static wxDataViewItem ItemOf(Id id);
  bool IsItem(const wxDataViewItem& item) const { return model_.is_item(IdOf(item)); }
  void ForgetData();

  void SpeakCurrent();
  void OnKey(wxKeyEvent& event);
  void OnPaint(wxPaintEvent& event);
  void OnFocus(wxFocusEvent& event);

  comments::VirtualTreeModel model_;
  std::unordered_map<Id, std::unique_ptr<wxClientData>> data_;
  std::optional<int> last_spoken_level_;
  wxTimer announce_timer_;
};
