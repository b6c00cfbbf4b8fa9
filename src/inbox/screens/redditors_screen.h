// The "Redditors." list: redditors' names, "Back." last.
#pragma once

#include "core/screen.h"

class MainWindow;
namespace ui {
class ReportList;
}

class RedditorsScreen : public Screen {
 public:
  explicit RedditorsScreen(MainWindow& win);

  ui::ReportList* list{};  // "Redditors."
};
