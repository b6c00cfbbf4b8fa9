#include "chat/chat_sync.h"

#include <wx/timer.h>

#include <algorithm>
#include <iostream>

#include "chat/chat_screens.h"
#include "chat/screens/conversation_screen.h"
#include "chat/logic/chat_client.h"
#include "chat/logic/chat_text.h"
#include "chat/screens/conversation_screen.h"
#include "core/g.h"
#include "core/main_window.h"
#include "core/output.h"
#include "core/ui/gtk_state.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"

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

void reread_chat(MainWindow& w) {
  auto client = g.chatbot;
  if (!client) return;
  // Read again without a word on failure: the user asked for nothing, and the next message or
  // "Refresh channel list." reads them anyway.
  if (ChatScreens::of(w).channels) {
    try {
      std::vector<std::shared_ptr<chat::Channel>> fetched;
      for (auto& c : client->list_invitations())
        fetched.push_back(std::make_shared<chat::Channel>(c));
      for (auto& c : client->list_channels()) fetched.push_back(std::make_shared<chat::Channel>(c));
      show_channels(w, std::move(fetched), true);
    } catch (const std::exception& e) {
      std::cerr << "The chat channels could not be read again: " << e.what() << std::endl;
    }
  }
  if (ChatScreens::of(w).channelurl.empty() || !open_conversation(w)) return;
  const std::string url = ChatScreens::of(w).channelurl;
  std::vector<chat::Message> history;
  try {
    history = client->get_messages(url);
  } catch (const std::exception& e) {
    std::cerr << "The conversation could not be read again: " << e.what() << std::endl;
    return;
  }
  // The conversation may have been left while its history was on its way.
  ChatConversationScreen* screen = open_conversation(w);
  if (ChatScreens::of(w).channelurl != url || !screen) return;
  const auto insertions = chat::history_insertions(conversation_ids(*screen), history);
  if (insertions.empty()) return;
  for (const auto& [row, index] : insertions)
    add_conversation_row(w, row, chat::history_row(history[index]), history[index].id);
  // The user reading the list keeps the row being read.
  if (!ui::has_focus(screen->convo)) screen->convo->SetCurrent(0);
  // Said as they would have been on arrival, oldest first.
  for (auto it = insertions.rbegin(); it != insertions.rend(); ++it) {
    const chat::Message& m = history[it->message];
    speak(m.sender.value_or("System") + " says: " + m.text, false);
  }
  w.Refresh();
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
