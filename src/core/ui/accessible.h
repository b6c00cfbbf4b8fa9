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

// From now on, the text of every message box of the process is no stop of Tab: Tab goes from
// button to button, and Enter never lands on the text, where GTK answers it with the box's
// default button (Yes, in a question). The screen reader reads the text with the box as before.
// Safe to call any number of times.
void keep_message_text_out_of_tab();

// From now on, every dialog of the program that shows no title is named for the screen reader
// by its first prompt or label (its first text label, else the first control the program
// named), so that it is announced as what it is for and not as a bare "dialog". Its title bar
// stays empty. A dialog the program named itself keeps that name. Safe to call any number of
// times.
void name_untitled_dialogs();

// The description the screen reader reads after the name of `window`: for a dialog, as it
// opens; for a control, as it gets the focus.
void set_accessible_description(wxWindow* window, const wxString& text);

// The name and the description the accessibility layer holds for `window`: for a top-level
// window the window's own, else its focusable widget's (tests).
wxString accessible_name(wxWindow* window);
wxString accessible_description(wxWindow* window);

}  // namespace ui
