// Accessible names that reach the screen reader (through ATK on the inner GTK widget).
#pragma once

#include <wx/string.h>

class wxWindow;

namespace ui {

// Sets the name the screen reader announces for `window` (and wxWindow::SetName, which tests
// read). On data-view controls and multi-line texts the name goes to the focusable inner widget.
void set_accessible_name(wxWindow* window, const wxString& name);

// The name the accessibility layer holds for the focusable widget of `window` (tests).
wxString accessible_name(wxWindow* window);

}  // namespace ui
