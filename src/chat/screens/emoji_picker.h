// The emoji picker "Emoji's.": one of the chat's 40 emoji, chosen with Enter.
#pragma once

#include <wx/dialog.h>

#include <optional>
#include <string>

namespace ui {
class ReportList;
}

class emoji_l : public wxDialog {
 public:
  emoji_l();
  // Activation of a row: keeps its identifier and ends the picker with the code 1.
  void endit2(long row);
  const std::string& GetValue() const { return v; }

  ui::ReportList* menu{};
  std::string v;  // the identifier of the activated row
};

// Shows a picker; the identifier chosen ("CAKE"), or none when it was cancelled.
std::optional<std::string> pick_emoji();
