/*
 * A comment tree that speaks for itself: model_ holds the rows, their selection and what is
 * expanded, while data_ holds each row's client data under the same id. A key press is turned into
 * an Action by the model, and OnKey carries it out through SelectItem, Expand, Collapse or
 * on_activate, speaking the result. Focus takes a second path: it starts a timer that announces
 * the current row. Painting shows just the selected row.
 */
#include "comments/virtual_comment_tree.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

#include "core/output.h"
#include "core/ui/accessible.h"
#include "core/ui/utf8.h"

namespace {
using Key = comments::VirtualTreeModel::Key;
using Action = comments::VirtualTreeModel::Action;

// Both Enter keys become one Key. A code with no case becomes Key::Other, so the model still
// decides whether it is passed on.
Key key_of(int code) {
  switch (code) {
    case WXK_UP:
      return Key::Up;
    case WXK_DOWN:
      return Key::Down;
    case WXK_HOME:
      return Key::Home;
    case WXK_END:
      return Key::End;
    case WXK_RIGHT:
      return Key::Right;
    case WXK_LEFT:
      return Key::Left;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
      return Key::Enter;
    default:
      return Key::Other;
  }
}
}  // namespace

VirtualCommentTree::VirtualCommentTree(wxWindow* parent, const wxString& name)
    : wxControl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                wxWANTS_CHARS | wxBORDER_SIMPLE),
      announce_timer_(this) {
  ui::set_accessible_name(this, name);
  SetMinSize(wxSize(240, 120));
  // With this style wxWidgets leaves the background to the paint handler, which is why OnPaint
  // clears the whole area before drawing.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_KEY_DOWN, &VirtualCommentTree::OnKey, this);
  Bind(wxEVT_PAINT, &VirtualCommentTree::OnPaint, this);
  Bind(wxEVT_SET_FOCUS, &VirtualCommentTree::OnFocus, this);
  Bind(
      wxEVT_TIMER, [this](wxTimerEvent&) { SpeakCurrent(); }, announce_timer_.GetId());
}

// The id travels as the item's pointer value and is never dereferenced. An invalid item holds a
// null pointer and so becomes id 0.
VirtualCommentTree::Id VirtualCommentTree::IdOf(const wxDataViewItem& item) {
  return static_cast<Id>(reinterpret_cast<uintptr_t>(item.GetID()));
}

// The reverse of IdOf: id 7 becomes an item holding the pointer value 7, and id 0 an item whose
// IsOk() is false.
wxDataViewItem VirtualCommentTree::ItemOf(Id id) {
  return wxDataViewItem(reinterpret_cast<void*>(static_cast<uintptr_t>(id)));
}

void VirtualCommentTree::ForgetData() { data_.clear(); }

wxDataViewItem VirtualCommentTree::AddRoot(const wxString&) {
  DeleteAllItems();
  return GetRootItem();
}

wxDataViewItem VirtualCommentTree::AppendItem(const wxDataViewItem& parent, const wxString& text,
                                              wxClientData* data) {
  // The cast gives the largest size_t, a position beyond the last sibling.
  return InsertItem(parent, static_cast<size_t>(-1), text, data);
}

wxDataViewItem VirtualCommentTree::InsertItem(const wxDataViewItem& parent, size_t pos,
                                              const wxString& text, wxClientData* data) {
  Id id = model_.insert(IdOf(parent), pos, ui::utf8(text));
  // The map takes ownership of the data. A row added without any gets no entry, and GetItemData
  // answers null for it.
  if (data) data_[id].reset(data);
  return ItemOf(id);
}

std::vector<wxDataViewItem> VirtualCommentTree::AppendItems(const wxDataViewItem& parent,
                                                            std::vector<NewRow> rows) {
  std::vector<wxDataViewItem> out;
  out.reserve(rows.size());
  for (auto& row : rows) {
    wxDataViewItem item = AppendItem(parent, row.text, row.data);
    // Marks a row whose children are not there yet; Expand asks on_expand for them when the row is
    // opened.
    if (row.has_children) model_.set_has_children(IdOf(item), true);
    out.push_back(item);
  }
  Refresh();
  return out;
}

