// One channel's conversation: "Conversation." (newest first), "Write a message." and the buttons
// "Emoji.", "Leave.", "Invite a person." and "Back.".
#pragma once

#include "core/screen.h"

class Mywin;
class wxButton;
class wxTextCtrl;
namespace ui {
class ReportList;
}

class ConversationScreen : public Screen {
 public:
  explicit ConversationScreen(Mywin& win);

  ui::ReportList* convo{};
  wxTextCtrl* message{};
  wxButton* emoji{};
  wxButton* leave{};
  wxButton* invite{};
  wxButton* back{};
};
