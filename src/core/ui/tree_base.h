// Trees the screen reader reads (comment and inbox trees) behind one tree interface.
#pragma once

#include <wx/dataview.h>

#include <vector>

namespace ui {

// The tree operations the comment and inbox screens use. The toolkit tree below and the
// self-voicing virtual comment tree both offer them, so screens are written once.
// An item is a wxDataViewItem; the invisible root is the null item wxDataViewItem().
class TreeInterface {
 public:
  virtual ~TreeInterface() = default;

  // Empties the tree and returns the invisible root.
  virtual wxDataViewItem AddRoot(const wxString& text) = 0;
  virtual wxDataViewItem GetRootItem() const = 0;
  // `data` (may be null) becomes owned by the tree.
  virtual wxDataViewItem AppendItem(const wxDataViewItem& parent, const wxString& text,
                                    wxClientData* data = nullptr) = 0;
  // Inserts as child number `pos` of `parent` (clamped to the end).
  virtual wxDataViewItem InsertItem(const wxDataViewItem& parent, size_t pos,
                                    const wxString& text, wxClientData* data = nullptr) = 0;
  virtual void DeleteItem(const wxDataViewItem& item) = 0;
  virtual void DeleteChildren(const wxDataViewItem& item) = 0;
  virtual void DeleteAllItems() = 0;

  virtual wxString GetItemText(const wxDataViewItem& item) const = 0;
  virtual void SetItemText(const wxDataViewItem& item, const wxString& text) = 0;
  virtual wxClientData* GetItemData(const wxDataViewItem& item) const = 0;
  virtual void SetItemData(const wxDataViewItem& item, wxClientData* data) = 0;

  virtual wxDataViewItem GetItemParent(const wxDataViewItem& item) const = 0;
  virtual std::vector<wxDataViewItem> GetChildren(const wxDataViewItem& item) const = 0;
  virtual int GetChildrenCount(const wxDataViewItem& item) const = 0;

  virtual wxDataViewItem GetSelection() const = 0;
  // Selects the item, makes it current and shows it.
  virtual void SelectItem(const wxDataViewItem& item) = 0;
  virtual void Expand(const wxDataViewItem& item) = 0;
  virtual void Collapse(const wxDataViewItem& item) = 0;
  virtual bool IsExpanded(const wxDataViewItem& item) const = 0;

  template <class T>
  T* DataAs(const wxDataViewItem& item) const {
    return dynamic_cast<T*>(GetItemData(item));
  }
};

// The toolkit tree: a native GTK tree view. It sends the usual wxDataViewEvents
// (wxEVT_DATAVIEW_SELECTION_CHANGED, _ITEM_ACTIVATED, _ITEM_EXPANDING, _ITEM_EXPANDED,
// _ITEM_COLLAPSED, _ITEM_CONTEXT_MENU); every item may take children. Keys of the screen's
// accelerator tables never reach the native tree, its cursor stays on the selection (SelectItem
// moves both) and its header takes no keyboard focus.
class TreeBase : public wxDataViewTreeCtrl, public TreeInterface {
 public:
  // The accessible name is `name`. The tree is at least 400 by 400 pixels.
  TreeBase(wxWindow* parent, wxWindowID id, const wxString& name, long style = wxDV_SINGLE);

  wxDataViewItem AddRoot(const wxString& text) override;
  wxDataViewItem GetRootItem() const override;
  wxDataViewItem AppendItem(const wxDataViewItem& parent, const wxString& text,
                            wxClientData* data = nullptr) override;
  wxDataViewItem InsertItem(const wxDataViewItem& parent, size_t pos, const wxString& text,
                            wxClientData* data = nullptr) override;
  void DeleteItem(const wxDataViewItem& item) override;
  void DeleteChildren(const wxDataViewItem& item) override;
  void DeleteAllItems() override;
  wxString GetItemText(const wxDataViewItem& item) const override;
  void SetItemText(const wxDataViewItem& item, const wxString& text) override;
  wxClientData* GetItemData(const wxDataViewItem& item) const override;
  void SetItemData(const wxDataViewItem& item, wxClientData* data) override;
  wxDataViewItem GetItemParent(const wxDataViewItem& item) const override;
  std::vector<wxDataViewItem> GetChildren(const wxDataViewItem& item) const override;
  int GetChildrenCount(const wxDataViewItem& item) const override;
  wxDataViewItem GetSelection() const override;
  void SelectItem(const wxDataViewItem& item) override;
  void Expand(const wxDataViewItem& item) override;
  void Collapse(const wxDataViewItem& item) override;
  bool IsExpanded(const wxDataViewItem& item) const override;

 protected:
  // Moves GTK's cursor to the item (shown) and selects it there: the row the screen reader
  // hears and the next key starts from go with the selection.
  void PutCursor(const wxDataViewItem& item);
};

}  // namespace ui
