/*
 * Builds the channel list's screen and hands each action to ChatScreens, looked up from the main
 * window when the action happens. The handlers keep a reference to that window, so it must outlive
 * the screen.
 */
#include "chat/screens/chat_channels_screen.h"

#include "chat/chat_screens.h"
#include "core/main_window.h"
#include "core/ui/report_list.h"

ChatChannelsScreen::ChatChannelsScreen(MainWindow& win) : Screen(&win, wxWANTS_CHARS) {
  help =
      "This is the reddit chat screen. Use your arrow keys to navigate through the chat lists, use "
      "the tab key to go to the other buttons like starting a new chat, going back to the home "
      "screen and so on.";
  wxSizer* r = row();
  // The activated row's number goes to open_chat as it is, so whatever fills the list must keep
  // the row order open_chat expects.
  channels = add_list(r, "Channels.", [&win](long i) { ChatScreens::of(win).open_chat(i); });
  refresh =
      add_button(r, "Refresh channel list.", [&win] { ChatScreens::of(win).refresh_channels(); });
  new_chat = add_button(r, "New Chat.", [&win] { ChatScreens::of(win).newchat(); });
  close = add_button(r, "Close.", [&win] { ChatScreens::of(win).closechat(); });
}
