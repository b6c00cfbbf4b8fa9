// The inbox: categories, the tree of conversations, paging, deleting, the new-message cue,
// marking everything read, a new message and the way home.
#include <wx/dataview.h>

#include "compose/screens/message_dlg.h"
#include "core/g.h"
#include "core/main_window.h"
#include "core/output.h"
#include "core/ui/accessible.h"
#include "core/ui/discard.h"
#include "core/ui/report_list.h"
#include "core/ui/tree_base.h"
#include "core/ui/utf8.h"
#include "core/ui/worker.h"
#include "errors/error_log.h"
#include "inbox/screens/inbox_screen.h"
#include "inbox/inbox_screens.h"
#include "inbox/logic/messages.h"
#include "reddit/inbox.h"

namespace {

const long kInfoBox = wxOK | wxICON_INFORMATION;
constexpr const char* kCannotFetch = "An error occurred while fetching your message list.";

reddit::Client& client() {
  if (!g.reddit) throw std::logic_error("Nobody is signed in.");
  return *g.reddit;
}

// One page of a category, its subjects rewritten; paged after `after` when given.
std::vector<RedditItem> fetch_page(const std::string& category, const std::string& after = {}) {
  reddit::ListingSource source = reddit::inbox_listing(client(), category, 25);
  if (!after.empty()) source.set_after(after);
  std::vector<RedditItem> page = source.next().items;
  for (auto& item : page) inbox::message_format(item);
  return page;
}

std::string category_of(const ui::TreeBase& tree) { return ui::utf8(tree.GetName()); }

}  // namespace

void InboxScreens::manage_inbox() {
  MainWindow* w = &window();
  g.messages.clear();
  try {
    g.messages = fetch_page("unread");
  } catch (const std::exception& e) {
    send_error2(e, kCannotFetch);
    g.messages.clear();
  }
  if (w->homepanel) w->homepanel->Hide();
  discard_screen(w->panel);
  auto* screen = new InboxScreen(*w);
  w->panel = screen;
  unreadlist = screen->categories;
  messagelist = screen->tree;
  g.messagedata = {};
  add_message_rows(g.messages);
  g.messages.clear();
  screen->Layout();
  w->showpanel(screen);
  screen->categories->SetFocus();
}

void InboxScreens::add_message_rows(const std::vector<RedditItem>& items) {
  ui::TreeBase* tree = messagelist;
  if (!tree) return;
  wxDataViewItem top;
  for (const RedditItem& item : items) {
    for (const inbox::MessageRow& row : inbox::conversation_rows(item, g.messagedata)) {
      const wxDataViewItem parent = row.child ? top : wxDataViewItem();
      const wxDataViewItem added =
          tree->AppendItem(parent, ui::wx(row.text), new MessageKey(row.key));
      if (!row.child) top = added;
    }
  }
  const inbox::MessageRow more = inbox::load_more_row(g.messagedata);
  tree->AppendItem(wxDataViewItem(), ui::wx(more.text), new MessageKey(more.key));
}

void InboxScreens::read_unread(long row) {
  if (!unreadlist || !messagelist || row < 0 || row >= unreadlist->GetItemCount()) return;
  const std::string key = inbox::category_key(ui::utf8(unreadlist->GetItemText(row)));
  // The tree changes only once the new page is there.
  try {
    g.messages = fetch_page(key);
  } catch (const std::exception& e) {
    send_error2(e, kCannotFetch);
    g.messages.clear();
    return;
  }
  drop_rows({});
  messagelist->SetName(ui::wx(key));
  ui::set_accessible_name(messagelist, ui::wx(key));
  g.messagedata = {};
  add_message_rows(g.messages);
  g.messages.clear();
}

