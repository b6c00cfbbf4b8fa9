/*
 * Builds one channel's conversation screen: a list for the messages, a field to write in and the
 * buttons. Every action goes to ChatScreens, found through the main window at the time of the
 * event, so no sending or leaving is done here.
 */
#include "chat/screens/conversation_screen.h"

#include <wx/textctrl.h>

#include "chat/chat_screens.h"
#include "core/main_window.h"
#include "core/ui/accessible.h"
#include "core/ui/report_list.h"

ChatConversationScreen::ChatConversationScreen(MainWindow& win) : Screen(&win, wxWANTS_CHARS) {
  // The program's own words, doubled article included.
  help =
      "This is the conversation screen. Use your tab key to navigate between the history of the "
      "conversation and the entry field, as well as the back button. Simply type into the entry "
      "field and hit enter on it to send a a message.";
  wxSizer* r = row();
  convo = add_list(r, "Conversation.");
  message = add_text(r, "Write a message.", wxTE_PROCESS_ENTER);
  message->Bind(wxEVT_TEXT_ENTER, [&win](wxCommandEvent&) { ChatScreens::of(win).send_chat(); });
  // wxEVT_TEXT comes for each change of the text, including one the program makes with SetValue or
  // Clear, so send_typing runs for those too; ChangeValue sends no such event.
  message->Bind(wxEVT_TEXT, [&win](wxCommandEvent&) { ChatScreens::of(win).send_typing(); });
  emoji = add_button(r, "Emoji.", [&win] { ChatScreens::of(win).emoji(); });
  leave = add_button(r, "Leave.", [&win] { ChatScreens::of(win).leavechat(); });
  invite = add_button(r, "Invite a person.", [&win] { ChatScreens::of(win).invitetochat(); });
  back = add_button(r, "Back.", [&win] { ChatScreens::of(win).backchat(); });
}
