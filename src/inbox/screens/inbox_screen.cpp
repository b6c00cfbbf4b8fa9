/*
 * Builds the inbox as one row of controls and forwards what the user does to InboxScreens, which
 * holds the behaviour. Choosing a category reports its index, while keys, selection and activation
 * in the message tree each go to a handler of their own. Tree rows carry a MessageKey, and
 * message_key reads it back to link a row to its message.
 */
#include "inbox/screens/inbox_screen.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "core/main_window.h"
#include "core/ui/accessible.h"
#include "core/ui/keys.h"
#include "core/ui/report_list.h"
#include "core/ui/tree_base.h"
#include "inbox/inbox_screens.h"
#include "inbox/logic/messages.h"

namespace {

constexpr const char* kHelp =
    "This is your inbox. there are two lists on the screen, message category and lis of "
    "messages. Navigate around the screen with your tab and shift tab key, then go through the "
    "lists with the arrow keys. to change to a new message category, use the arrow keys to go "
    "down in the message category lis, then press enter on one. To go back, press escape. to "
    "delete a message, go to it in the message list, then press the delete key on it.";

}  // namespace

InboxScreen::InboxScreen(MainWindow& win) : Screen(&win, wxWANTS_CHARS) {
  help = kHelp;
  // The row must exist before the helpers below add to it, and their order is also the tab order,
  // as wxWidgets follows creation order.
  row = labelled_row("Message category.");
  add_categories(win);
  add_tree(win);
  add_buttons(win);
  add_keys(win);
}

void InboxScreen::add_categories(MainWindow& win) {
  MainWindow* w = &win;
  categories = add_list(
      row, "Message options.", [w](long i) { InboxScreens::of(*w).read_unread(i); }, 0);
  categories->SetColumnTitle("Message categories.");
  // Rows are appended in the order of kCategories, so the index given to read_unread is also the
  // index into that array.
  for (const char* category : inbox::kCategories) categories->Append(category);
  categories->SetCurrent(0);
}

void InboxScreen::add_tree(MainWindow& win) {
  MainWindow* w = &win;
  add_label(row, "Message list.");
  tree = new ui::TreeBase(this, wxID_ANY, "Messages.");
  tree->SetName("unread");
  ui::set_accessible_name(tree, "unread");
  // The event is not skipped here, so handle_messagelist decides which keys still reach the tree's
  // own navigation.
  tree->Bind(wxEVT_KEY_DOWN, [w](wxKeyEvent& e) { InboxScreens::of(*w).handle_messagelist(e); });
  tree->Bind(wxEVT_DATAVIEW_SELECTION_CHANGED, [w](wxDataViewEvent& e) {
    // Lets the control and other handlers process the selection change too.
    e.Skip();
    InboxScreens::of(*w).playunread();
  });
  tree->Bind(wxEVT_DATAVIEW_ITEM_ACTIVATED,
             [w](wxDataViewEvent& e) { InboxScreens::of(*w).showunread(e.GetItem()); });
  row->Add(tree, 0, kRowFlags, 5);
}

void InboxScreen::add_buttons(MainWindow& win) {
  MainWindow* w = &win;
  add_button(
      row, "New message.", [w] { InboxScreens::of(*w).new_message(); }, 0);
  add_button(
      row, "Mark all as read.", [w] { InboxScreens::of(*w).markall(); }, 0);
  add_button(
      row, "Home.", [w] { InboxScreens::of(*w).gohomefrominbox(); }, 0);
}

void InboxScreen::add_keys(MainWindow& win) {
  MainWindow* w = &win;
  ui::KeyTable k = keys(win, "inbox");
  k.add(wxACCEL_NORMAL, WXK_ESCAPE, "home", [w](wxCommandEvent&) { w->gohome(); });
  accel_tbl = k.install(w);
}

long message_key(const ui::TreeBase& tree, const wxDataViewItem& item) {
  // The cast gives null both for a row without data and for data of another type, and either
  // becomes -1; a real key must therefore never be -1.
  auto* data = dynamic_cast<MessageKey*>(tree.GetItemData(item));
  return data ? data->key : -1;
}
