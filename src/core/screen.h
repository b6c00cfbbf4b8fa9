// A screen: a panel of the main window with the help F1 speaks and, optionally, its own keys.
#pragma once

#include <wx/accel.h>
#include <wx/defs.h>
#include <wx/panel.h>

#include <optional>

// Every screen builder makes its panel a Screen (or a class derived from it) and sets `help`.
// A screen without `accel_tbl` gets the main window's default keys, Ctrl+H and F1, when shown.
class Screen : public wxPanel {
 public:
  explicit Screen(wxWindow* parent, long style = wxWANTS_CHARS)
      : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, style) {}

  std::optional<wxString> help;
  std::optional<wxAcceleratorTable> accel_tbl;

  // How a control stands in a screen's row.
  static inline const int kRowFlags = wxEXPAND | wxALIGN_LEFT | wxALL;

 protected:
  // The look the list screens share: a white panel with one row of controls along its top, the
  // first of them the static text `label`. Returns the row, for the screen's own controls.
  wxSizer* labelled_row(const wxString& label);
};