void VirtualCommentTree::DeleteItem(const wxDataViewItem& item) {
  if (!IsItem(item)) return;
  // The model returns the ids it removed, and their client data is deleted with them; otherwise it
  // would stay in data_ without a row.
  for (Id gone : model_.remove(IdOf(item))) data_.erase(gone);
  Refresh();
}

void VirtualCommentTree::DeleteChildren(const wxDataViewItem& item) {
  // The loop runs over its own copy of the list, as each removal changes the model's children.
  std::vector<Id> children = model_.children(IdOf(item));
  for (Id child : children)
    for (Id gone : model_.remove(child)) data_.erase(gone);
  Refresh();
}

void VirtualCommentTree::DeleteAllItems() {
  model_.clear();
  ForgetData();
  Refresh();
}

wxString VirtualCommentTree::GetItemText(const wxDataViewItem& item) const {
  return ui::wx(model_.text(IdOf(item)));
}

void VirtualCommentTree::SetItemText(const wxDataViewItem& item, const wxString& text) {
  if (!IsItem(item)) return;
  model_.set_text(IdOf(item), ui::utf8(text));
  Refresh();
}

wxClientData* VirtualCommentTree::GetItemData(const wxDataViewItem& item) const {
  if (!IsItem(item)) return nullptr;
  auto it = data_.find(IdOf(item));
  // The map still owns the object: the pointer is good until the row is deleted or its data
  // replaced.
  return it == data_.end() ? nullptr : it->second.get();
}

void VirtualCommentTree::SetItemData(const wxDataViewItem& item, wxClientData* data) {
  // Ownership passes to the tree even when the item is no row, so the data is deleted here and the
  // caller must not use it afterwards.
  if (!IsItem(item)) {
    delete data;
    return;
  }
  data_[IdOf(item)].reset(data);
}

wxDataViewItem VirtualCommentTree::GetItemParent(const wxDataViewItem& item) const {
  auto parent = model_.parent(IdOf(item));
  return parent ? ItemOf(*parent) : wxDataViewItem();
}

std::vector<wxDataViewItem> VirtualCommentTree::GetChildren(const wxDataViewItem& item) const {
  std::vector<wxDataViewItem> out;
  for (Id id : model_.children(IdOf(item))) out.push_back(ItemOf(id));
  return out;
}

int VirtualCommentTree::GetChildrenCount(const wxDataViewItem& item) const {
  return static_cast<int>(model_.children_count(IdOf(item)));
}

wxDataViewItem VirtualCommentTree::GetSelection() const {
  auto sel = model_.selection();
  return sel ? ItemOf(*sel) : wxDataViewItem();
}

void VirtualCommentTree::SelectItem(const wxDataViewItem& item) {
  if (!IsItem(item)) return;
  // Selecting the row that is already selected repaints but neither speaks nor calls on_selection.
  // A new selection calls on_selection even without the focus, whereas SpeakCurrent stays silent
  // then.
  const bool changed = model_.select(IdOf(item));
  Refresh();
  if (!changed) return;
  SpeakCurrent();
  if (on_selection) on_selection(item);
}

void VirtualCommentTree::Expand(const wxDataViewItem& item) {
  if (!IsItem(item)) return;
  const Id id = IdOf(item);
  // A row marked as having children but holding none gets them from on_expand before it opens. One
  // that already holds 3 opens without another call.
  if (on_expand && model_.children_count(id) == 0 && model_.item_has_children(id)) on_expand(item);
  model_.set_expanded(id, true);
  Refresh();
}

void VirtualCommentTree::Collapse(const wxDataViewItem& item) {
  if (!IsItem(item)) return;
  model_.set_expanded(IdOf(item), false);
  Refresh();
}

bool VirtualCommentTree::IsExpanded(const wxDataViewItem& item) const {
  return model_.expanded(IdOf(item));
}

bool VirtualCommentTree::IsValid(const wxDataViewItem& item) const { return IsItem(item); }

void VirtualCommentTree::SetItemHasChildren(const wxDataViewItem& item, bool has) {
  if (IsItem(item)) model_.set_has_children(IdOf(item), has);
}

bool VirtualCommentTree::ItemHasChildren(const wxDataViewItem& item) const {
  return IsItem(item) && model_.item_has_children(IdOf(item));
}

