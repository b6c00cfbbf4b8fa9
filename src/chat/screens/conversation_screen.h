// One channel's conversation: "Conversation." (newest first), "Write a message." and the buttons
// "Emoji.", "Leave.", "Invite a person." and "Back.".
#pragma once

#include <string>
#include <vector>

#include "core/screen.h"

class MainWindow;
class wxButton;
class wxTextCtrl;
namespace ui {
class ReportList;
}

class ChatConversationScreen : public Screen {
 public:
  explicit ChatConversationScreen(MainWindow& win);

  ui::ReportList* convo{};
  wxTextCtrl* message{};
  wxButton* emoji{};
  wxButton* leave{};
  wxButton* invite{};
  wxButton* back{};
  // The messages shown; a message row's item data is its index here plus one.
  std::vector<std::string> message_ids;
};
