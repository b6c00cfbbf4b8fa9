// The listing screen: a source's post list, the sort list and the buttons of the source.
#pragma once

#include <chrono>
#include <optional>

#include "core/screen.h"

class MainWindow;
class wxSizer;
struct SortPreference;
namespace ui {
class ReportList;
}

// Built in two stages so that the posts are on their way before the screen asks Reddit for the
// rest: the constructor makes the lists, which need no request; once the listing's load has
// started, add_title_and_buttons names the post list and adds the source's buttons.
class ListingScreen : public Screen {
 public:
  using Clock = std::chrono::steady_clock;

  // `shown` is the sort the listing is requested with; its row in the sort list is marked.
  // `started` is when the build began, for the times written to the console.
  ListingScreen(MainWindow& win, const SortPreference& shown, Clock::time_point started);

  // Names the post list `title`, else the source's own title, and adds the buttons the source
  // offers. The title read and the widget count are requests made here.
  void add_title_and_buttons(MainWindow& win, const std::optional<wxString>& title);
  // Writes the seconds since the build began to the console, for whoever reads it.
  void note_time() const;

  ui::ReportList* posts{};  // posts, "Load More.", "Back." last
  ui::ReportList* sorts{};  // "Sort by."

 private:
  void add_posts(MainWindow& win);
  void add_sorts(MainWindow& win, const SortPreference& shown);
  void name_posts(const std::optional<wxString>& title);
  void add_buttons(MainWindow& win);

  Clock::time_point started_;
  wxSizer* row_{};
};
