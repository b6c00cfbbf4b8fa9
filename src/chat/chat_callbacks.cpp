#include "chat/chat_callbacks.h"

#include <wx/window.h>

#include <iostream>

#include "chat/chat_screens.h"
#include "chat/chat_sync.h"
#include "chat/logic/chat_records.h"
#include "chat/logic/chat_text.h"
#include "core/g.h"
#include "core/main_window.h"
#include "core/output.h"
#include "core/ui/gtk_state.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "core/ui/worker.h"

namespace {

// The handling of a join or leave on the GUI thread.
void announce_member(const chat::Event& event, const std::string& what) {
  ui::post_to_gui("chat member event", [event, what] {
    MainWindow* w = main_window();
    // A client stopped since (log-out) has nothing more to say.
    if (!w || !g.chatbot) return;
    if (ChatScreens::of(*w).channelurl.empty() ||
        ChatScreens::of(*w).channelurl != event.channel_url)
      return;
    const std::string text = event.user.value_or("") + what;
    speak(text);
    if (ui::ReportList* list = ChatScreens::of(*w).convo.get()) {
      add_conversation_row(*w, 0, text, "");
      // The user reading the list keeps the row being read.
      if (!ui::has_focus(list)) list->SetCurrent(0);
    }
    w->Refresh();
  });
}

}  // namespace

void good_to_go() { g.gtg = 1; }

void chat_reconnected() {
  ui::post_to_gui("chat reconnected", [] {
    MainWindow* w = main_window();
    if (w && g.chatbot) reread_chat(*w);
  });
}

void signed_out(const chat::ChatClient* client) {
  ui::post_to_gui("chat signed out", [client] {
    MainWindow* w = main_window();
    // Only the client in use: one stopped since (log-out, a new log-in) has nothing to say.
    if (w && g.chatbot && g.chatbot.get() == client) chat_signed_out(*w);
  });
}

void invited(const chat::Event&) {
  speak("You have been invited to a new chat channel. Refresh the chat list to find out more.");
}

void user_joined(const chat::Event& event) { announce_member(event, " joined the chat."); }

void user_left(const chat::Event& event) { announce_member(event, " left the chat."); }

void user_typing(const chat::Event& event) {
  ui::post_to_gui("chat typing event", [event] {
    try {
      MainWindow* w = main_window();
      if (!w || !g.chatbot) return;
      if (ChatScreens::of(*w).channelurl.empty() ||
          ChatScreens::of(*w).channelurl != event.channel_url)
        return;
      speak(event.user.value_or("") + " is typing.");
      play(event_sound("typing"));
    } catch (const std::exception& e) {
      std::cout << e.what() << std::endl;
    }
  });
}

std::function<void(std::chrono::steady_clock::time_point)> chat_row_shown;

void new_messagee(const chat::Event& event) {
  const chat::IncomingMessage m = chat::incoming_message(event);
  // Every message of every channel is heard at once, on the client's thread.
  play(event_sound("chat"));
  ui::post_to_gui("chat message",
                  [m, url = event.channel_url, id = event.message_id, read = event.received] {
                    try {
                      MainWindow* w = main_window();
                      if (!w || !g.chatbot) return;
                      ui::ReportList* list = ChatScreens::of(*w).convo.get();
                      if (!ChatScreens::of(*w).channelurl.empty() &&
                          ChatScreens::of(*w).channelurl == url && list) {
                        // Already there: it came with the history read while it was on its way.
                        if (message_shown(*w, id)) return;
                        add_conversation_row(*w, 0, m.row(), id);
                        // The user reading the list keeps the row being read.
                        if (!ui::has_focus(list)) list->SetCurrent(0);
                        speak(m.spoken());
                        if (chat_row_shown) chat_row_shown(read);
                      } else {
                        speak(m.elsewhere());
                      }
                      w->Refresh();
                    } catch (const std::exception& e) {
                      std::cout << e.what() << std::endl;
                    }
                  });
}
