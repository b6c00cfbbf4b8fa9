#include "chat/chat_sync.h"

#include <wx/timer.h>

#include <algorithm>
#include <iostream>

#include "chat/chat_screens.h"
#include "chat/logic/chat_client.h"
#include "chat/logic/chat_text.h"
#include "chat/screens/conversation_screen.h"
#include "core/g.h"
#include "core/main_window.h"
#include "core/output.h"
#include "core/ui/gtk_state.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "core/ui/worker.h"

namespace {

ChatConversationScreen* open_conversation(MainWindow& w) {
  auto* screen = dynamic_cast<ChatConversationScreen*>(ChatScreens::of(w).dipanel.get());
  return screen && screen->convo == ChatScreens::of(w).convo.get() ? screen : nullptr;
}

// The message ids of the conversation's rows, row by row (empty for a row that is no message).
std::vector<std::string> conversation_ids(const ChatConversationScreen& screen) {
  std::vector<std::string> ids;
  for (long i = 0; i < screen.convo->GetItemCount(); ++i) {
    const wxUIntPtr data = screen.convo->GetItemData(i);
    ids.push_back(data > 0 && data <= screen.message_ids.size() ? screen.message_ids[data - 1]
                                                                : std::string());
  }
  return ids;
}

}  // namespace

void add_conversation_row(MainWindow& w, long row, const std::string& text,
                          const std::string& message_id) {
  ChatConversationScreen* screen = open_conversation(w);
  if (!screen) return;
  screen->convo->InsertItem(row, ui::wx(text));
  if (message_id.empty()) return;
  screen->message_ids.push_back(message_id);
  screen->convo->SetItemData(row, screen->message_ids.size());
}

bool message_shown(MainWindow& w, const std::string& message_id) {
  const ChatConversationScreen* screen = open_conversation(w);
  if (message_id.empty() || !screen) return false;
  const auto ids = conversation_ids(*screen);
  return std::find(ids.begin(), ids.end(), message_id) != ids.end();
}

namespace {

// Whether `client` is still the chat's: a result for a client stopped since (log-out, a new
// log-in) is dropped.
bool current_client(const std::weak_ptr<chat::ChatClient>& client) {
  return g.chatbot && g.chatbot == client.lock();
}

// What a reading after a reconnection found, handed to the screens on the GUI thread.
struct Reread {
  std::weak_ptr<chat::ChatClient> client;
  unsigned generation = 0;                // the part's reread_generation when it began
  unsigned channels_generation = 0;       // and its channels_generation
  std::string channel_url;                // the conversation on screen then; empty for none
  std::vector<std::string> shown_before;  // the ids of that conversation's rows then
};

void show_channels_read_again(const Reread& r,
                              std::vector<std::shared_ptr<chat::Channel>> fetched) {
  MainWindow* w = main_window();
  if (!w || !current_client(r.client)) return;
  ChatScreens& part = ChatScreens::of(*w);
  // A later reading brings a newer list, and a change the user made meanwhile (an invitation
  // declined, a chat left or made, a refresh) is newer than this one.
  if (part.reread_generation != r.generation || part.channels_generation != r.channels_generation)
    return;
  show_channels(*w, std::move(fetched), true);
}

void show_history_read_again(const Reread& r, wxWindow* read_for,
                             const std::vector<chat::Message>& history) {
  MainWindow* w = main_window();
  if (!w || !current_client(r.client)) return;
  ChatScreens& part = ChatScreens::of(*w);
  ChatConversationScreen* screen = open_conversation(*w);
  // A later reading has the same messages and more.
  if (part.reread_generation != r.generation || !screen || screen != read_for ||
      part.channelurl != r.channel_url)
    return;
  const auto insertions =
      chat::history_insertions(conversation_ids(*screen), history, r.shown_before);
  if (insertions.empty()) return;
  for (const auto& [row, index] : insertions)
    add_conversation_row(*w, row, chat::history_row(history[index]), history[index].id);
  // The user reading the list keeps the row being read.
  if (!ui::has_focus(screen->convo)) screen->convo->SetCurrent(0);
  // Said as they would have been on arrival, oldest first.
  for (auto it = insertions.rbegin(); it != insertions.rend(); ++it) {
    const chat::Message& m = history[it->message];
    speak(m.sender.value_or("System") + " says: " + m.text, false);
  }
  w->Refresh();
}

}  // namespace

void reread_chat(MainWindow& w) {
  auto client = g.chatbot;
  if (!client) return;
  ChatScreens& part = ChatScreens::of(w);
  Reread r;
  r.client = client;
  r.generation = ++part.reread_generation;
  r.channels_generation = part.channels_generation;
  ui::ReportList* list = part.channels.get();
  ChatConversationScreen* screen = part.channelurl.empty() ? nullptr : open_conversation(w);
  if (screen) {
    r.channel_url = part.channelurl;
    r.shown_before = conversation_ids(*screen);
  }
  if (!list && !screen) return;
  const ui::ScreenGuard list_guard(list);
  const ui::ScreenGuard conversation_guard(screen);
  // The requests wait for the service, which may be slow just after a break: the screens keep
  // answering keys meanwhile. The worker has its own copies and never looks at g.
  ui::run_worker("chat reading after a reconnection", [client, r, read_channels = list != nullptr,
                                                       list_guard, conversation_guard] {
    // Read again without a word on failure: the user asked for nothing, and the next message or
    // "Refresh channel list." reads them anyway.
    if (read_channels) {
      try {
        std::vector<std::shared_ptr<chat::Channel>> fetched;
        for (auto& c : client->list_invitations())
          fetched.push_back(std::make_shared<chat::Channel>(c));
        for (auto& c : client->list_channels())
          fetched.push_back(std::make_shared<chat::Channel>(c));
        list_guard.post(
            [r, fetched = std::move(fetched)]() mutable {
              show_channels_read_again(r, std::move(fetched));
            },
            "chat channels read again");
      } catch (const std::exception& e) {
        std::cerr << "The chat channels could not be read again: " << e.what() << std::endl;
      }
    }
    if (r.channel_url.empty()) return;
    std::vector<chat::Message> history;
    try {
      history = client->get_messages(r.channel_url);
    } catch (const std::exception& e) {
      std::cerr << "The conversation could not be read again: " << e.what() << std::endl;
      return;
    }
    conversation_guard.post(
        [r, conversation_guard, history = std::move(history)] {
          show_history_read_again(r, conversation_guard.window(), history);
        },
        "chat conversation read again");
  });
}

void chat_signed_out(MainWindow& w) {
  auto shown = [](wxWindow* screen) { return screen && screen->IsShown(); };
  const bool in_chat = shown(ChatScreens::of(w).chatpanel.get()) ||
                       shown(ChatScreens::of(w).dipanel.get()) ||
                       shown(ChatScreens::of(w).hatpanel.get()) ||
                       (ChatScreens::of(w).ctimer && ChatScreens::of(w).ctimer->IsRunning());
  ChatScreens::of(w).stop_chat();
  show_dialog("The chat service has signed you out. Please log in to chat again.", "Signed out.",
              wxOK | wxICON_INFORMATION);
  // A user elsewhere in the program stays there; the next way into the chat asks anew.
  if (in_chat) ChatScreens::of(w).gochat();
}
