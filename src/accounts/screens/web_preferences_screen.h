// The Reddit web preferences screen: the account's preferences on Reddit and the options of the
// one under the cursor.
#pragma once

#include "core/screen.h"

class MainWindow;
class wxButton;
namespace ui {
class ReportList;
}

// Built by PreferenceScreens::manage_preferences. Enter on an option sends it to Reddit at once.
class WebPreferencesScreen : public Screen {
 public:
  explicit WebPreferencesScreen(MainWindow& win);

  ui::ReportList* preflist{};   // "List of preferences."
  ui::ReportList* preflist2{};  // "Preference options."
  wxButton* close{};            // "Close."
};

// The sound preview: Enter on a row plays that event sound of the pack in use.
class SoundPreviewScreen : public Screen {
 public:
  explicit SoundPreviewScreen(MainWindow& win);

  ui::ReportList* soundslist{};  // "Sounds."
  wxButton* close{};             // "Close."
};
