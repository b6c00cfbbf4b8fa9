// Pop-up menus the program shows itself, and the text fields whose menu is the program's own.
#pragma once

#include <functional>

class wxMenu;
class wxTextCtrl;
class wxWindow;

namespace ui {

// Shows `menu` on `window` at the toolkit's place (the mouse pointer) and returns once it has
// closed; the chosen row's wxEVT_MENU, bound on the menu, has run by then.
void popup_menu(wxWindow* window, wxMenu& menu);

// Tests: menus are not shown; `choose` gets each one instead and returns the id of the row to
// choose, or wxID_NONE to close it unchosen. An empty function shows menus again.
void set_menu_chooser(std::function<int(wxMenu&)> choose);

// The field's context menu is the program's: the right button, the menu key and Shift+F10 send
// wxEVT_CONTEXT_MENU to `field`, and the toolkit's own edit menu never appears on it, whether
// or not a handler takes the event.
void own_context_menu(wxTextCtrl* field);

}  // namespace ui
