// The page list of a wiki ("Pages."): one row per page, then "New Page." and "Back.".
#pragma once

#include "core/screen.h"

class MainWindow;
namespace ui {
class ReportList;
}

class WikiPagesScreen : public Screen {
 public:
  explicit WikiPagesScreen(MainWindow& win);

  ui::ReportList* pages{};
};
