// The Widgets screen: the text areas, text buttons and rules widgets of a subreddit's top bar
// and side bar, one row each, and "Close.".
#pragma once

#include "core/screen.h"

class MainWindow;
class wxButton;
namespace ui {
class ReportList;
}

class WidgetsScreen : public Screen {
 public:
  explicit WidgetsScreen(MainWindow& win);

  ui::ReportList* list{};  // "Widgets."
  wxButton* close{};
};
