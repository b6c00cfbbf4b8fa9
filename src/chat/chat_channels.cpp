// The channel list and the new-chat screen.
#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include <iostream>

#include "chat/chat_screens.h"
#include "chat/chat_sync.h"
#include "chat/logic/chat_client.h"
#include "chat/logic/chat_text.h"
#include "chat/screens/chat_channels_screen.h"
#include "chat/screens/new_chat_screen.h"
#include "compose/screens/ask.h"
#include "core/g.h"
#include "core/main_window.h"
#include "core/ui/discard.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "errors/error_log.h"
#include "reddit/api.h"

// Replaces whichever chat screen is current. The new panel and its list are stored before
// refresh_channels runs, because that method returns at once when channels is null and the list
// would stay empty.
void ChatScreens::chat_screen() {
  MainWindow* w = &window();
  if (w->homepanel) w->homepanel->Hide();
  if (chatpanel) discard_screen(chatpanel);
  auto* screen = new ChatChannelsScreen(*w);
  chatpanel = screen;
  channels = screen->channels;
  refresh_channels();
  w->showpanel(screen);
  screen->channels->SetFocus();
}

void ChatScreens::refresh_channels() {
  auto client = g.chatbot;
  if (!client || !channels) return;
  // The account's name, which an unnamed conversation leaves out of its name.
  if (g.reddit && my_name_.empty()) {
    // Read once and kept: a failure leaves my_name_ empty, so the next refresh asks again, and
    // stop_chat clears it for the next account.
    try {
      my_name_ = reddit::me(*g.reddit).name();
    } catch (const std::exception& e) {
      std::cout << "Could not read the account's name: " << e.what() << std::endl;
    }
  }
  std::vector<std::shared_ptr<chat::Channel>> fetched;
  try {
    for (auto& c : client->list_invitations())
      fetched.push_back(std::make_shared<chat::Channel>(c));
    // Entries are added one by one, so if this second request throws, the invitations already
    // fetched are still listed; if the first throws, this one is not made and the list comes out
    // empty.
    for (auto& c : client->list_channels()) fetched.push_back(std::make_shared<chat::Channel>(c));
  } catch (...) {
    // What came before the failure is shown.
    send_error2(std::current_exception(), "The chat channels could not be retrieved.");
  }
  show_channels(window(), std::move(fetched), false);
}

// Swaps in a new list and rebuilds the rows in the same order, keeping row i and g.chatchannels[i]
// the same channel. A background reading passes keep_place as true, which leaves the focus alone
// and stays on the same channel; a refresh passes false and lands on row 0.
void show_channels(MainWindow& w, std::vector<std::shared_ptr<chat::Channel>> fetched,
                   bool keep_place) {
  ui::ReportList* channels = ChatScreens::of(w).channels.get();
  if (!channels) return;
  std::string current;
  if (const long row = channels->GetFocusedItem();
      keep_place && row >= 0 && row < static_cast<long>(g.chatchannels.size()))
    current = g.chatchannels[static_cast<std::size_t>(row)]->channel_url;
  g.chatchannels = std::move(fetched);
  ++ChatScreens::of(w).channels_generation;
  channels->DeleteAllItems();
  channels->SetColumnTitle("Channels.");
  // The channel is found by its URL, not its row: with the focus on row 2 and one new invitation
  // above it, place becomes 3. A channel that has gone leaves place at 0.
  long place = 0;
  for (std::size_t i = 0; i < g.chatchannels.size(); ++i) {
    channels->Append(ui::wx(ChatScreens::of(w).format_channel_name(*g.chatchannels[i])));
    if (!current.empty() && g.chatchannels[i]->channel_url == current) place = static_cast<long>(i);
  }
  if (channels->GetItemCount() > 0) channels->SetCurrent(place);
  if (!keep_place) channels->SetFocus();
}

std::string ChatScreens::format_channel_name(const chat::Channel& c) const {
  return chat::format_channel_name(c, my_name_);
}

void ChatScreens::newchat() {
  MainWindow* w = &window();
  if (chatpanel) chatpanel->Hide();
  auto* screen = new NewChatScreen(*w);
  hatpanel = screen;
  chat_t1 = screen->names;
  group = screen->group;
  w->showpanel(screen);
  screen->names->SetFocus();
}

// An empty group name or a failed request returns before anything is discarded, so the names typed
// stay on the screen for another try.
void ChatScreens::createchatt() {
  auto client = g.chatbot;
  if (!client || !chat_t1) return;
  const std::string names = ui::utf8(chat_t1->GetValue());
  chat::Channel created;
  if (group && group->GetValue()) {
    const std::string name = ui::utf8(ask("Please enter a name for the group."));
    if (name.empty()) return;
    try {
      created = client->create_group_channel(chat::split_names(names), name);
    } catch (...) {
      send_error2(std::current_exception(),
                  "Your group could not be created. Did you enter everyone's name correctly?");
      return;
    }
  } else {
    try {
      created = client->create_direct_channel(names);
    } catch (...) {
      send_error2(std::current_exception(),
                  "Your chat could not be created. Did you enter everyone's name correctly?");
      return;
    }
  }
  // Runs in the new-chat screen's own "Create." event.
  discard_screen(hatpanel);
  hatpanel = nullptr;
  group = nullptr;
  // The new channel goes to the front of both g.chatchannels and the list, which keeps the rows in
  // step and makes 0 the index that open_chat looks up below.
  g.chatchannels.insert(g.chatchannels.begin(), std::make_shared<chat::Channel>(created));
  ++channels_generation;
  if (channels) channels->InsertItem(0, ui::wx(format_channel_name(created)));
  open_chat(0, true);
}

void ChatScreens::closecreatechat() {
  MainWindow* w = &window();
  discard_screen(hatpanel);
  hatpanel = nullptr;
  group = nullptr;
  if (!chatpanel) return;
  w->showpanel(chatpanel);
  if (channels) channels->SetFocus();
}
