/*
 * Builds the chat log-in and passes its actions to ChatScreens; nothing is checked or sent here.
 * Enter in the password field and the log-in button lead to the same loginchat call, so both ways
 * behave alike.
 */
#include "chat/screens/chat_login_screen.h"

#include <wx/textctrl.h>

#include "chat/chat_screens.h"
#include "core/main_window.h"
#include "core/ui/accessible.h"

ChatLoginScreen::ChatLoginScreen(MainWindow& win, const wxString& user_name)
    : Screen(&win, wxWANTS_CHARS) {
  help =
      "Enter your Reddit chat Password into the text box provided, then tab to the login button "
      "and press enter on it. Olvo will take a few moments while it loads your chat data.";
  wxSizer* r = row();
  username = add_text(r, "Please enter your username.", 0, kTextSize, user_name);
  // wxTE_PROCESS_ENTER is what makes the field send wxEVT_TEXT_ENTER; without it the handler bound
  // below would never run.
  password = add_text(r, "Please enter your password to log in to Reddit Chat.",
                      wxTE_PASSWORD | wxTE_PROCESS_ENTER);
  password->Bind(wxEVT_TEXT_ENTER, [&win](wxCommandEvent&) { ChatScreens::of(win).loginchat(); });
  login = add_button(r, "Login.", [&win] { ChatScreens::of(win).loginchat(); });
  close = add_button(r, "Close.", [&win] { ChatScreens::of(win).closechat(); });
}
