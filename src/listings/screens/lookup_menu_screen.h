// The subreddit lookup menu: the ways to find subreddits, to create one, and "Back.".
#pragma once

#include "core/screen.h"

class MainWindow;
namespace ui {
class ReportList;
}

class LookupMenuScreen : public Screen {
 public:
  explicit LookupMenuScreen(MainWindow& win);

  ui::ReportList* list{};  // "Subreddit lookup options."
};
