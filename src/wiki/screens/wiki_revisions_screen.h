// A wiki page's revisions ("Revisions."): one row per revision, then "Back.".
#pragma once

#include "core/screen.h"

class MainWindow;
namespace ui {
class ReportList;
}

class WikiRevisionsScreen : public Screen {
 public:
  explicit WikiRevisionsScreen(MainWindow& win);

  ui::ReportList* revisions{};
};
