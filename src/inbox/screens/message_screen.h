// The message reader: the message as one rendered text, its options and "Close.", in one row.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/screen.h"

class MainWindow;
class RenderedText;
namespace ui {
class ReportList;
}
namespace webhandler {
class parser;
}

class MessageScreen : public Screen {
 public:
  MessageScreen(MainWindow& win, std::shared_ptr<const webhandler::parser> document,
                const std::vector<std::string>& options);

  RenderedText* text{};
  ui::ReportList* options{};

 private:
  void add_text(std::shared_ptr<const webhandler::parser> document);
  void add_options(MainWindow& win, const std::vector<std::string>& rows);
  void add_keys(MainWindow& win);

  wxSizer* row_{};
};
