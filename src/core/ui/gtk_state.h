// What GTK itself knows of the keyboard: which control has the focus, and the modifiers of the
// key being handled.
#pragma once

class wxWindow;

namespace ui {

// Whether `control` (or a part of it) holds the keyboard focus of its window, as GTK keeps it
// (this holds also while another application is the active one).
bool has_focus(wxWindow* control);

// Whether Alt is held in the key event GTK is handling now (false outside one). List key
// events carry only the key code; this gives their modifiers.
bool alt_held();

// Whether Ctrl is held in the key event GTK is handling now (false outside one).
bool ctrl_held();

}  // namespace ui
