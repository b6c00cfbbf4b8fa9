/*
 * Shows the settings held in g as controls on one row and collects them again for saving. build
 * adds the controls group by group, each starting from its value in g, and the order of those
 * calls is the tab order. After that, changes take two paths: the volume slider, the stream's
 * subreddits and the home list layout go to SettingsScreens as they happen, while the rest stay in
 * the controls until the button or Escape calls savesettings. form gathers those into a
 * SettingsForm without touching g.
 */
#include "accounts/screens/settings_screen.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

#include "accounts/settings_controls.h"
#include "accounts/settings_screens.h"
#include "core/g.h"
#include "core/logic/sorts.h"
#include "core/main_window.h"
#include "core/ui/accessible.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"

namespace {

using accounts::add_check;
using accounts::add_format_field;
using accounts::focused_row;
using accounts::focused_text;
using accounts::texts;

constexpr const char* kHelp =
    "This is the settings screen. Use your tab key to navigate through the settings available on "
    "this page. Use the spacebar to check and uncheck some of them, the arrow keys to toggle list "
    "elements and type in the text fields. When finished, tab or shift tab until you hear ssave.";

}  // namespace

// Only the help text is set here; the control pointers stay null until build has run.
SettingsScreen::SettingsScreen(MainWindow& win) : Screen(&win) { help = kHelp; }

void SettingsScreen::build(MainWindow& win, const std::vector<std::string>& packs) {
  wxSizer* r = row();
  add_sounds(win, r, packs);
  add_reading(win, r);
  add_stream(win, r);
  add_layout(win, r);
  add_formats(r);
  add_log_in(r);
  add_listings(win, r);
  add_keys(win);
}

void SettingsScreen::add_sounds(MainWindow&, wxSizer* row, const std::vector<std::string>& packs) {
  add_label(row, "Soundpack.");
  // pack_row turns the stored pack into the row to select, while form later reads the choice back
  // as the row's text.
  pack = accounts::add_list(this, row, "Soundpack.", "Soundpack.", packs,
                            accounts::pack_row(packs, g.pack));
  // The screen opens on the pack list.
  pack->SetFocus();
  // The numbers run against the tab order: hasmore2 is about a comment's replies and comes first,
  // hasmore1 is about a post's comments.
  hasmore2 = add_check(this, row, g.hasmore2, "Play a sound if there are replies to this comment?");
  hasmore1 = add_check(this, row, g.hasmore1, "Play a sound if there are comments on this post?");
  scrollmode = add_check(this, row, g.doomscroll, "Scrolling mode", "Scrolling Mode");
}

void SettingsScreen::add_reading(MainWindow& win, wxSizer* row) {
  craw = add_check(this, row, g.crawview,
                   "Format screen reader read comments in the treeview in the same way as if they "
                   "were opened?");
  virtual_comment_tree =
      add_check(this, row, g.virtual_comment_tree,
                "Use virtual comments tree (recommended if your screen reader crashes on long "
                "comments).",
                "Use virtual comments tree");
  ctrldown = add_check(this, row, g.ctrldown,
                       "Require Control to be pressed when pressing the number keys to get "
                       "information about a post");
  sld = new wxSlider(this, wxID_ANY, 0, 0, 100, wxDefaultPosition, wxDefaultSize,
                     wxSL_HORIZONTAL | wxSL_LABELS);
  ui::set_accessible_name(sld, "In app volume.");
  sld->Bind(wxEVT_SLIDER,
            [&win](wxCommandEvent& e) { SettingsScreens::of(win).changevol(e.GetInt()); });
  // The slider takes whole positions from 0 to 100, so g.volume is converted first. The control
  // was created at 0 and moves to the real volume here.
  sld->SetValue(accounts::volume_position(g.volume));
  row->Add(sld, 1, kRowFlags, 5);
  markdown =
      add_check(this, row, g.mode, "Use accessible document view.", "Accessible document view.");
  nr = add_check(this, row, g.sml, "Show member count in subreddit list.");
}

void SettingsScreen::add_stream(MainWindow& win, wxSizer* row) {
  rorder = accounts::add_list(
      this, row, "Order of stream.", "Stream order.", texts(accounts::kStreamOrderRows),
      accounts::number_row(g.streamorder, accounts::kStreamOrderRows.size()));
  // Starts with no rows and no selection (-1); fill_rstream is then handed the list to fill.
  rstream = accounts::add_list(this, row, "Subreddits on stream.", "Subreddits on stream.", {}, -1);
  SettingsScreens::of(win).fill_rstream(rstream);
  // Activating a row acts at once through toggle_notes, so form has no field for this list.
  rstream->Bind(wxEVT_LIST_ITEM_ACTIVATED,
                [&win](wxListEvent& e) { SettingsScreens::of(win).toggle_notes(e.GetIndex()); });
  // The heading's spelling is the program's own; the screen reader hears the name.
  sstream =
      accounts::add_list(this, row, "Stream speech optionns.", "Stream speech options.",
                         texts(accounts::kStreamSpeechRows),
                         accounts::number_row(g.speaksome, accounts::kStreamSpeechRows.size()));
}

