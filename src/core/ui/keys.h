// Key tables of the screens: fixed command ids per screen and command, bound once.
#pragma once

#include <wx/accel.h>
#include <wx/event.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class wxWindow;

namespace ui {

// The command id of `command` on `screen`: the same id every time, taken once from the
// toolkit's id range, so rebuilding a screen never uses up ids. GUI thread only.
int command_id(std::string_view screen, std::string_view command);

// Binds `handler` to menu/accelerator command `id` on `window`. The window binds each id once;
// a later call for the same id replaces the handler (a rebuilt screen's handler replaces the
// old screen's). A null handler leaves the id unhandled.
void bind_command(wxWindow* window, int id, std::function<void(wxCommandEvent&)> handler);

// The modifier keys (wxMOD_CONTROL, wxMOD_ALT, wxMOD_SHIFT) held with the key or click being
// handled now, for handlers whose event does not carry them (a list's wxEVT_LIST_KEY_DOWN).
// wxMOD_NONE outside such an event. GUI thread only.
int current_modifiers();

// A screen's accelerator table under construction:
//   ui::KeyTable keys("home");
//   keys.add(wxACCEL_CTRL, 104, "hide", [this](wxCommandEvent&) { hide(); });
//   keys.install(this);  // binds on this window and returns the table
class KeyTable {
 public:
  explicit KeyTable(std::string screen);
  // Adds a key; returns the command's id. Several keys may name one command.
  int add(int flags, int keycode, std::string_view command,
          std::function<void(wxCommandEvent&)> handler = {});
  // Binds every handler on `window` (each command once) and returns the accelerator table.
  wxAcceleratorTable install(wxWindow* window);
  wxAcceleratorTable table() const;
  const std::vector<wxAcceleratorEntry>& entries() const { return entries_; }
  int id(std::string_view command) const { return command_id(screen_, command); }

 private:
  std::string screen_;
  std::vector<wxAcceleratorEntry> entries_;
  std::vector<std::pair<int, std::function<void(wxCommandEvent&)>>> handlers_;
};

}  // namespace ui
