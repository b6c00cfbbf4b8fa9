// The chat part of the main window: the way in (Mywin::gochat), the chat log-in, the wait for
// the chat service to be ready, and the screens of the signed-in chat.
#pragma once

#include <wx/weakref.h>

#include <chrono>
#include <memory>
#include <string>

#include "core/mywin_part.h"

class Screen;
class wxTextCtrl;
class wxTimer;
namespace chat {
class ChatClient;
}
namespace ui {
class ReportList;
}

class ChatScreens : public MywinPart<ChatScreens> {
 public:
  ChatScreens();
  ~ChatScreens();

  // The only way in, which no command of the program calls: the channel screen when the chat
  // is signed in, else the log-in screen.
  void gochat();
  // "Login." and Enter in the password field: signs in, blocking, then waits for the chat
  // service to be ready.
  void loginchat();
  // The ready timer's tick: the channel screen once the service is ready; after ready_limit
  // without it, the chat is given up.
  void good();
  // The body of the chat client's thread: its event loop.
  void run_demn(chat::ChatClient& client);
  // "Close.": the home screen again; the chat stays signed in.
  void closechat();
  // The screen of the signed-in chat.
  void chat_screen();
  // Log-out and closing the window: the client stopped and its thread ended, nothing of this
  // account's chat left.
  void stop_chat();
  // After log-in: OLVO_CHAT_ENTRY=1 runs gochat once in the program's life, the only way to
  // reach the chat from outside.
  void enter_after_login();

  wxWeakRef<Screen> chatpanel;      // the chat screen that is current (log-in, then channels)
  wxWeakRef<wxTextCtrl> chat_t2;    // the log-in screen's user name
  wxWeakRef<wxTextCtrl> chat_t1;    // the text field of the chat screen built last
  wxWeakRef<ui::ReportList> convo;  // the conversation on screen, newest row first
  std::unique_ptr<wxTimer> ctimer;  // the ready timer

  // How long the log-in waits for the service's ready before giving up. Tests shorten it.
  static std::chrono::milliseconds ready_limit;

 private:
  std::chrono::steady_clock::time_point connecting_since_;
};
