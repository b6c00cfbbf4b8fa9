// The home screen: the "Home." list of commands and the "Stream." list beside it.
#pragma once

#include "core/screen.h"

class Mywin;
class wxSizer;
namespace ui {
class ReportList;
}

// Alt+1 to Alt+0 run the first ten commands of the home list, whatever its length.
class HomeScreen : public Screen {
 public:
  explicit HomeScreen(Mywin& win);

  ui::ReportList* home{};    // "Home."
  ui::ReportList* stream{};  // "Stream."

 private:
  void add_home(Mywin& win, wxSizer* row);
  void add_stream(Mywin& win, wxSizer* row);
  void add_keys(Mywin& win);
};
