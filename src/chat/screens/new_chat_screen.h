// A new chat: the names to chat with, "Create this as a group.", "Create." and "Close".
#pragma once

#include "core/screen.h"

class MainWindow;
class wxButton;
class wxCheckBox;
class wxTextCtrl;

class NewChatScreen : public Screen {
 public:
  explicit NewChatScreen(MainWindow& win);

  wxTextCtrl* names{};
  wxCheckBox* group{};
  wxButton* create{};
  wxButton* close{};
};
