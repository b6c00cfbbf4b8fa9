// The signed-in chat's screen: the list "Channels." (invitations first, then the channels
// joined), "Refresh channel list.", "New Chat." and "Close.".
#pragma once

#include "core/screen.h"

class MainWindow;
class wxButton;
namespace ui {
class ReportList;
}

class ChatChannelsScreen : public Screen {
 public:
  explicit ChatChannelsScreen(MainWindow& win);

  ui::ReportList* channels{};
  wxButton* refresh{};
  wxButton* new_chat{};
  wxButton* close{};
};
