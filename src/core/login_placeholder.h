// The account screen's stand-in until the accounts part of the main window exists.
#pragma once

#include "core/mywin_part.h"

// The accounts part replaces this base of Mywin with AccountScreens, which has the same three
// methods (and the real screen).
class LoginPlaceholder : public MywinPart<LoginPlaceholder> {
 public:
  // Shows a screen that says no account can be added yet; closing the window ends the program.
  void setup_login();
  // Writes the account file; nothing to write yet.
  void saveaccount() {}
  // The account screen's close handler: ends the program with status 1.
  void closewindow();
};
