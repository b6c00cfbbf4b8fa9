// The web preferences screen and the sound preview.
#include "accounts/preference_screens.h"

#include "accounts/logic/web_prefs.h"
#include "accounts/messages.h"
#include "accounts/screens/web_preferences_screen.h"
#include "core/g.h"
#include "core/main_window.h"
#include "core/output.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "errors/error_log.h"
#include "reddit/api.h"

void PreferenceScreens::manage_preferences() {
  MainWindow* w = &window();
  // Hidden, not discarded, so that the home screen can be shown again later.
  if (w->homepanel) w->homepanel->Hide();
  auto* screen = new WebPreferencesScreen(*w);
  w->panel = screen;
  prefspanel = screen;
  for (const auto& pref : accounts::preference_rows(g.prefs))
    screen->preflist->Append(ui::wx(pref.label));
  screen->preflist->SetFocus();
  if (screen->preflist->GetItemCount() > 0) {
    screen->preflist->SetCurrent(0);
    // Setting the row from here sends no selection event: the options come now, before the
    // screen is shown.
    fill_prefs(0);
  }
  w->showpanel(screen);
  screen->preflist->SetFocus();
}

void PreferenceScreens::fill_prefs(long row) {
  WebPreferencesScreen* screen = prefspanel.get();
  if (!screen) return;
  ui::ReportList* options = screen->preflist2;
  // Emptied before the row is checked, so a row out of range leaves no options of another
  // preference behind.
  options->DeleteAllItems();
  options->SetColumnTitle("Preference options.");
  if (row < 0 || row >= screen->preflist->GetItemCount()) return;
  const auto rows = accounts::preference_rows(g.prefs);
  const accounts::Preference* pref =
      accounts::find_preference(rows, ui::utf8(screen->preflist->GetItemText(row)));
  if (!pref) return;
  const auto values = accounts::option_values(*pref);
  for (const auto& value : values) options->Append(ui::wx(accounts::option_text(value)));
  // With no object in g.user_prefs, or no such key in it, current equals end() and
  // preselected_option gets a null pointer instead of a value.
  const auto current = g.user_prefs.is_object() ? g.user_prefs.find(pref->key) : g.user_prefs.end();
  const int chosen =
      accounts::preselected_option(values, current != g.user_prefs.end() ? &*current : nullptr);
  // With no options at all, a choice of 0 is not below a count of 0 and nothing is selected.
  if (chosen < options->GetItemCount()) options->SetCurrent(chosen);
  window().Refresh();
}

void PreferenceScreens::update_pref(long row) {
  WebPreferencesScreen* screen = prefspanel.get();
  if (!screen || row < 0 || row >= screen->preflist2->GetItemCount()) return;
  // The parameter counts in the options list; the preference itself comes from the focused row of
  // the other list, where a negative row means that none has the focus.
  const long pref_row = screen->preflist->GetFocusedItem();
  if (pref_row < 0) return;
  const auto rows = accounts::preference_rows(g.prefs);
  const accounts::Preference* pref =
      accounts::find_preference(rows, ui::utf8(screen->preflist->GetItemText(pref_row)));
  if (!pref) return;
  const auto value = accounts::chosen_value(*pref, ui::utf8(screen->preflist2->GetItemText(row)));
  if (!value) return;
  try {
    // Thrown inside the try so that being signed out is reported the same way as a failed request.
    if (!g.reddit) throw std::logic_error("Nobody is signed in.");
    reddit::update_prefs(*g.reddit, nlohmann::json{{pref->key, *value}});
  } catch (const std::exception& e) {
    send_error2(e, "An error cropped up and the update failed.");
    return;
  }
  // Indexing by key throws on JSON that is neither an object nor null, so anything but an object
  // is replaced by an empty one first.
  if (!g.user_prefs.is_object()) g.user_prefs = nlohmann::json::object();
  g.user_prefs[pref->key] = *value;
  show_dialog("Preference updated!", "Okay!", accounts::kInfo);
}

void PreferenceScreens::learn_sounds() {
  MainWindow* w = &window();
  auto* screen = new SoundPreviewScreen(*w);
  w->panel = screen;
  soundspanel = screen;
  w->showpanel(screen);
  screen->soundslist->SetFocus();
}

void PreferenceScreens::playsound(long row) {
  // A row is an index into kPreviewSounds, so the preview's list must keep that order. Row -1, or
  // one past the end, plays nothing.
  if (row < 0 || static_cast<std::size_t>(row) >= kPreviewSounds.size()) return;
  play(event_sound(kPreviewSounds[static_cast<std::size_t>(row)].event));
}
