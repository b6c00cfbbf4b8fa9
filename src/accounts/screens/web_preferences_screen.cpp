/*
 * Builds two list screens whose events go straight to PreferenceScreens. On the first, moving in
 * the preference list calls fill_prefs, and activating a row of the option list calls update_pref.
 * The second passes the activated row to playsound. Neither has a save step, so closing just calls
 * gohome().
 */
#include "accounts/screens/web_preferences_screen.h"

#include "accounts/preference_screens.h"
#include "core/main_window.h"
#include "core/output.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"

namespace {

constexpr const char* kPreferencesHelp =
    "This screen affects your preferences as stored by Reddit. Not all of these settings will "
    "affect Olvo's behaviour, but they will affect the website.";
constexpr const char* kSoundsHelp =
    "this is the learn sounds screen. Press enter on a sound in the list to hear its sound. to go "
    "back, go to the bottom of the list.";

}  // namespace

WebPreferencesScreen::WebPreferencesScreen(MainWindow& win) : Screen(&win) {
  help = kPreferencesHelp;
  wxSizer* row = labelled_row("List of preferences.");
  preflist = add_list(row, "List of preferences.");
  preflist->SetColumnTitle("List of Preferences.");
  // Bound to selection and not to Enter, so fill_prefs runs again each time the cursor lands on
  // another preference.
  preflist->Bind(wxEVT_LIST_ITEM_SELECTED,
                 [&win](wxListEvent& e) { PreferenceScreens::of(win).fill_prefs(e.GetIndex()); });
  add_label(row, "Options.");
  preflist2 = add_list(row, "Preference options.",
                       [&win](long i) { PreferenceScreens::of(win).update_pref(i); });
  close = add_button(row, "Close.", [&win] { win.gohome(); });
  ui::KeyTable k = keys(win, "web preferences");
  k.add(wxACCEL_NORMAL, WXK_ESCAPE, "back", [&win](wxCommandEvent&) { win.gohome(); });
  accel_tbl = k.install(&win);
}

SoundPreviewScreen::SoundPreviewScreen(MainWindow& win) : Screen(&win) {
  help = kSoundsHelp;
  wxSizer* row = labelled_row("Sounds.");
  soundslist =
      add_list(row, "Sounds.", [&win](long i) { PreferenceScreens::of(win).playsound(i); });
  // Rows are appended in table order, so the index given to playsound is also the position in
  // kPreviewSounds.
  for (const auto& sound : kPreviewSounds) soundslist->Append(ui::wx(sound.label));
  soundslist->SetCurrent(0);
  close = add_button(row, "Close.", [&win] { win.gohome(); });
  // No keys of its own: the default Ctrl+H and F1, and Escape does nothing here.
}
