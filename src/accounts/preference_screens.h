// The web preferences and sound preview part of the main window: the account's preferences on
// Reddit changed one at a time, and the pack's event sounds played one by one.
#pragma once

#include <wx/weakref.h>

#include "core/mywin_part.h"

class SoundPreviewScreen;
class WebPreferencesScreen;

class PreferenceScreens : public MywinPart<PreferenceScreens> {
 public:
  // "Web Preferences.": hides the home screen and shows the preferences of g.prefs, the first
  // one's options listed with its current value (g.user_prefs) selected.
  void manage_preferences();
  // The preference of `row` was selected: lists its options, the current one selected.
  void fill_prefs(long row);
  // Enter on option `row`: sends it to Reddit for the preference under the cursor (on this
  // thread) and, once Reddit took it, keeps it in g.user_prefs and says so. A failure is
  // explained and changes nothing.
  void update_pref(long row);

  // "Learn Sounds.": shows the sound preview; the caller hid the home screen.
  void learn_sounds();
  // Enter on row `row` of the preview: plays its sound from the pack in use, stopping the one
  // that plays.
  void playsound(long row);

  wxWeakRef<WebPreferencesScreen> prefspanel;
  wxWeakRef<SoundPreviewScreen> soundspanel;
};
