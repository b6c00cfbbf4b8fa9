// Showing the home screen and running the entries of the home list by their keys.
#include <memory>

#include "app/home_screen.h"
#include "app/mywin.h"
#include "core/g.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"

void Mywin::setup_main() {
  set_close_handler([this] { endit(); });
  auto* screen = new HomeScreen(*this);
  homepanel = screen;
  homelist = screen->home;
  stream = screen->stream;
  showpanel(screen);
  homelist->SetFocus();
  timer = std::make_unique<wxTimer>(this);
}

void Mywin::run_home_entry(std::size_t n) {
  // The layout may have fewer entries than the key's number: then the key does nothing.
  if (n == 0 || n > g.homelist.size()) return;
  run_reddit(ui::wx(g.homelist[n - 1]));
}
