// The chat log-in: the user name (the Reddit account's, editable), the password, "Login." and
// "Close.".
#pragma once

#include "core/screen.h"

class MainWindow;
class wxButton;
class wxTextCtrl;

class ChatLoginScreen : public Screen {
 public:
  ChatLoginScreen(MainWindow& win, const wxString& user_name);

  wxTextCtrl* username{};
  wxTextCtrl* password{};
  wxButton* login{};
  wxButton* close{};
};
