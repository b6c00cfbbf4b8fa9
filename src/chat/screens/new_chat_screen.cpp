#include "chat/screens/new_chat_screen.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "chat/chat_screens.h"
#include "core/main_window.h"
#include "core/ui/accessible.h"

NewChatScreen::NewChatScreen(MainWindow& win) : Screen(&win, wxWANTS_CHARS) {
  help =
      "This is the new conversation screen. Please use your tab and shift tab key to navigate "
      "through the elements of this screen, then press enter to activate a button, or simply type "
      "into the text fields.";
  SetBackgroundColour("white");
  auto* column = new wxBoxSizer(wxVERTICAL);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  column->Add(row, 0, 0, 0);
  SetSizer(column);
  names = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(700, 700));
  ui::set_accessible_name(names,
                          "Please enter a list of usernames that you want to create a chat with. "
                          "Separate each one with commas.");
  row->Add(names, 1, kRowFlags, 5);
  group = new wxCheckBox(this, wxID_ANY, "Create this as a group.");
  ui::set_accessible_name(group, "Create this as a group.");
  row->Add(group, 1, kRowFlags, 5);
  create = new wxButton(this, wxID_ANY, "Create.");
  row->Add(create, 1, kRowFlags, 5);
  create->Bind(wxEVT_BUTTON, [&win](wxCommandEvent&) { ChatScreens::of(win).createchatt(); });
  // The program's own label, without a full stop.
  close = new wxButton(this, wxID_ANY, "Close");
  row->Add(close, 1, kRowFlags, 5);
  close->Bind(wxEVT_BUTTON, [&win](wxCommandEvent&) { ChatScreens::of(win).closecreatechat(); });
}