wxDataViewItem VirtualCommentTree::GetFirstChild(const wxDataViewItem& item, long& cookie) const {
  cookie = 0;
  return GetNextChild(item, cookie);
}

wxDataViewItem VirtualCommentTree::GetNextChild(const wxDataViewItem& item, long& cookie) const {
  // The cookie is the position of the child to return: GetFirstChild reads position 0 and leaves 1
  // for the next call. It moves on even past the last child, and deleting rows during such a walk
  // shifts the positions.
  auto child = model_.child_at(IdOf(item), static_cast<size_t>(cookie));
  ++cookie;
  return child ? ItemOf(*child) : wxDataViewItem();
}

wxDataViewItem VirtualCommentTree::GetPrevVisible(const wxDataViewItem& item) const {
  auto prev = model_.prev_visible(IdOf(item));
  return prev ? ItemOf(*prev) : wxDataViewItem();
}

std::vector<wxDataViewItem> VirtualCommentTree::VisibleItems() const {
  std::vector<wxDataViewItem> out;
  for (Id id : model_.visible()) out.push_back(ItemOf(id));
  return out;
}

void VirtualCommentTree::SpeakCurrent() {
  // The focus is checked at the moment of speaking, so an announcement whose timer fires after the
  // focus has left says nothing.
  if (!HasFocus() || !model_.selection()) return;
  speak(model_.announcement(last_spoken_level_), true);
}

void VirtualCommentTree::OnFocus(wxFocusEvent& event) {
  std::vector<Id> order = model_.visible();
  if (!order.empty()) {
    // The first row is taken as the focus arrives, quietly: the announcement below says it.
    if (!model_.selection()) {
      // Going round SelectItem keeps on_selection from being called for a row the user did not
      // choose.
      model_.set_selection_quietly(order.front());
      Refresh();
    }
    announce_timer_.StartOnce(kFocusAnnounceMs);
  }
  event.Skip();
}

void VirtualCommentTree::OnKey(wxKeyEvent& event) {
  // The control asks for all keys with wxWANTS_CHARS, so Tab has to move the focus from here,
  // backwards with Shift. If Navigate finds nowhere to go, the event is passed on.
  if (event.GetKeyCode() == WXK_TAB) {
    int flags =
        event.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward;
    if (!Navigate(flags)) event.Skip();
    return;
  }
  const Action act = model_.key_action(key_of(event.GetKeyCode()));
  if (act.kind == Action::Pass) {
    // Returning before the timer is stopped means a key the tree has no use for leaves a waiting
    // announcement in place.
    event.Skip();
    return;
  }
  // The key says its own row; an announcement still waiting for the focus would be stale.
  announce_timer_.Stop();
  const wxDataViewItem item = ItemOf(act.item);
  switch (act.kind) {
    case Action::Pass:
      return;
    // The key is swallowed: without Skip() it goes no further, though it has already stopped the
    // waiting announcement.
    case Action::Consume:
      return;
    case Action::Select:
      SelectItem(item);
      return;
    case Action::Expand: {
      Expand(item);
      if (HasFocus()) {
        // Counted after Expand, since on_expand may only just have added the children. One child
        // gives "expanded, 1 comment", while 0 or 3 give "comments".
        size_t n = model_.children_count(act.item);
        speak("expanded, " + std::to_string(n) + (n == 1 ? " comment" : " comments"), true);
      }
      return;
    }
    case Action::Collapse:
      Collapse(item);
      // Collapse itself is silent, so the row is announced here.
      SpeakCurrent();
      return;
    case Action::Activate:
      if (on_activate) on_activate(item);
      return;
  }
}

void VirtualCommentTree::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  dc.SetBackground(wxBrush(GetBackgroundColour()));
  dc.Clear();
  // Sighted helpers see the selected row; nothing of it reaches the accessibility layer.
  if (auto sel = model_.selection()) {
    std::string text = comments::VirtualTreeModel::spoken_text(model_.text(*sel));
    // Cut after the conversion to wxString, so the limit does not count UTF-8 bytes: a line of 200
    // plain letters shows its first 180.
    wxString shown = ui::wx(text).Left(180);
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    dc.DrawText(shown, 4, 4);
  }
}
