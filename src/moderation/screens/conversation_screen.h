// The modmail reader: one conversation as a rendered text, with "Reply.", "Archive." and
// "Close.". It keeps the conversation it opened on.
#pragma once

#include <string>
#include <vector>

#include "core/screen.h"
#include "moderation/logic/report.h"

class MainWindow;
class RenderedText;
class wxButton;
class wxSizer;

class ConversationScreen : public Screen {
 public:
  ConversationScreen(MainWindow& win, std::string conversation_id,
                     const std::vector<moderation::Line>& lines);

  RenderedText* text{};  // "Conversation."
  wxButton* reply{};
  wxButton* archive{};
  wxButton* close{};
  const std::string conversation_id;  // what "Reply." and "Archive." act on

 private:
  void add_text(const std::vector<moderation::Line>& lines);
  void add_buttons(MainWindow& win);

  wxSizer* row_{};
};
