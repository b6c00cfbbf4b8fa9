#include "accounts/screens/web_preferences_screen.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "accounts/preference_screens.h"
#include "core/main_window.h"
#include "core/output.h"
#include "core/ui/accessible.h"
#include "core/ui/keys.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"

namespace {

constexpr const char* kPreferencesHelp =
    "This screen affects your preferences as stored by Reddit. Not all of these settings will "
    "affect Olvo's behaviour, but they will affect the website.";
constexpr const char* kSoundsHelp =
    "this is the learn sounds screen. Press enter on a sound in the list to hear its sound. to go "
    "back, go to the bottom of the list.";

const int kFlags = wxEXPAND | wxALIGN_LEFT | wxALL;

}  // namespace

WebPreferencesScreen::WebPreferencesScreen(MainWindow& win) : Screen(&win) {
  help = kPreferencesHelp;
  SetBackgroundColour("white");
  auto* column = new wxBoxSizer(wxVERTICAL);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxStaticText(this, wxID_ANY, "List of preferences."), 0, kFlags, 5);
  preflist = new ui::ReportList(this, wxID_ANY, "List of Preferences.", "Screen Selection.");
  ui::set_accessible_name(preflist, "List of preferences.");
  preflist->Bind(wxEVT_LIST_ITEM_SELECTED,
                 [&win](wxListEvent& e) { PreferenceScreens::of(win).fill_prefs(e.GetIndex()); });
  row->Add(preflist, 1, kFlags, 5);
  row->Add(new wxStaticText(this, wxID_ANY, "Options."), 0, kFlags, 5);
  preflist2 = new ui::ReportList(this, wxID_ANY, "Preference options.", "Screen Selection.");
  ui::set_accessible_name(preflist2, "Preference options.");
  preflist2->Bind(wxEVT_LIST_ITEM_ACTIVATED,
                  [&win](wxListEvent& e) { PreferenceScreens::of(win).update_pref(e.GetIndex()); });
  row->Add(preflist2, 1, kFlags, 5);
  close = new wxButton(this, wxID_ANY, "Close.");
  close->Bind(wxEVT_BUTTON, [&win](wxCommandEvent&) { win.gohome(); });
  row->Add(close, 1, kFlags, 5);
  column->Add(row, 0, 0, 0);
  SetSizer(column);
  add_keys(win);
}

void WebPreferencesScreen::add_keys(MainWindow& win) {
  ui::KeyTable keys("web preferences");
  keys.add(wxACCEL_NORMAL, WXK_ESCAPE, "back", [&win](wxCommandEvent&) { win.gohome(); });
  keys.add(wxACCEL_CTRL, 104, "hide", [&win](wxCommandEvent&) { win.makemin(); });
  keys.add(wxACCEL_NORMAL, WXK_F1, "help", [&win](wxCommandEvent&) { win.speakhelp(); });
  accel_tbl = keys.install(&win);
}

SoundPreviewScreen::SoundPreviewScreen(MainWindow& win) : Screen(&win) {
  help = kSoundsHelp;
  SetBackgroundColour("white");
  auto* column = new wxBoxSizer(wxVERTICAL);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxStaticText(this, wxID_ANY, "Sounds."), 0, kFlags, 5);
  soundslist = new ui::ReportList(this, wxID_ANY, "Sounds.", "Screen Selection.");
  for (const auto& sound : kPreviewSounds) soundslist->Append(ui::wx(sound.label));
  soundslist->SetCurrent(0);
  soundslist->Bind(wxEVT_LIST_ITEM_ACTIVATED,
                   [&win](wxListEvent& e) { PreferenceScreens::of(win).playsound(e.GetIndex()); });
  ui::set_accessible_name(soundslist, "Sounds.");
  row->Add(soundslist, 1, kFlags, 5);
  close = new wxButton(this, wxID_ANY, "Close.");
  close->Bind(wxEVT_BUTTON, [&win](wxCommandEvent&) { win.gohome(); });
  row->Add(close, 1, kFlags, 5);
  column->Add(row, 0, 0, 0);
  SetSizer(column);
  // No keys of its own: the default Ctrl+H and F1, and Escape does nothing here.
}
