// A wiki page's revisions ("Revisions."): one row per revision, then "Back.".
#pragma once

#include "core/screen.h"

class Mywin;
namespace ui {
class ReportList;
}

class WikiRevisionsScreen : public Screen {
 public:
  explicit WikiRevisionsScreen(Mywin& win);

  ui::ReportList* revisions{};
};
