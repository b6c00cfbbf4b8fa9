// A new wiki page: its title, its markdown body and the reason of its first revision, with
// "Save." and "Cancel.".
#pragma once

#include "core/screen.h"

class MainWindow;
class wxButton;
class wxTextCtrl;

class NewWikiPageScreen : public Screen {
 public:
  explicit NewWikiPageScreen(MainWindow& win);

  wxTextCtrl* title{};
  wxTextCtrl* body{};
  wxTextCtrl* reason{};
  wxButton* save{};
  wxButton* cancel{};
};
