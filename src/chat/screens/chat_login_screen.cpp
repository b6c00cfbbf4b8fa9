#include "chat/screens/chat_login_screen.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "chat/chat_screens.h"
#include "core/main_window.h"
#include "core/ui/accessible.h"

ChatLoginScreen::ChatLoginScreen(MainWindow& win, const wxString& user_name)
    : Screen(&win, wxWANTS_CHARS) {
  help =
      "Enter your Reddit chat Password into the text box provided, then tab to the login button "
      "and press enter on it. Olvo will take a few moments while it loads your chat data.";
  SetBackgroundColour("white");
  auto* column = new wxBoxSizer(wxVERTICAL);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  column->Add(row, 0, 0, 0);
  SetSizer(column);

  username = new wxTextCtrl(this, wxID_ANY, user_name, wxDefaultPosition, wxSize(700, 700));
  ui::set_accessible_name(username, "Please enter your username.");
  row->Add(username, 1, kRowFlags, 5);
  password = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(700, 700),
                            wxTE_PASSWORD | wxTE_PROCESS_ENTER);
  ui::set_accessible_name(password, "Please enter your password to log in to Reddit Chat.");
  row->Add(password, 1, kRowFlags, 5);
  password->Bind(wxEVT_TEXT_ENTER, [&win](wxCommandEvent&) { ChatScreens::of(win).loginchat(); });

  login = new wxButton(this, wxID_ANY, "Login.");
  row->Add(login, 1, kRowFlags, 5);
  login->Bind(wxEVT_BUTTON, [&win](wxCommandEvent&) { ChatScreens::of(win).loginchat(); });
  close = new wxButton(this, wxID_ANY, "Close.");
  row->Add(close, 1, kRowFlags, 5);
  close->Bind(wxEVT_BUTTON, [&win](wxCommandEvent&) { ChatScreens::of(win).closechat(); });
}
