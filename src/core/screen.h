// A screen: a panel of the main window with the help F1 speaks and, optionally, its own keys.
#pragma once

#include <wx/accel.h>
#include <wx/defs.h>
#include <wx/gdicmn.h>
#include <wx/panel.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "core/ui/keys.h"

class wxButton;
class wxSizer;
class wxTextCtrl;
namespace ui {
class ReportList;
}

// Every screen builder makes its panel a Screen (or a class derived from it) and sets `help`.
// A screen without `accel_tbl` gets the main window's default keys, Ctrl+H and F1, when shown.
//
// A screen builds itself with the kit below, so that every screen lays out, names and binds its
// controls alike:
//   wxSizer* r = labelled_row("Widgets.");
//   list = add_list(r, "Widgets.", [&win](long i) { win.activate_widget(i); });
//   close = add_button(r, "Close.", [&win] { win.closewidgets(); });
//   ui::KeyTable k = keys(win, "widgets");
//   k.add(wxACCEL_NORMAL, WXK_ESCAPE, "close", [&win](wxCommandEvent&) { win.closewidgets(); });
//   accel_tbl = k.install(&win);
class Screen : public wxPanel {
 public:
  explicit Screen(wxWindow* parent, long style = wxWANTS_CHARS)
      : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, style) {}

  std::optional<wxString> help;
  std::optional<wxAcceleratorTable> accel_tbl;

  // How a control stands in a screen's row.
  static inline const int kRowFlags = wxEXPAND | wxALIGN_LEFT | wxALL;
  // The help of a screen with no keys of its own.
  static constexpr const char* kPlainKeysHelp =
      "There are no special keystrokes for this screen, only the standard arrow keys and tab key.";
  // The size of a screen's text fields and text views, which the display fitting shrinks.
  static inline const wxSize kTextSize{700, 700};

  // A screen's key table, already holding Ctrl+H (hide the window) and F1 (speak the help) of
  // `window`. The screen adds its own keys and installs it on the window into accel_tbl.
  template <class Window>
  static ui::KeyTable keys(Window& window, std::string screen_id) {
    ui::KeyTable table(std::move(screen_id));
    table.add(wxACCEL_CTRL, 104, "hide", [&window](wxCommandEvent&) { window.makemin(); });
    table.add(wxACCEL_NORMAL, WXK_F1, "help", [&window](wxCommandEvent&) { window.speakhelp(); });
    return table;
  }

 protected:
  // The look the screens share: a white panel with one row of controls along its top. Returns
  // the row; the controls go into it in tab order.
  wxSizer* row();
  // row(), its first control the static text `label`.
  wxSizer* labelled_row(const wxString& label);
  // A static text in `row`, naming the control after it.
  void add_label(wxSizer* row, const wxString& label);
  // A list named (and headed) `name`; Enter or a double click on row i runs on_enter(i). A
  // control of proportion 0 keeps its own width when the row grows.
  ui::ReportList* add_list(wxSizer* row, const wxString& name,
                           std::function<void(long)> on_enter = {}, int proportion = 1);
  // A button; pressing it runs on_press.
  wxButton* add_button(wxSizer* row, const wxString& label, std::function<void()> on_press = {},
                       int proportion = 1);
  // A text field with the accessible name `name`, holding `value`.
  wxTextCtrl* add_text(wxSizer* row, const wxString& name, long style = 0, wxSize size = kTextSize,
                       const wxString& value = {});

  // The window the kit's controls go into: the screen itself, or a scrolled body within it.
  wxWindow* holder_{this};
};
