/*
 * Builds a white panel with its help text and a single row holding the "Close." button, whose
 * click is passed on to closechat of the window given.
 */
#include "chat/chat_channels_screen.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include "app/mywin.h"

ChatChannelsScreen::ChatChannelsScreen(Mywin& win) : Screen(&win, wxWANTS_CHARS) {
  help =
      "This is the reddit chat screen. Use your arrow keys to navigate through the chat lists, use "
      "the tab key to go to the other buttons like starting a new chat, going back to the home "
      "screen and so on.";
  SetBackgroundColour("white");
  auto* column = new wxBoxSizer(wxVERTICAL);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  column->Add(row, 0, 0, 0);
  SetSizer(column);
  close = new wxButton(this, wxID_ANY, "Close.");
  row->Add(close, 1, kRowFlags, 5);
  // The window is captured by reference; as the screen's parent it outlives the button.
  close->Bind(wxEVT_BUTTON, [&win](wxCommandEvent&) { win.closechat(); });
}
