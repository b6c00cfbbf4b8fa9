// Accessible names that reach the screen reader (through ATK on the inner GTK widget).
#pragma once

#include <wx/string.h>

class wxWindow;

namespace ui {

// Sets the name the screen reader announces for `window` (and wxWindow::SetName, which tests
// read). On data-view controls, multi-line texts and sliders the name goes to the focusable inner
// widget.
void set_accessible_name(wxWindow* window, const wxString& name);

// From now on, every message box of the process is named by its title for the screen reader.
// GTK names message boxes by their type ("Information"), which would hide titles such as
// "Yay!"; a box without a title keeps GTK's name. Safe to call any number of times.
void name_message_boxes_by_title();

// The name the accessibility layer holds for the focusable widget of `window` (tests).
wxString accessible_name(wxWindow* window);

}  // namespace ui
