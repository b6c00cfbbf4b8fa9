#include "chat/screens/conversation_screen.h"

#include <wx/button.h>
#include <wx/sizer.h>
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
  SetBackgroundColour("white");
  auto* column = new wxBoxSizer(wxVERTICAL);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  column->Add(row, 0, 0, 0);
  SetSizer(column);
  convo = new ui::ReportList(this, wxID_ANY, "Conversation.", "Conversation.");
  row->Add(convo, 1, kRowFlags, 5);
  message = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(700, 700),
                           wxTE_PROCESS_ENTER);
  ui::set_accessible_name(message, "Write a message.");
  row->Add(message, 1, kRowFlags, 5);
  message->Bind(wxEVT_TEXT_ENTER, [&win](wxCommandEvent&) { ChatScreens::of(win).send_chat(); });
  message->Bind(wxEVT_TEXT, [&win](wxCommandEvent&) { ChatScreens::of(win).send_typing(); });
  auto add_button = [&](const wxString& label, void (ChatScreens::*handler)()) {
    auto* b = new wxButton(this, wxID_ANY, label);
    row->Add(b, 1, kRowFlags, 5);
    b->Bind(wxEVT_BUTTON, [&win, handler](wxCommandEvent&) { (ChatScreens::of(win).*handler)(); });
    return b;
  };
  emoji = add_button("Emoji.", &ChatScreens::emoji);
  leave = add_button("Leave.", &ChatScreens::leavechat);
  invite = add_button("Invite a person.", &ChatScreens::invitetochat);
  back = add_button("Back.", &ChatScreens::backchat);
}
