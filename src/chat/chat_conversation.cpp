// A channel's conversation: its history, new messages, writing with typing indicators, emoji,
// leaving, inviting and going back.
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <chrono>
#include <iostream>

#include "chat/chat_callbacks.h"
#include "chat/chat_screens.h"
#include "chat/chat_sync.h"
#include "chat/logic/chat_client.h"
#include "chat/logic/chat_text.h"
#include "chat/screens/conversation_screen.h"
#include "chat/screens/emoji_picker.h"
#include "compose/screens/ask.h"
#include "core/g.h"
#include "core/main_window.h"
#include "core/output.h"
#include "core/ui/discard.h"
#include "core/ui/gtk_state.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "core/ui/worker.h"
#include "errors/error_log.h"

namespace {

// Each tick compares the time since the last change with kTypingPause, so the typing ends at the
// first tick at least 0.5 s after it. With a last change 0.6 s after the timer started, the tick
// at 1.0 s sees 0.4 and goes on, and the one at 1.5 s sees 0.9 and stops.
constexpr int kTypingTickMs = 500;
constexpr double kTypingPause = 0.5;  // seconds without a change that end the typing

double now_seconds() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

// Requests run before the screen changes, so a failed answer to the invitation or a failed history
// read returns with channelurl and the conversation pointers untouched. created_by_me skips the
// question for a channel createchatt has just put at index 0.
void ChatScreens::open_chat(long index, bool created_by_me) {
  MainWindow* w = &window();
  auto client = g.chatbot;
  if (!client || index < 0 || index >= static_cast<long>(g.chatchannels.size())) return;
  auto channel = g.chatchannels[static_cast<std::size_t>(index)];
  if (channel->invited() && !created_by_me) {
    const auto answer =
        show_dialog(ui::wx(chat::invitation_question(*channel, format_channel_name(*channel))),
                    "Question.", wxYES_NO);
    if (answer == wxYES) {
      try {
        channel = std::make_shared<chat::Channel>(client->accept_invitation(channel->channel_url));
      } catch (...) {
        send_error2(std::current_exception(), "The invitation could not be accepted.");
        return;
      }
      g.chatchannels[static_cast<std::size_t>(index)] = channel;
      ++channels_generation;
    } else {
      try {
        client->decline_invitation(channel->channel_url);
      } catch (...) {
        send_error2(std::current_exception(), "The invitation could not be declined.");
        return;
      }
      // Entry and row go together, or later rows would open the wrong channel.
      g.chatchannels.erase(g.chatchannels.begin() + index);
      ++channels_generation;
      if (channels) channels->DeleteItem(index);
      w->Refresh();
      return;
    }
  }
  std::vector<chat::Message> history;
  try {
    history = client->get_messages(channel->channel_url);
  } catch (...) {
    send_error2(std::current_exception(), "Messages could not be retrieved.");
    // A chat just created comes back to the list it was made from.
    if (chatpanel && !chatpanel->IsShown()) {
      w->showpanel(chatpanel);
      if (channels) channels->SetFocus();
    }
    return;
  }
  channelurl = channel->channel_url;

  if (chatpanel) chatpanel->Hide();
  auto* screen = new ChatConversationScreen(*w);
  // dipanel and convo must both be set before the rows are added: add_conversation_row does
  // nothing unless dipanel is a conversation screen whose list is convo.
  dipanel = screen;
  convo = screen->convo;
  chat_t1 = screen->message;
  // Inserting at the current count (0, 1, 2 and so on) keeps the history's own order, so its first
  // message is the top row.
  for (const auto& m : history)
    add_conversation_row(*w, screen->convo->GetItemCount(), chat::history_row(m), m.id);
  if (!history.empty()) screen->convo->SetCurrent(0);
  w->showpanel(screen);
  screen->convo->SetFocus();

  if (typing_timer) typing_timer->Stop();
  typing_timer = std::make_unique<wxTimer>();
  typing_timer->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { is_still_typing(); });
  last_type = 0;
}

