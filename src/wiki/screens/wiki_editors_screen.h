// A wiki page's editors ("Editors."): one row per editor, then "Add." and "Back.".
#pragma once

#include "core/screen.h"

class MainWindow;
namespace ui {
class ReportList;
}

class WikiEditorsScreen : public Screen {
 public:
  explicit WikiEditorsScreen(MainWindow& win);

  ui::ReportList* editors{};
};
