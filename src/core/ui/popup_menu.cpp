#include "core/ui/popup_menu.h"

#include <gtk/gtk.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

namespace ui {
namespace {

std::function<int(wxMenu&)>& chooser() {
  static std::function<int(wxMenu&)> choose;
  return choose;
}

void send_context_menu(wxTextCtrl* field, const wxPoint& where) {
  wxContextMenuEvent event(wxEVT_CONTEXT_MENU, field->GetId(), where);
  event.SetEventObject(field);
  field->HandleWindowEvent(event);
}

// The menu key and Shift+F10 (GTK's "popup-menu" key binding).
gboolean on_popup_key(GtkWidget*, gpointer data) {
  send_context_menu(static_cast<wxTextCtrl*>(data), wxDefaultPosition);
  return TRUE;
}

gboolean on_button(GtkWidget*, GdkEventButton* event, gpointer data) {
  if (event->type != GDK_BUTTON_PRESS || event->button != GDK_BUTTON_SECONDARY) return FALSE;
  auto* field = static_cast<wxTextCtrl*>(data);
  field->SetFocus();
  send_context_menu(field,
                    wxPoint(static_cast<int>(event->x_root), static_cast<int>(event->y_root)));
  return TRUE;
}

}  // namespace

void popup_menu(wxWindow* window, wxMenu& menu) {
  if (chooser()) {
    const int id = chooser()(menu);
    if (id != wxID_NONE) menu.SendEvent(id);
    return;
  }
  window->PopupMenu(&menu);
}

void set_menu_chooser(std::function<int(wxMenu&)> choose) { chooser() = std::move(choose); }

void own_context_menu(wxTextCtrl* field) {
  auto* widget = static_cast<GtkWidget*>(field->GetHandle());
  if (!widget) return;
  // Connected before the toolkit's own handlers run (those are the widget class's), and ahead
  // of wx's mouse handling, which would let an unhandled click through to the edit menu.
  g_signal_connect(widget, "popup-menu", G_CALLBACK(on_popup_key), field);
  g_signal_connect(widget, "button-press-event", G_CALLBACK(on_button), field);
}

}  // namespace ui
