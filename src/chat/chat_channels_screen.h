// The signed-in chat's screen, left with "Close.".
#pragma once

#include "core/screen.h"

class Mywin;
class wxButton;

class ChatChannelsScreen : public Screen {
 public:
  explicit ChatChannelsScreen(Mywin& win);

  wxButton* close{};
};
