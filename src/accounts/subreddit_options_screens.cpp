// Opening, saving and resetting the per-subreddit options, and their look-up.
#include "accounts/subreddit_options_screens.h"

#include <iostream>

#include "accounts/account_saves.h"
#include "accounts/logic/account_files.h"
#include "accounts/logic/record.h"
#include "accounts/logic/settings_form.h"
#include "accounts/messages.h"
#include "accounts/screens/subreddit_options_screen.h"
#include "core/format_settings.h"
#include "core/g.h"
#include "core/logic/subreddit_options.h"
#include "core/main_window.h"
#include "core/output.h"
#include "core/ui/discard.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "listings/subreddit_screens.h"

namespace {

void stop(const std::string& message) { show_dialog(ui::wx(message), "Uh oh!", accounts::kInfo); }

}  // namespace

void SubredditOptionScreens::redditformat(const std::string& subreddit) {
  MainWindow* w = &window();
  if (w->subpanel) w->subpanel->Hide();
  // A screen left open (its list went meanwhile) makes way for this one.
  discard_screen(subsetpanel.get());
  subset_subreddit = subreddit;
  auto* screen = new SubredditOptionsScreen(*w, options::effective_options(g, subreddit));
  subsetpanel = screen;
  w->showpanel(screen);
  screen->pf->SetFocus();
}

void SubredditOptionScreens::savesubset() {
  SubredditOptionsScreen* screen = subsetpanel.get();
  if (!screen) return;
  const accounts::SubredditOptionsForm form = screen->form();
  if (auto refused = accounts::check_formats(form.pf, form.cf)) return stop(*refused);

  const SubredditOptions chosen =
      accounts::chosen_options(form, options::effective_options(g, subset_subreddit));
  if (accounts::store_options(g.redditdict, subset_subreddit, chosen, options::global_options(g))) {
    // The stream's lines are formatted on the worker from this copy.
    share_format_settings();
  }
  try {
    accounts::save_account_now(accounts::account_file(g.path, g.accountname),
                               accounts::make_record(g));
  } catch (const std::exception& e) {
    // The entry stays in the map and reaches the file with the next write of the account.
    std::cout << "Could not save the subreddit's settings: " << e.what() << std::endl;
    return stop("I could not save settings! I can not write to the file.");
  }
  back_to_subreddits();
}

void SubredditOptionScreens::cancelsubset() {
  if (!subsetpanel) return;
  if (g.redditdict.erase(subset_subreddit) > 0) share_format_settings();
  back_to_subreddits();
}

void SubredditOptionScreens::back_to_subreddits() {
  MainWindow* w = &window();
  // Both run in the screen's own button or key event: the screen goes once that is over.
  discard_screen(subsetpanel.get());
  subsetpanel = nullptr;
  if (w->subpanel) {
    w->showpanel(w->subpanel);
    if (w->subreddits) w->subreddits->SetFocus();
    return;
  }
  // The list went while the screen was up: home is the way back.
  if (!w->homepanel) return;
  w->showpanel(w->homepanel);
  if (w->homelist) w->homelist->SetFocus();
}
