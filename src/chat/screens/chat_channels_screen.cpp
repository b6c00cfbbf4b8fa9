#include "chat/screens/chat_channels_screen.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include "chat/chat_screens.h"
#include "core/main_window.h"
#include "core/ui/report_list.h"

ChatChannelsScreen::ChatChannelsScreen(MainWindow& win) : Screen(&win, wxWANTS_CHARS) {
  help =
      "This is the reddit chat screen. Use your arrow keys to navigate through the chat lists, use "
      "the tab key to go to the other buttons like starting a new chat, going back to the home "
      "screen and so on.";
  SetBackgroundColour("white");
  auto* column = new wxBoxSizer(wxVERTICAL);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  column->Add(row, 0, 0, 0);
  SetSizer(column);
  channels = new ui::ReportList(this, wxID_ANY, "Channels.", "Channels.");
  row->Add(channels, 1, kRowFlags, 5);
  channels->Bind(wxEVT_LIST_ITEM_ACTIVATED,
                 [&win](wxListEvent& e) { ChatScreens::of(win).open_chat(e.GetIndex()); });
  auto add_button = [&](const wxString& label, void (ChatScreens::*handler)()) {
    auto* b = new wxButton(this, wxID_ANY, label);
    row->Add(b, 1, kRowFlags, 5);
    b->Bind(wxEVT_BUTTON, [&win, handler](wxCommandEvent&) { (ChatScreens::of(win).*handler)(); });
    return b;
  };
  refresh = add_button("Refresh channel list.", &ChatScreens::refresh_channels);
  new_chat = add_button("New Chat.", &ChatScreens::newchat);
  close = add_button("Close.", &ChatScreens::closechat);
}
