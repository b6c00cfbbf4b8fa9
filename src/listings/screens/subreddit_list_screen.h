// The subreddit list: one row per subreddit, "Back." last, and on the subscriptions list the
// button that unsubscribes from all.
#pragma once

#include "core/screen.h"

class MainWindow;
class wxButton;
namespace ui {
class ReportList;
}

class SubredditListScreen : public Screen {
 public:
  // `subscriptions`: the list of the user's subscriptions, which carries the button.
  SubredditListScreen(MainWindow& win, bool subscriptions);

  ui::ReportList* list{};   // "Subreddits."
  wxButton* unsubscribe{};  // "Unsubscribe from all.", on the subscriptions list only
};