void InboxScreens::showunread(const wxDataViewItem& item) {
  if (!messagelist) return;
  // The screen reader's activation of a row need not select it.
  const wxDataViewItem selected = item.IsOk() ? item : messagelist->GetSelection();
  const long key = message_key(*messagelist, selected);
  auto entry = g.messagedata.rows.find(key);
  if (entry == g.messagedata.rows.end()) return;
  if (entry->second) {
    show_message(entry->second, true);
    return;
  }
  // "Load More." with nothing stored before it has nothing to page after: it stays.
  std::shared_ptr<RedditItem> anchor = inbox::load_more_anchor(g.messagedata, key);
  if (!anchor) return;
  const std::string category = category_of(*messagelist);
  std::vector<RedditItem> page;
  // The row goes only once the next page is there, so a failure leaves it to try again.
  try {
    std::string after = anchor->fullname();
    if (const std::string first = inbox::first_message_id(*anchor); !first.empty())
      after = reddit::inbox_message(client(), first).fullname();
    page = fetch_page(category, after);
  } catch (const std::exception& e) {
    send_error2(e, kCannotFetch);
    return;
  }
  drop_rows(selected);
  add_message_rows(page);
}

void InboxScreens::drop_rows(const wxDataViewItem& item) {
  if (!messagelist) return;
  dropping_rows_ = true;
  messagelist->UnselectAll();
  // The toolkit scrolls to a selected row when it is next idle; the row may be the one going.
  messagelist->EnsureVisible(wxDataViewItem());
  if (item.IsOk()) {
    messagelist->DeleteItem(item);
  } else {
    messagelist->DeleteAllItems();
  }
  dropping_rows_ = false;
}

void InboxScreens::playunread() {
  if (dropping_rows_ || !messagelist || category_of(*messagelist) == "unread") return;
  auto entry = g.messagedata.rows.find(message_key(*messagelist, messagelist->GetSelection()));
  if (entry == g.messagedata.rows.end() || !entry->second) return;
  if (entry->second->boolean("new")) play(event_sound("new_message"));
}

void InboxScreens::handle_messagelist(wxKeyEvent& event) {
  if (event.GetKeyCode() != WXK_DELETE || !messagelist) {
    event.Skip();
    return;
  }
  const wxDataViewItem selected = messagelist->GetSelection();
  auto entry = g.messagedata.rows.find(message_key(*messagelist, selected));
  if (entry == g.messagedata.rows.end() || !entry->second) return;
  const std::shared_ptr<RedditItem> item = entry->second;
  // Reddit deletes private messages only: on a reply or a mention it does nothing and says so
  // with no error, so asking would end in a false "Message deleted.".
  if (item->fullname().rfind("t4_", 0) != 0) {
    show_dialog("Only private messages can be deleted.", "Uh oh!", kInfoBox);
    return;
  }
  if (show_dialog("Are you sure you wish to delete this message?", "Confirmation.", wxYES_NO) !=
      wxYES)
    return;
  try {
    reddit::delete_message(client(), item->fullname());
    if (messagelist) messagelist->SetItemText(selected, "Deleted.");
    show_dialog("Message deleted.", "Okay!", kInfoBox);
  } catch (const std::exception& e) {
    send_error2(e, "Message could not be deleted.");
  }
}

void InboxScreens::markall() {
  // Not guarded: a failure goes to the handler of failures nobody handles, the rows still there.
  reddit::mark_all_read(client());
  if (messagelist && category_of(*messagelist) == "unread") {
    drop_rows({});
    g.messages.clear();
  }
  show_dialog("All messages are now marked as read.", "Done.", kInfoBox);
}

void InboxScreens::new_message() { ::new_message(); }

void InboxScreens::gohomefrominbox() {
  MainWindow* w = &window();
  if (auto shared = g.reddit) {
    // A count that fails leaves the row as it was, and says nothing.
    ui::run_worker("inbox count", [w, shared] {
      try {
        w->refresh_inbox(*shared);
      } catch (const std::exception&) {
      }
    });
  }
  w->gohome();
}
