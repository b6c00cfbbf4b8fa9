// "Your Drafts.": the post drafts kept on Reddit, then "Back.".
#pragma once

#include "core/screen.h"

class Mywin;
namespace ui {
class ReportList;
}

class DraftsScreen : public Screen {
 public:
  explicit DraftsScreen(Mywin& win);
  ui::ReportList* list{};
};
