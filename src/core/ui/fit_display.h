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

// Keeps a top-level window no bigger than its display's work area and whole inside it.
void keep_on_display(wxTopLevelWindow* window);

// Fits every modal dialog of the program to its display as it is shown.
void fit_dialogs_to_display();

}  // namespace ui
