// One of the people's simple lists ("Friends.", "History.", "Redditor lookup options."): a
// label and a one-column list of the same name.
#pragma once

#include <functional>

#include "core/screen.h"

class MainWindow;
namespace ui {
class ReportList;
}

class PeopleListScreen : public Screen {
 public:
  // `label` is the label, the list's heading and its accessible name.
  PeopleListScreen(MainWindow& win, const wxString& label, const wxString& help);

  // Escape runs `escape`, Ctrl+H hides the window and F1 speaks the help; `screen` names the
  // keys' commands. A screen without this call gets the window's default keys.
  void add_keys(MainWindow& win, const char* screen, std::function<void()> escape);

  ui::ReportList* list{};
};
