/*
 * Answers focus and modifier questions from GTK's own state, asked afresh at each call, and keeps
 * nothing in between.
 */
#include "core/ui/gtk_state.h"

#include <gtk/gtk.h>
#include <wx/window.h>

namespace ui {

bool has_focus(wxWindow* control) {
  if (!control) return false;
  wxWindow* top = wxGetTopLevelParent(control);
  if (!top || !top->GetHandle()) return false;
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(top->GetHandle()));
  GtkWidget* widget = static_cast<GtkWidget*>(control->GetHandle());
  // A composite control's focus sits on a widget inside it, so a descendant counts as well.
  return focus && widget && (focus == widget || gtk_widget_is_ancestor(focus, widget));
}

bool alt_held() {
  GdkModifierType state{};
  return gtk_get_current_event_state(&state) && (state & GDK_MOD1_MASK) != 0;
}

bool ctrl_held() {
  GdkModifierType state{};
  return gtk_get_current_event_state(&state) && (state & GDK_CONTROL_MASK) != 0;
}

}  // namespace ui
