// The text recognition screen: a picture's words, or the step reached, in one read-only text
// field, and "Close." once recognition has finished.
#pragma once

#include <string>

#include "core/screen.h"

class wxButton;
namespace ui {
class TextView;
}

class OcrScreen : public Screen {
 public:
  explicit OcrScreen(wxWindow* parent);

  // Shows `text` (UTF-8) from its start.
  void show(const std::string& text);

  ui::TextView* text{};
  wxButton* close{};  // disabled until recognition has finished

 private:
  void add_controls();
};
