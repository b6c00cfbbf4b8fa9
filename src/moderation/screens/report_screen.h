// The detail screen of a queue item, a log entry or a ban: the text that tells everything about
// it, the "Actions." on it and "Close.". It keeps what its actions act on.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/screen.h"
#include "moderation/logic/report.h"

class MainWindow;
class RenderedText;
class wxButton;
class wxSizer;
namespace ui {
class ReportList;
}
namespace webhandler {
class parser;
}

class ReportScreen : public Screen {
 public:
  // `label` is the static text before the report ("Report.", "Ban information.").
  ReportScreen(MainWindow& win, const wxString& label, moderation::Report report);

  RenderedText* text{};       // "The report."
  ui::ReportList* actions{};  // "Actions."
  wxButton* close{};
  moderation::ReportTarget target;  // this screen's own: no later screen changes it

 private:
  void add_text(const std::vector<moderation::Line>& lines);
  void add_actions(MainWindow& win, const std::vector<std::string>& rows);
  void add_buttons(MainWindow& win);

  wxSizer* row_{};
};
