// Opening the program settings screen and saving it.
#include "accounts/settings_screens.h"

#include <iostream>

#include "accounts/account_saves.h"
#include "accounts/logic/account_files.h"
#include "accounts/logic/record.h"
#include "accounts/logic/settings_form.h"
#include "accounts/messages.h"
#include "accounts/screens/settings_screen.h"
#include "compose/spell_checker.h"
#include "core/format_settings.h"
#include "core/g.h"
#include "core/main_window.h"
#include "core/output.h"
#include "core/ui/discard.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "platform/audio.h"

std::filesystem::path SettingsScreens::packs_folder = "sounds/packs";

namespace {

void stop(const std::string& message) { show_dialog(ui::wx(message), "Uh oh!", accounts::kInfo); }

}  // namespace

void SettingsScreens::program_settings() {
  MainWindow* w = &window();
  if (w->homepanel) w->homepanel->Hide();
  auto* screen = new SettingsScreen(*w);
  w->panel = screen;
  try {
    screen->build(*w, accounts::pack_rows(packs_folder));
  } catch (...) {
    // Nothing half-built stays: the user is back on the home screen, then hears what failed.
    screen->Destroy();
    w->panel = nullptr;
    if (w->homepanel) {
      w->showpanel(w->homepanel);
      if (w->homelist) w->homelist->SetFocus();
    }
    throw;
  }
  settingspanel = screen;
  w->showpanel(screen);
  screen->pack->SetFocus();
}

void SettingsScreens::changevol(int position) { g.volume = position / 100.0; }

void SettingsScreens::savesettings() {
  MainWindow* w = &window();
  SettingsScreen* screen = settingspanel.get();
  if (!screen) return;
  const accounts::SettingsForm form = screen->form();
  if (auto refused = accounts::check_formats(form.pf, form.cf)) return stop(*refused);

  accounts::take_first_group(form, g);
  try {
    accounts::save_autologin(g.path, g.accountname, g.autologin);
  } catch (const std::exception& e) {
    std::cout << "Could not save the automatic login setting: " << e.what() << std::endl;
    return stop("I could not save the automatic login setting.");
  }

  accounts::take_second_group(form, g);
  g.spellchecker = SpellChecker::with_words(g.dict, g.added);
  // A pack without the cue (as "No sounds.") keeps the cue that was loaded.
  if (auto cue = platform::audio()->open_file("sounds/packs/" + g.pack + "/hasmore.ogg")) {
    cue->set_volume(g.vidvolume);
    w->playmore = std::move(cue);
  }
  if (w->homelist) {
    w->homelist->DeleteAllItems();
    for (const auto& entry : g.homelist) w->homelist->Append(ui::wx(entry));
    if (w->homelist->GetItemCount() > 0) w->homelist->SetCurrent(0);
  }

  accounts::take_last_group(form, g);
  // The workers' sounds, notes and stream lines read these copies, never g.
  share_output_settings();
  share_format_settings();

  try {
    // The user goes home while the disk takes the file; the process waits for it to end.
    accounts::save_account_soon(
        accounts::account_file(g.path, g.accountname), accounts::make_record(g),
        [] { stop("I could not save settings! I can not write to the file."); });
  } catch (const std::exception& e) {
    std::cout << "Could not save the settings: " << e.what() << std::endl;
    return stop("I could not save settings! I can not write to the file.");
  }
  settingspanel = nullptr;
  // The save may run in the screen's own button event: the screen goes once that is over.
  discard_screen(w->panel);
  w->panel = nullptr;
  w->gohome();
}
