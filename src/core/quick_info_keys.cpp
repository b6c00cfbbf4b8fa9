// The open post's text, and the quick information keys: one fact of the current post or comment,
// copied on a second press, and the keys themselves.
#include <chrono>

#include "core/g.h"
#include "core/logic/quick_info.h"
#include "core/main_window.h"
#include "core/quick_info_keys.h"
#include "core/output.h"
#include "core/ui/gtk_state.h"
#include "core/ui/keys.h"
#include "core/ui/rendered_text.h"
#include "core/ui/report_list.h"
#include "platform/shell.h"

std::string MainWindow::post_text() const {
  return tt1 ? tt1->GetValue().utf8_string() : std::string();
}

bool MainWindow::post_text_focused() const { return tt1 && ui::has_focus(tt1.get()); }

std::optional<reddit::Thing> MainWindow::c_post() {
  if (creddit && ui::has_focus(creddit)) {
    // "Load More." and "Back." follow the posts: they are no post to tell about.
    const long row = creddit->GetFocusedItem();
    if (row < 0 || row >= static_cast<long>(g.subrc.size())) return std::nullopt;
    return g.subrc[static_cast<size_t>(row)];
  }
  if (!cpost.valid()) return std::nullopt;
  return cpost;
}

void MainWindow::quick_info_key(int n) {
  if (n < 1 || n > static_cast<int>(g.ct.size())) return;
  const std::optional<reddit::Thing> item = c_post();
  if (!item) return;
  const post::QuickInfo info = post::quick_info(n, *item);
  speak(info.spoken);
  const double now =
      quick_info_clock
          ? quick_info_clock()
          : std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
                .count();
  if (post::press_copies(g.ct[static_cast<size_t>(n - 1)], now)) {
    platform::shell()->set_clipboard(info.copy);
    speak("Copied.");
  }
}

void add_quick_info_keys(ui::KeyTable& keys, MainWindow& w, int flags) {
  static constexpr const char* kInfo[] = {"info 1", "info 2", "info 3", "info 4",
                                          "info 5", "info 6", "info 7"};
  for (int n = 1; n <= 7; ++n)
    keys.add(flags, '0' + n, kInfo[n - 1], [&w, n](wxCommandEvent&) { w.quick_info_key(n); });
}
