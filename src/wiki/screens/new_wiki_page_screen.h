// A new wiki page: its title, its markdown body and the reason of its first revision, with
// "Save." and "Cancel.".
#pragma once

#include "core/screen.h"

class Mywin;
class wxButton;
class wxTextCtrl;

class NewWikiPageScreen : public Screen {
 public:
  explicit NewWikiPageScreen(Mywin& win);

  wxTextCtrl* title{};
  wxTextCtrl* body{};
  wxTextCtrl* reason{};
  wxButton* save{};
  wxButton* cancel{};
};
