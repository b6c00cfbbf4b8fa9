// Screens and dialogs that fit the display: a row of controls too wide for it goes on in a
// further row, in the same order, and lists, trees and text fields give up size until the
// whole shows, so that no control lies past the edge of the screen.
#pragma once

#include <wx/gdicmn.h>

class wxTopLevelWindow;
class wxWindow;

namespace ui {

// The room on the display of `window` that a top-level window's contents may take, its frame
// and title bar left aside.
wxSize display_room(const wxWindow* window);

// Lays the sizers of `window` out again so that their controls fit in `room`; false when even
// the smallest sizes do not fit.
bool fit_to(wxWindow* window, const wxSize& room);

// Keeps a top-level window, with the window manager's frame round it, no bigger than the work
// area of the display it opens on and whole inside it: now, and again each time the window is
// first shown or gets a new size (a window manager grants a size late and places a window as
// it shows it). A dialog opens on its parent's display.
void keep_on_display(wxTopLevelWindow* window);

// Fits every modal dialog of the program to its display as it is shown.
void fit_dialogs_to_display();

}  // namespace ui
