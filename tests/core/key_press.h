// Looking keys up in the main window's accelerator table, and pressing them.
#pragma once

#include <wx/accel.h>
#include <wx/event.h>
#include <wx/window.h>

#include <algorithm>
#include <string>

// The command the window's table gives a key, as wxGTK asks it (letters arrive upper-case), or
// -1 when the key is not in the table.
inline int command_for(wxWindow* window, int flags, int key) {
  wxKeyEvent event(wxEVT_KEY_DOWN);
  event.m_keyCode = (key >= 'a' && key <= 'z') ? key - 'a' + 'A' : key;
  event.m_controlDown = (flags & wxACCEL_CTRL) != 0;
  event.m_altDown = (flags & wxACCEL_ALT) != 0;
  event.m_shiftDown = (flags & wxACCEL_SHIFT) != 0;
  return window->GetAcceleratorTable()->GetCommand(event);
}

// Runs what the key is bound to, as the toolkit does when the key is pressed. False when the key
// is not in the table.
inline bool press(wxWindow* window, int flags, int key) {
  const int id = command_for(window, flags, key);
  if (id == -1) return false;
  wxCommandEvent menu(wxEVT_MENU, id);
  menu.SetEventObject(window);
  window->HandleWindowEvent(menu);
  return true;
}

#include <gtk/gtk.h>

// Presses and releases a key in the GTK window `top` through GTK itself, as if the keyboard had
// sent it to the window: the toolkit's whole key path runs (focused control, then the
// accelerator tables), and no other window on the display can take the key away. Every press
// carries a time of its own: the toolkit takes a second press stamped like the one before for
// the same event, and leaves it to GTK alone.
inline void press_real_key(GtkWidget* top, guint keyval, GdkModifierType state) {
  GdkWindow* window = gtk_widget_get_window(top);
  GdkDisplay* display = gdk_window_get_display(window);
  GdkDevice* keyboard = gdk_seat_get_keyboard(gdk_display_get_default_seat(display));
  GdkKeymapKey* entries = nullptr;
  gint count = 0;
  guint16 hardware = 0;
  if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &entries,
                                        &count) &&
      count > 0) {
    hardware = static_cast<guint16>(entries[0].keycode);
  }
  g_free(entries);
  static guint32 clock = 1000;
  for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
    GdkEvent* event = gdk_event_new(type);
    event->key.window = GDK_WINDOW(g_object_ref(window));
    event->key.send_event = TRUE;
    event->key.time = ++clock;
    event->key.state = state;
    event->key.keyval = keyval;
    event->key.hardware_keycode = hardware;
    gdk_event_set_device(event, keyboard);
    gtk_main_do_event(event);
    gdk_event_free(event);
  }
}

// The same in the window of `top`.
inline void press_real_key(wxWindow* top, guint keyval, GdkModifierType state) {
  press_real_key(static_cast<GtkWidget*>(top->GetHandle()), keyval, state);
}

// Whether `control` (or a part of it) is the focus widget of its window, as GTK keeps it: unlike
// wxWindow::FindFocus this does not depend on the window being the display's active one.
inline bool focused_in(wxWindow* top, wxWindow* control) {
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(top->GetHandle()));
  GtkWidget* widget = static_cast<GtkWidget*>(control->GetHandle());
  return focus && (focus == widget || gtk_widget_is_ancestor(focus, widget));
}

// What the control with the focus in the GTK window `top` shows: a button's label (without its
// mnemonic mark), a label's text; empty when nothing there has the focus.
inline std::string focused_text(GtkWidget* top) {
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(top));
  if (focus && GTK_IS_BUTTON(focus)) {
    const char* text = gtk_button_get_label(GTK_BUTTON(focus));
    std::string label = text ? text : "";
    if (gtk_button_get_use_underline(GTK_BUTTON(focus)))
      label.erase(std::remove(label.begin(), label.end(), '_'), label.end());
    return label;
  }
  if (focus && GTK_IS_LABEL(focus)) return gtk_label_get_text(GTK_LABEL(focus));
  return {};
}
