// The two lists of the settings screen that act at once: the home-list layout and the feed's
// subreddits.
#include <algorithm>
#include <iostream>

#include "accounts/feed.h"
#include "accounts/logic/login_steps.h"
#include "accounts/logic/settings_form.h"
#include "accounts/messages.h"
#include "accounts/screens/settings_screen.h"
#include "accounts/settings_screens.h"
#include "core/g.h"
#include "core/main_window.h"
#include "core/ui/keys.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "errors/error_log.h"
#include "listings/listing_screens.h"
#include "reddit/api.h"

namespace {

constexpr const char* kFetchFailed = "An error occurred while fetching your subscriptions.";
constexpr const char* kAddFailed =
    "Something went wrong while adding this item to the stream. Please try again.";
constexpr const char* kRemoveFailed =
    "Something went wrong while removing this item from the stream. Please try again.";

}  // namespace

void SettingsScreens::toggle_hl(long row) {
  SettingsScreen* screen = settingspanel.get();
  if (!screen || row < 0) return;
  const std::string entry = accounts::layout_entry(ui::utf8(screen->hl->GetItemText(row)));
  if (accounts::toggle_layout(g.homelist, entry) == accounts::Toggle::refused) {
    show_dialog(ui::wx(accounts::kCannotHide), "Uh oh!", accounts::kInfo);
    return;
  }
  // Rows follow g.homelist (shown entries in its order, then the hidden ones), so that a later
  // move swaps the entries whose rows it swaps. The focus stays on the toggled entry.
  const auto rows = accounts::layout_rows(g.homelist);
  // The toggled entry usually changes rows, so its new row is searched for by name; row 0 is only
  // the fallback.
  long current = 0;
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (accounts::layout_entry(rows[i]) == entry) current = static_cast<long>(i);
  screen->show_layout(current);
}

// Handles a key press in the layout list and acts only on Ctrl with Up or Down. The row number
// serves directly as an index into g.homelist, which holds because shown entries come first: with
// five shown, row 2 is g.homelist[2] and row 6 is a hidden entry.
void SettingsScreens::move_hl(wxListEvent& e) {
  SettingsScreen* screen = settingspanel.get();
  const int key = e.GetKeyCode();
  if (!screen || ui::current_modifiers() != wxMOD_CONTROL || (key != WXK_UP && key != WXK_DOWN))
    return;
  const long row = screen->hl->GetFocusedItem();
  if (row < 0) return;
  const auto moved =
      accounts::move_layout(g.homelist, static_cast<std::size_t>(row), key == WXK_UP);
  if (!moved) return;  // the list moves as it would without Ctrl
  screen->show_layout(static_cast<long>(*moved));
  // Vetoed only after a real move, so the list does not also move its own cursor for the same key.
  e.Veto();
}

// Fetches the feed's names on first use and answers from the cached copy afterwards. If the
// request throws, the cache stays unset and the next call asks Reddit again. Without a feed it
// returns a shared empty list and caches nothing.
const std::vector<std::string>& SettingsScreens::feed_subreddits() {
  if (!feed_subreddits_) {
    static const std::vector<std::string> none;
    if (!g.stream) return none;
    feed_subreddits_ =
        reddit::multi(*g.reddit, window().signed_in_name(), g.stream->name()).subreddit_names();
  }
  return *feed_subreddits_;
}

void SettingsScreens::fill_rstream(ui::ReportList* list) {
  choices.clear();
  // Dropping the cached names makes each filling of the list read the feed afresh.
  feed_subreddits_.reset();
  try {
    std::vector<std::string> subscribed;
    for (const auto& sub : reddit::subscribed(*g.reddit)) subscribed.push_back(sub.display_name());
    const std::vector<std::string>& feed = feed_subreddits();
    choices = accounts::stream_choices(subscribed, feed);
    for (const auto& name : choices)
      list->Append(ui::wx(accounts::stream_row(name, accounts::feed_holds(feed, name))));
  } catch (const std::exception& e) {
    send_error2(e, kFetchFailed);
  }
  // Rows and choices stay one to one, also after a failure part-way.
  choices.resize(static_cast<std::size_t>(list->GetItemCount()));
  if (list->GetItemCount() > 0) list->SetCurrent(0);
}

// Asks Reddit first and changes the cached names and the row only after the call returns, so a
// failure leaves both as they were.
void SettingsScreens::toggle_notes(long row) {
  SettingsScreen* screen = settingspanel.get();
  if (!screen || row < 0 || static_cast<std::size_t>(row) >= choices.size()) return;
  const std::string name = choices[static_cast<std::size_t>(row)];
  bool in_feed = false;
  try {
    in_feed = accounts::feed_holds(feed_subreddits(), name);
  } catch (const std::exception& e) {
    send_error2(e, kFetchFailed);
    return;
  }
  // Being in the feed implies that g.stream is set and the names are cached, as feed_subreddits()
  // returns an empty list otherwise. The removal below relies on both.
  if (in_feed) {
    try {
      reddit::multi_remove(*g.reddit, window().signed_in_name(), g.stream->name(), name);
    } catch (const std::exception& e) {
      send_error2(e, kRemoveFailed);
      return;
    }
    std::erase_if(*feed_subreddits_,
                  [&](const std::string& f) { return accounts::same_subreddit(f, name); });
    screen->rstream->SetItemText(row, ui::wx(accounts::toggled_stream_row(name, false)));
    return;
  }
  try {
    const std::string& user = window().signed_in_name();
    if (!g.stream) {
      // A feed bound here stays bound, also when the add below fails.
      g.stream = accounts::create_feed(*g.reddit, user);
      // The new feed's cache starts with its seed entry, which saves a fetch.
      feed_subreddits_ = std::vector<std::string>{std::string(accounts::kFeedSeed)};
    }
    reddit::multi_add(*g.reddit, user, g.stream->name(), name);
  } catch (const std::exception& e) {
    send_error2(e, kAddFailed);
    return;
  }
  if (feed_subreddits_) feed_subreddits_->push_back(name);
  screen->rstream->SetItemText(row, ui::wx(accounts::toggled_stream_row(name, true)));
}
