#include "core/screen.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

wxSizer* Screen::labelled_row(const wxString& label) {
  SetBackgroundColour("white");
  auto* column = new wxBoxSizer(wxVERTICAL);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  column->Add(row, 0, 0, 0);
  SetSizer(column);
  row->Add(new wxStaticText(this, wxID_ANY, label), 0, kRowFlags, 5);
  return row;
}
