// The subreddit lookup menu: the ways to find subreddits, to create one, and "Back.".
#pragma once

#include "core/screen.h"

class Mywin;
namespace ui {
class ReportList;
}

class LookupMenuScreen : public Screen {
 public:
  explicit LookupMenuScreen(Mywin& win);

  ui::ReportList* list{};  // "Subreddit lookup options."

 private:
  void add_list(Mywin& win);
  void add_keys(Mywin& win);
};
