// "Your Drafts.": the post drafts kept on Reddit, then "Back.".
#pragma once

#include "core/screen.h"

class MainWindow;
namespace ui {
class ReportList;
}

class DraftsScreen : public Screen {
 public:
  explicit DraftsScreen(MainWindow& win);
  ui::ReportList* list{};
};
