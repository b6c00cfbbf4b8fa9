// The page list of a wiki ("Pages."): one row per page, then "New Page." and "Back.".
#pragma once

#include "core/screen.h"

class Mywin;
namespace ui {
class ReportList;
}

class WikiPagesScreen : public Screen {
 public:
  explicit WikiPagesScreen(Mywin& win);

  ui::ReportList* pages{};
};
