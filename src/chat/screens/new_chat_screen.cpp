/*
 * Builds the screen for starting a chat: a field for the names, a check box for a group and two
 * buttons. The buttons only call ChatScreens; the field and the box are public members, so their
 * contents can be read from there.
 */
#include "chat/screens/new_chat_screen.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>

#include "chat/chat_screens.h"
#include "core/main_window.h"
#include "core/ui/accessible.h"

NewChatScreen::NewChatScreen(MainWindow& win) : Screen(&win, wxWANTS_CHARS) {
  help =
      "This is the new conversation screen. Please use your tab and shift tab key to navigate "
      "through the elements of this screen, then press enter to activate a button, or simply type "
      "into the text fields.";
  wxSizer* r = row();
  names = add_text(r,
                   "Please enter a list of usernames that you want to create a chat with. "
                   "Separate each one with commas.");
  // The check box is created directly instead of by an add_ helper, so its accessible name and its
  // place in the sizer are set by hand here.
  group = new wxCheckBox(this, wxID_ANY, "Create this as a group.");
  ui::set_accessible_name(group, "Create this as a group.");
  r->Add(group, 1, kRowFlags, 5);
  create = add_button(r, "Create.", [&win] { ChatScreens::of(win).createchatt(); });
  // The program's own label, without a full stop.
  close = add_button(r, "Close", [&win] { ChatScreens::of(win).closecreatechat(); });
}
