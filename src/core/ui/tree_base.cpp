#include "core/ui/tree_base.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <unordered_set>

#include "core/ui/accessible.h"
#include "core/ui/native_view.h"

namespace ui {
namespace {

// Rows stay in the order they were added. The store's own default comparison says the same,
// but finds each row's place by walking its level, and the native tree sorted a level with it
// after every row it learnt of: a level of 25,000 comments took seconds to show.
class StoreOrder : public wxDataViewTreeStore {
 public:
  bool HasDefaultCompare() const override { return false; }
};

// The toolkit's model adapter answers GTK's "next row" and "has children" by searching the row's
// whole level, so showing a level costs the square of its size (a second for 25,000 comments).
// For the trees' own models both answers come from the store instead: unsorted, the adapter's
// order is the store's. Every other model keeps the adapter's answers.
std::unordered_set<GtkTreeModel*> store_models;
gboolean (*adapter_iter_next)(GtkTreeModel*, GtkTreeIter*) = nullptr;
gboolean (*adapter_iter_has_child)(GtkTreeModel*, GtkTreeIter*) = nullptr;

wxDataViewTreeStoreNode* store_node(const GtkTreeIter* iter) {
  return static_cast<wxDataViewTreeStoreNode*>(iter->user_data);
}

gboolean store_iter_next(GtkTreeModel* model, GtkTreeIter* iter) {
  if (!iter->user_data || !store_models.count(model)) return adapter_iter_next(model, iter);
  wxDataViewTreeStoreNode* node = store_node(iter);
  auto* parent = static_cast<wxDataViewTreeStoreContainerNode*>(node->GetParent());
  const wxDataViewTreeStoreNodes& level = parent->GetChildren();
  // GTK walks a level row after row: the last answer is nearly always next to this one.
  static const wxDataViewTreeStoreContainerNode* last_parent = nullptr;
  static size_t last_index = 0;
  size_t index = level.size();
  if (parent == last_parent && last_index + 1 < level.size() && level[last_index + 1] == node) {
    index = last_index + 1;
  } else if (parent == last_parent && last_index < level.size() && level[last_index] == node) {
    index = last_index;
  } else {
    index = static_cast<size_t>(std::find(level.begin(), level.end(), node) - level.begin());
  }
  last_parent = parent;
  last_index = index;
  if (index + 1 >= level.size()) {
    iter->user_data = nullptr;
    return FALSE;
  }
  iter->user_data = level[index + 1];
  return TRUE;
}

gboolean store_iter_has_child(GtkTreeModel* model, GtkTreeIter* iter) {
  if (!iter || !iter->user_data || !store_models.count(model))
    return adapter_iter_has_child(model, iter);
  wxDataViewTreeStoreNode* node = store_node(iter);
  return node->IsContainer() &&
         !static_cast<wxDataViewTreeStoreContainerNode*>(node)->GetChildren().empty();
}

void answer_from_store(GtkTreeModel* model) {
  if (!model || store_models.count(model)) return;
  auto* iface = static_cast<GtkTreeModelIface*>(
      g_type_interface_peek(G_OBJECT_GET_CLASS(model), GTK_TYPE_TREE_MODEL));
  if (!iface) return;
  if (iface->iter_next != store_iter_next) {
    adapter_iter_next = iface->iter_next;
    adapter_iter_has_child = iface->iter_has_child;
    iface->iter_next = store_iter_next;
    iface->iter_has_child = store_iter_has_child;
  }
  store_models.insert(model);
  g_object_weak_ref(
      G_OBJECT(model),
      [](gpointer, GObject* gone) { store_models.erase(reinterpret_cast<GtkTreeModel*>(gone)); },
      nullptr);
}

}  // namespace

TreeBase::TreeBase(wxWindow* parent, wxWindowID id, const wxString& name, long style)
    : wxDataViewTreeCtrl(parent, id, wxDefaultPosition, wxDefaultSize, style) {
  auto* store = new StoreOrder;
  AssociateModel(store);
  store->DecRef();
  answer_from_store(gtk_tree_view_get_model(GTK_TREE_VIEW(GtkGetTreeView())));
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
  PutCursor(item);
  EnsureVisible(item);
}

void TreeBase::PutCursor(const wxDataViewItem& item) {
  std::vector<int> path;
  for (wxDataViewItem at = item; at.IsOk(); at = GetStore()->GetParent(at)) {
    wxDataViewItemArray siblings;
    GetStore()->GetChildren(GetStore()->GetParent(at), siblings);
    auto it = std::find(siblings.begin(), siblings.end(), at);
    if (it == siblings.end()) return;
    path.insert(path.begin(), static_cast<int>(it - siblings.begin()));
  }
  put_cursor(this, path);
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
