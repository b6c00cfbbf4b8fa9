// The native lists and trees under the program's own keys: the program's keys come before the
// toolkit's, the toolkit's cursor stays on the selected row, and column headers stay out of the
// keyboard's way.
#pragma once

#include <vector>

class wxDataViewCtrl;
class wxKeyEvent;
class wxWindow;

namespace ui {

// Whether `event` is a key of an accelerator table on `window` or one of its parents up to its
// top-level window: a key the program binds, which the toolkit must not act on as well.
bool is_program_key(wxWindow* window, const wxKeyEvent& event);

// Makes the native view of `view` (its columns made first) keep its cursor on the selection and
// its headers out of the focus chain:
// - In single selection, a cursor move that the toolkit makes without selecting (Ctrl+arrows,
//   Ctrl+N and Ctrl+P) selects the row it lands on, so the row the screen reader calls current
//   is the row Enter opens.
// - Column headers take no keyboard focus: Shift+Tab from the list reaches the control before.
// - A row whose text changes reads its new text over the accessibility bus at once (for the
//   model the view holds when settled).
// - In single selection, the cursor goes to the selected row as the view takes the focus, the
//   selection staying as it is: a view without the focus moves its selection only (put_cursor).
void settle_native_view(wxDataViewCtrl* view);

// Moves GTK's cursor to the row at `path` (its index at each level, the top level first),
// selecting it in single selection, and tells the screen reader. The cursor is the row the
// screen reader calls current and the one the toolkit's arrow keys start from; the toolkit's
// own SetCurrentItem leaves it where it was while the view has the focus.
// In single selection a view that does not hold the keyboard focus only selects the row, and
// its cursor follows when the focus comes: a cursor moved there makes the row claim the focus
// on the accessibility bus, and the screen reader would leave the control the user is in.
void put_cursor(wxDataViewCtrl* view, const std::vector<int>& path);

}  // namespace ui
