// The chat part of the main window: the way in (Mywin::gochat), the chat log-in, the wait for
// the chat service to be ready, and the screens of the signed-in chat.
#pragma once

#include <wx/checkbox.h>
#include <wx/weakref.h>

#include <chrono>
#include <memory>
#include <string>

#include "core/mywin_part.h"

class Screen;
class wxCheckBox;
class wxTextCtrl;
class wxTimer;
namespace chat {
class ChatClient;
struct Channel;
}  // namespace chat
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
  // The screen of the signed-in chat: its channels, invitations first.
  void chat_screen();
  // "Refresh channel list.": the invitations and the channels fetched anew, row i for
  // g.chatchannels[i]; a failed fetch is explained and what came is shown.
  void refresh_channels();
  // A channel's name in the list and the invitation question.
  std::string format_channel_name(const chat::Channel& c) const;

  // ---- New chats ------------------------------------------------------------------------------
  void newchat();          // "New Chat."
  void createchatt();      // "Create.": a group or a direct chat, opened at once
  void closecreatechat();  // "Close"

  // ---- The conversation -------------------------------------------------------------------------
  // Opens the conversation of g.chatchannels[index]; an invitation is asked about first unless
  // the user has just created the channel.
  void open_chat(long index, bool created_by_me = false);
  void send_chat();        // Enter in "Write a message."
  void send_typing();      // every change of the field
  void is_still_typing();  // the typing timer's tick
  void leavechat();        // "Leave."
  void invitetochat();     // "Invite a person."
  void backchat();         // "Back."
  void emoji();            // "Emoji."
  // Log-out and closing the window: the client stopped and its thread ended, nothing of this
  // account's chat left.
  void stop_chat();
  // After log-in: OLVO_CHAT_ENTRY=1 runs gochat once in the program's life, the only way to
  // reach the chat from outside.
  void enter_after_login();

  wxWeakRef<Screen> chatpanel;         // the chat screen that is current (log-in, then channels)
  wxWeakRef<wxTextCtrl> chat_t2;       // the log-in screen's user name
  wxWeakRef<wxTextCtrl> chat_t1;       // the text field of the chat screen built last
  wxWeakRef<ui::ReportList> convo;     // the conversation on screen, newest row first
  std::unique_ptr<wxTimer> ctimer;     // the ready timer
  wxWeakRef<ui::ReportList> channels;  // the channel screen's "Channels."
  wxWeakRef<Screen> hatpanel;          // the new-chat screen
  wxWeakRef<wxCheckBox> group;         // its "Create this as a group."
  wxWeakRef<Screen> dipanel;           // the conversation screen
  std::string channelurl;              // the chat channel on screen; empty for none
  std::unique_ptr<wxTimer> typing_timer;
  double last_type = 0;  // when the field last changed (seconds); 0: the user is not typing
  // Counted up at every change of g.chatchannels and at every reading after a reconnection, so
  // that a reading's late result never undoes what came after it began.
  unsigned channels_generation = 0;
  unsigned reread_generation = 0;

  // How long the log-in waits for the service's ready before giving up. Tests shorten it.
  static std::chrono::milliseconds ready_limit;

 private:
  // Ends the typing indicator, if it is on, for `channel_url`.
  void stop_typing(const std::string& channel_url);
  // Back to the channel list from the conversation.
  void leave_conversation();

  std::chrono::steady_clock::time_point connecting_since_;
  std::string my_name_;  // the account's name, left out of unnamed conversations' names
};
