// A new chat: the names to chat with, "Create this as a group.", "Create." and "Close".
#pragma once

#include "core/screen.h"

class Mywin;
class wxButton;
class wxCheckBox;
class wxTextCtrl;

class NewChatScreen : public Screen {
 public:
  explicit NewChatScreen(Mywin& win);

  wxTextCtrl* names{};
  wxCheckBox* group{};
  wxButton* create{};
  wxButton* close{};
};
