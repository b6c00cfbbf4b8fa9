// The moderator screen: the categories of a subreddit's moderation data beside the items of the
// one on show, and the buttons "New Conversation." and "Close.".
#pragma once

#include "core/screen.h"

class MainWindow;
class wxSizer;
namespace ui {
class ReportList;
}

class ModeratorScreen : public Screen {
 public:
  explicit ModeratorScreen(MainWindow& win);

  ui::ReportList* cats{};   // "Categories.": the seventeen categories
  ui::ReportList* items{};  // the items of the category on show, its command row last

 private:
  void add_categories(MainWindow& win);
  void add_items(MainWindow& win);
  void add_buttons(MainWindow& win);

  wxSizer* row_{};
};
