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
  row = labelled_row("Message category.");
  add_categories(win);
  add_tree(win);
  add_buttons(win);
  add_keys(win);
}

void InboxScreen::add_categories(MainWindow& win) {
  MainWindow* w = &win;
  categories = new ui::ReportList(this, wxID_ANY, "Message categories.", "Message options.");
  for (const char* category : inbox::kCategories) categories->Append(category);
  categories->SetCurrent(0);
  categories->Bind(wxEVT_LIST_ITEM_ACTIVATED,
                   [w](wxListEvent& e) { InboxScreens::of(*w).read_unread(e.GetIndex()); });
  row->Add(categories, 0, kRowFlags, 5);
}

void InboxScreen::add_tree(MainWindow& win) {
  MainWindow* w = &win;
  row->Add(new wxStaticText(this, wxID_ANY, "Message list."), 0, kRowFlags, 5);
  tree = new ui::TreeBase(this, wxID_ANY, "Messages.");
  tree->SetName("unread");
  ui::set_accessible_name(tree, "unread");
  tree->Bind(wxEVT_KEY_DOWN, [w](wxKeyEvent& e) { InboxScreens::of(*w).handle_messagelist(e); });
  tree->Bind(wxEVT_DATAVIEW_SELECTION_CHANGED, [w](wxDataViewEvent& e) {
    e.Skip();
    InboxScreens::of(*w).playunread();
  });
  tree->Bind(wxEVT_DATAVIEW_ITEM_ACTIVATED,
             [w](wxDataViewEvent& e) { InboxScreens::of(*w).showunread(e.GetItem()); });
  row->Add(tree, 0, kRowFlags, 5);
}

void InboxScreen::add_buttons(MainWindow& win) {
  MainWindow* w = &win;
  auto add = [this](const wxString& label, std::function<void()> run) {
    auto* button = new wxButton(this, wxID_ANY, label);
    button->Bind(wxEVT_BUTTON, [run = std::move(run)](wxCommandEvent&) { run(); });
    row->Add(button, 0, kRowFlags, 5);
  };
  add("New message.", [w] { InboxScreens::of(*w).new_message(); });
  add("Mark all as read.", [w] { InboxScreens::of(*w).markall(); });
  add("Home.", [w] { InboxScreens::of(*w).gohomefrominbox(); });
}

void InboxScreen::add_keys(MainWindow& win) {
  MainWindow* w = &win;
  ui::KeyTable keys("inbox");
  keys.add(wxACCEL_NORMAL, WXK_ESCAPE, "home", [w](wxCommandEvent&) { w->gohome(); });
  keys.add(wxACCEL_CTRL, 104, "hide", [w](wxCommandEvent&) { w->makemin(); });
  keys.add(wxACCEL_NORMAL, WXK_F1, "help", [w](wxCommandEvent&) { w->speakhelp(); });
  accel_tbl = keys.install(w);
}

long message_key(const ui::TreeBase& tree, const wxDataViewItem& item) {
  auto* data = dynamic_cast<MessageKey*>(tree.GetItemData(item));
  return data ? data->key : -1;
}
