// The "Redditors." list: redditors' names, "Back." last.
#pragma once

#include "core/screen.h"

class Mywin;
namespace ui {
class ReportList;
}

class RedditorsScreen : public Screen {
 public:
  explicit RedditorsScreen(Mywin& win);

  ui::ReportList* list{};  // "Redditors."

 private:
  void add_keys(Mywin& win);
};