void ChatScreens::send_chat() {
  auto client = g.chatbot;
  if (!client || !chat_t1) return;
  // The timer keeps running with last_type at 0, so the next tick finds a huge pause and sends the
  // typing's end. A change before that tick counts as new typing and sends its start again.
  last_type = 0;
  try {
    client->send_text(channelurl, ui::utf8(chat_t1->GetValue()));
  } catch (...) {
    // The text stays in the field, to be sent again.
    send_error2(std::current_exception(), "Your message could not be sent.");
    return;
  }
  // Emptying the field is no typing of the user's.
  chat_t1->ChangeValue(wxEmptyString);
  window().Refresh();
}

// The first change after a pause sends the start and starts the timer; later ones just move
// last_type forward. A failed start is merely logged, and writing goes on.
void ChatScreens::send_typing() {
  auto client = g.chatbot;
  if (!client || !typing_timer) return;
  if (last_type == 0) {
    last_type = now_seconds();
    typing_timer->Start(kTypingTickMs);
    try {
      client->typing_start(channelurl);
    } catch (const std::exception& e) {
      std::cerr << "The typing indicator could not be sent: " << e.what() << std::endl;
    }
  }
  // Taken again because the request above may have used up part of the pause.
  last_type = now_seconds();
}

void ChatScreens::is_still_typing() {
  if (now_seconds() - last_type < kTypingPause) return;
  stop_typing(channelurl);
}

// A running timer is the sign that the indicator is on, so a second call, or one with no typing
// begun, sends nothing.
void ChatScreens::stop_typing(const std::string& channel_url) {
  if (!typing_timer || !typing_timer->IsRunning()) return;
  typing_timer->Stop();
  last_type = 0;
  auto client = g.chatbot;
  if (!client) return;
  try {
    client->typing_stop(channel_url);
  } catch (const std::exception& e) {
    std::cerr << "The typing indicator could not be stopped: " << e.what() << std::endl;
  }
}

// Clears channelurl, so callers end the typing first, while the channel is still known. Messages
// arriving for it afterwards are announced by sender, as new_messagee finds no conversation on
// screen.
void ChatScreens::leave_conversation() {
  MainWindow* w = &window();
  // Runs in the screen's own button event.
  discard_screen(dipanel);
  dipanel = nullptr;
  convo = nullptr;
  chat_t1 = nullptr;
  channelurl.clear();
  if (!chatpanel) return;
  w->showpanel(chatpanel);
  if (channels) channels->SetFocus();
}

void ChatScreens::leavechat() {
  auto client = g.chatbot;
  if (!client) return;
  if (show_dialog("Are you sure you wish to leave the chat?", "Confirmation.", wxYES_NO) != wxYES)
    return;
  const std::string url = channelurl;
  stop_typing(url);
  try {
    client->leave(url);
  } catch (...) {
    send_error2(std::current_exception(), "I could not leave the chat.");
    return;
  }
  // Looked up by URL, since the channel list may have been reloaded in the meantime and the row
  // moved. The loop breaks after the erase, as the indices behind it have shifted.
  for (std::size_t i = 0; i < g.chatchannels.size(); ++i) {
    if (g.chatchannels[i]->channel_url != url) continue;
    g.chatchannels.erase(g.chatchannels.begin() + static_cast<long>(i));
    ++channels_generation;
    if (channels) channels->DeleteItem(static_cast<long>(i));
    break;
  }
  leave_conversation();
}

void ChatScreens::invitetochat() {
  auto client = g.chatbot;
  if (!client) return;
  const std::string answer =
      ui::utf8(ask("Who would you like to invite? Separate people by commas."));
  if (answer.empty()) return;
  try {
    client->invite(channelurl, chat::split_names(answer));
  } catch (...) {
    send_error2(std::current_exception(),
                "I could not send the invite. did you enter the usernames correctly?");
  }
}

void ChatScreens::backchat() {
  stop_typing(channelurl);
  leave_conversation();
}

// Nothing is sent when pick_emoji returns no choice or emoji_key has no key for it.
void ChatScreens::emoji() {
  auto client = g.chatbot;
  if (!client) return;
  const auto chosen = pick_emoji();
  if (!chosen) return;
  const auto key = chat::emoji_key(*chosen);
  if (!key) return;
  try {
    client->send_emoji(channelurl, *key);
  } catch (...) {
    send_error2(std::current_exception(), "Your emoji could not be sent.");
  }
}
