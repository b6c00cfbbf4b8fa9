// The account screen: the accounts of the data folder and the buttons beside them.
#pragma once

#include "core/screen.h"

class MainWindow;
class wxButton;
class wxSizer;
namespace ui {
class ReportList;
}

// Activating an account signs it in; the buttons add an account, open the data folder and end
// the program (AccountScreens).
class AccountScreen : public Screen {
 public:
  explicit AccountScreen(MainWindow& win);

  ui::ReportList* accounts{};  // "Accounts."
  wxButton* add_button{};      // "Add Account."
  wxButton* folder_button{};   // "Open accounts folder."
  wxButton* exit_button{};     // "Exit."

 private:
  void add_accounts(MainWindow& win, wxSizer* row);
  void add_buttons(MainWindow& win, wxSizer* row);
};