void SettingsScreen::add_layout(MainWindow& win, wxSizer* row) {
  hl = accounts::add_list(this, row, "Home list layout.", "Home list layout.", {}, -1);
  // hl has to be created first, because show_layout writes straight into it.
  show_layout(0);
  hl->Bind(wxEVT_LIST_ITEM_ACTIVATED,
           [&win](wxListEvent& e) { SettingsScreens::of(win).toggle_hl(e.GetIndex()); });
  // The event goes on whole, so it is move_hl that decides which keys matter.
  hl->Bind(wxEVT_LIST_KEY_DOWN, [&win](wxListEvent& e) { SettingsScreens::of(win).move_hl(e); });
  std::vector<std::string> names;
  // The names keep the order of kDictionaries because form hands back only a row number for this
  // list, and that number means something only against the table's order. Sorting the names here
  // would break the match.
  for (const auto& d : accounts::kDictionaries) names.emplace_back(d.name);
  dicts = accounts::add_list(this, row, "Spellcheck dictionary.", "Spellcheck dictionary.", names,
                             accounts::dictionary_row(g.dict));
  spc = add_check(this, row, g.spc, "Enable spell checking as you type.");
}

void SettingsScreen::show_layout(long current) {
  // Emptied first, so that a second call replaces the rows instead of adding to them.
  hl->DeleteAllItems();
  for (const auto& text : accounts::layout_rows(g.homelist)) hl->Append(ui::wx(text));
  // A position outside the list selects nothing: with three rows, 0 to 2 are accepted, while 3 or
  // -1 leaves the refilled list without a new selection.
  if (current >= 0 && current < hl->GetItemCount()) hl->SetCurrent(current);
}

void SettingsScreen::add_formats(wxSizer* row) {
  pf = add_format_field(this, row, "Post Name Format.", g.postformat, text::POST_FORMAT_TOKENS);
  cf = add_format_field(this, row, "Comment Name Format.", g.comment_format,
                        text::COMMENT_FORMAT_TOKENS);
  commentsort = accounts::add_list(this, row, "Comment sort order.", "Comment sort order.",
                                   texts(accounts::kCommentSorts),
                                   accounts::comment_sort_row(g.comment_sort));
  ast = add_check(this, row, g.always_show_sticky,
                  "Always show sticky posts at the top, regardless of reddit's sort style?");
}

void SettingsScreen::add_log_in(wxSizer* row) {
  autologin = add_check(this, row, g.autologin, "Log in automatically to this account.",
                        "Automatic login.");
  greet = add_check(this, row, g.greeting, "Greet me when I log in?");
  datapro =
      add_check(this, row, g.log_ok, "Allow Olvo For Reddit to send errors to the Zorvane server?");
}

void SettingsScreen::add_listings(MainWindow& win, wxSizer* row) {
  sorter = accounts::add_list(this, row, "Default Submission Sorting.",
                              "Default sort mode for submissions.", texts(listings::kSortLabels),
                              accounts::sort_preference_row(g.sort_preference));
  limits = accounts::add_list(this, row, "Posts that should be fetched in one go.",
                              "Number of posts that should be fetched.",
                              texts(accounts::kLimitRows), accounts::limit_row(g.limit));
  shw = add_check(this, row, g.show_windows_notes, "Enable desktop notifications.");
  msp = add_check(this, row, g.msp, "Pipe okay dialogs through the screen reader.");
  save = add_button(row, "Save and close.", [&win] { SettingsScreens::of(win).savesettings(); });
}

void SettingsScreen::add_keys(MainWindow& win) {
  ui::KeyTable k = keys(win, "settings");
  // Leaving always saves: there is no way back without it.
  k.add(wxACCEL_NORMAL, WXK_ESCAPE, "save",
        [&win](wxCommandEvent&) { SettingsScreens::of(win).savesettings(); });
  // install comes after the last add, so that Escape is in the table it builds.
  accel_tbl = k.install(&win);
}

// Needs build to have finished, since the control pointers used here are null before that. The
// slider, rstream and hl are left out because their changes have already been acted on.
accounts::SettingsForm SettingsScreen::form() const {
  accounts::SettingsForm f;
  f.markdown = markdown->GetValue();
  // Some lists are read by row number (sstream, rorder, dicts) and others by the row's text
  // (limits, commentsort, pack, sorter). Reordering the rows of the first kind changes what a
  // saved number means; rewording the rows of the second kind changes the value that the save
  // receives.
  f.sstream = focused_row(sstream);
  f.rorder = focused_row(rorder);
  f.limits = focused_text(limits);
  f.hasmore1 = hasmore1->GetValue();
  f.scrollmode = scrollmode->GetValue();
  f.hasmore2 = hasmore2->GetValue();
  f.craw = craw->GetValue();
  f.virtual_comment_tree = virtual_comment_tree->GetValue();
  f.autologin = autologin->GetValue();
  f.ctrldown = ctrldown->GetValue();
  f.commentsort = focused_text(commentsort);
  f.pack = focused_text(pack);
  f.greet = greet->GetValue();
  f.datapro = datapro->GetValue();
  // The form holds the format fields as UTF-8, so the text of the wxWidgets controls is converted
  // here.
  f.cf = ui::utf8(cf->GetValue());
  f.spc = spc->GetValue();
  f.msp = msp->GetValue();
  f.shw = shw->GetValue();
  f.nr = nr->GetValue();
  f.dicts = focused_row(dicts);
  f.pf = ui::utf8(pf->GetValue());
  f.ast = ast->GetValue();
  f.sorter = focused_text(sorter);
  return f;
}
