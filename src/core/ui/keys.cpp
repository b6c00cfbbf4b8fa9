/*
 * Gives each pair of screen and command a lasting id and routes that id's menu events to the
 * handler bound last. Two function-local tables carry this: the ids, which are never removed, and
 * the handlers per window, which go when the window is destroyed. KeyTable gathers keys and
 * handlers through add; install then hands the handlers to bind_command and returns the
 * accelerator table.
 */
#include "core/ui/keys.h"

#include <gtk/gtk.h>
#include <wx/window.h>

#include <map>
#include <unordered_map>

namespace ui {
namespace {
// Ids are handed out once per (screen, command) for the life of the program.
std::map<std::pair<std::string, std::string>, int, std::less<>>& ids() {
  static std::map<std::pair<std::string, std::string>, int, std::less<>> m;
  return m;
}

using Handler = std::function<void(wxCommandEvent&)>;
// Per window: the current handler of each bound id. Entries go when the window does.
std::unordered_map<wxWindow*, std::unordered_map<int, Handler>>& handlers() {
  static std::unordered_map<wxWindow*, std::unordered_map<int, Handler>> m;
  return m;
}
}  // namespace

int current_modifiers() {
  GdkModifierType state{};
  if (!gtk_get_current_event_state(&state)) return wxMOD_NONE;
  int modifiers = wxMOD_NONE;
  if (state & GDK_CONTROL_MASK) modifiers |= wxMOD_CONTROL;
  if (state & GDK_MOD1_MASK) modifiers |= wxMOD_ALT;
  if (state & GDK_SHIFT_MASK) modifiers |= wxMOD_SHIFT;
  return modifiers;
}

int command_id(std::string_view screen, std::string_view command) {
  auto key = std::make_pair(std::string(screen), std::string(command));
  auto it = ids().find(key);
  if (it != ids().end()) return it->second;
  int id = wxWindow::NewControlId();
  ids().emplace(std::move(key), id);
  return id;
}

void bind_command(wxWindow* window, int id, Handler handler) {
  if (!window) return;
  auto [entry, first_for_window] = handlers().try_emplace(window);
  if (first_for_window) {
    window->Bind(wxEVT_DESTROY, [window](wxWindowDestroyEvent& e) {
      // Destroy events of child windows travel up to this one too; without the test, a closing
      // child would take its parent's handlers along.
      if (e.GetEventObject() == window) handlers().erase(window);
      e.Skip();
    });
  }
  auto& table = entry->second;
  auto [slot, first_for_id] = table.try_emplace(id);
  slot->second = std::move(handler);
  // The lambda below looks the handler up at each event, so the replacement is already in force
  // and a second Bind would only pile up on the window.
  if (!first_for_id) return;
  window->Bind(wxEVT_MENU, [window, id](wxCommandEvent& e) {
    auto w = handlers().find(window);
    if (w == handlers().end()) return e.Skip();
    auto h = w->second.find(id);
    if (h == w->second.end() || !h->second) return e.Skip();
    Handler run = h->second;  // the handler may rebind (and so replace) itself
    run(e);
  }, id);
}

KeyTable::KeyTable(std::string screen) : screen_(std::move(screen)) {}

int KeyTable::add(int flags, int keycode, std::string_view command, Handler handler) {
  int cmd = command_id(screen_, command);
  entries_.emplace_back(flags, keycode, cmd);
  if (handler) handlers_.emplace_back(cmd, std::move(handler));
  return cmd;
}

wxAcceleratorTable KeyTable::install(wxWindow* window) {
  // Where several keys of one command brought handlers, the last one added stays, as bind_command
  // replaces the earlier ones.
  for (auto& [cmd, handler] : handlers_) bind_command(window, cmd, handler);
  return table();
}

wxAcceleratorTable KeyTable::table() const {
  return wxAcceleratorTable(static_cast<int>(entries_.size()), entries_.data());
}

}  // namespace ui
