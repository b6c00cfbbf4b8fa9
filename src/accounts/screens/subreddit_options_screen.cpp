/*
 * Builds the screen that edits one subreddit's options and reads the user's choices back. The
 * constructor puts the controls on one row, filled from the options it is handed, and form() later
 * gathers what they hold. Nothing is stored here: the buttons and Escape call
 * SubredditOptionScreens, whose savesubset() reads form() and which discards the screen when it is
 * done.
 */
#include "accounts/screens/subreddit_options_screen.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "accounts/logic/settings_form.h"
#include "accounts/settings_controls.h"
#include "accounts/subreddit_options_screens.h"
#include "core/logic/sorts.h"
#include "core/main_window.h"
#include "core/ui/keys.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"

namespace {

constexpr const char* kHelp =
    "This is a subreddit specific settings screen. Use your tab key to navigate through the "
    "settings available on this page. Use the spacebar to check and uncheck some of them, the "
    "arrow keys to toggle list elements and type in the text fields. When finished, tab or shift "
    "tab until you hear ssave.";

}  // namespace

SubredditOptionsScreen::SubredditOptionsScreen(MainWindow& win, const SubredditOptions& opened)
    : Screen(&win) {
  help = kHelp;
  wxSizer* r = row();
  // The order of these calls is also the Tab order, since wxWidgets walks sibling controls in the
  // order they were created.
  add_formats(r, opened);
  add_listings(r, opened);
  add_buttons(win, r);
  add_keys(win);
}

void SubredditOptionsScreen::add_formats(wxSizer* row, const SubredditOptions& opened) {
  // An unset format shows as an empty field, and form() then hands back an empty string rather
  // than an absent value.
  pf = accounts::add_format_field(this, row, "Post Name Format.", opened.pf.value_or(""),
                                  text::POST_FORMAT_TOKENS);
  cf = accounts::add_format_field(this, row, "Comment Name Format.", opened.cf.value_or(""),
                                  text::COMMENT_FORMAT_TOKENS);
  commentsort = accounts::add_list(this, row, "Comment sort order.", "Comment sort order.",
                                   accounts::texts(accounts::kCommentSorts),
                                   accounts::comment_sort_row(opened.cs.value_or("")));
  // An unset sticky rule shows as checked.
  ast = accounts::add_check(
      this, row, opened.ass.value_or(true),
      "Always show sticky posts at the top, regardless of reddit's sort style?");
}

void SubredditOptionsScreen::add_listings(wxSizer* row, const SubredditOptions& opened) {
  // An unset sort passes -1, so add_list builds a list without a chosen row. If the user only tabs
  // through it, focused_text gives nullopt and not the text of row 0. The page size below works
  // the same way.
  sorter = accounts::add_list(this, row, "Default Submission Sorting.",
                              "Default sort mode for submissions.",
                              accounts::texts(listings::kSortLabels),
                              opened.sp ? accounts::sort_preference_row(*opened.sp) : -1);
  limits = accounts::add_list(this, row, "Posts that should be fetched in one go.",
                              "Number of posts that should be fetched.",
                              accounts::texts(accounts::kLimitRows),
                              opened.limit ? accounts::limit_row(*opened.limit) : -1);
}

void SubredditOptionsScreen::add_buttons(MainWindow& win, wxSizer* row) {
  save =
      add_button(row, "Save and close.", [&win] { SubredditOptionScreens::of(win).savesubset(); });
  reset = add_button(row, "Reset settings to default.",
                     [&win] { SubredditOptionScreens::of(win).cancelsubset(); });
}

void SubredditOptionsScreen::add_keys(MainWindow& win) {
  ui::KeyTable k = keys(win, "subreddit options");
  // Leaving always saves, with the checks: there is no way back without it.
  k.add(wxACCEL_NORMAL, WXK_ESCAPE, "save",
        [&win](wxCommandEvent&) { SubredditOptionScreens::of(win).savesubset(); });
  accel_tbl = k.install(&win);
}

// Lists come back as the text of their row, not its index, or as nullopt when no row is chosen.
accounts::SubredditOptionsForm SubredditOptionsScreen::form() const {
  accounts::SubredditOptionsForm f;
  f.pf = ui::utf8(pf->GetValue());
  f.cf = ui::utf8(cf->GetValue());
  f.commentsort = accounts::focused_text(commentsort);
  f.ast = ast->GetValue();
  f.sorter = accounts::focused_text(sorter);
  f.limits = accounts::focused_text(limits);
  return f;
}
