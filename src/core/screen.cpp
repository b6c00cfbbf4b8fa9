/*
 * Lays out a screen as one horizontal row of controls. row() or labelled_row() comes first, since
 * it makes the sizer that the add methods fill. Each add method then creates its control with
 * holder_ as parent and appends it, so the order of calls is the order on screen.
 */
#include "core/screen.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/ui/accessible.h"
#include "core/ui/report_list.h"

wxSizer* Screen::row() {
  SetBackgroundColour("white");
  auto* column = new wxBoxSizer(wxVERTICAL);
  auto* r = new wxBoxSizer(wxHORIZONTAL);
  // Proportion 0 keeps the row at the height its controls need; spare height stays empty below it.
  column->Add(r, 0, 0, 0);
  // The panel now owns the column and the row in it; a second call would delete both, as SetSizer
  // drops the previous sizer.
  SetSizer(column);
  return r;
}

wxSizer* Screen::labelled_row(const wxString& label) {
  wxSizer* r = row();
  add_label(r, label);
  return r;
}

void Screen::add_label(wxSizer* row, const wxString& label) {
  row->Add(new wxStaticText(holder_, wxID_ANY, label), 0, kRowFlags, 5);
}

ui::ReportList* Screen::add_list(wxSizer* row, const wxString& name,
                                 std::function<void(long)> on_enter, int proportion) {
  auto* list = new ui::ReportList(holder_, wxID_ANY, name, name);
  // An empty on_enter is not bound, because calling an empty std::function throws.
  if (on_enter) {
    list->Bind(wxEVT_LIST_ITEM_ACTIVATED,
               [on_enter = std::move(on_enter)](wxListEvent& e) { on_enter(e.GetIndex()); });
  }
  row->Add(list, proportion, kRowFlags, 5);
  return list;
}

wxButton* Screen::add_button(wxSizer* row, const wxString& label, std::function<void()> on_press,
                             int proportion) {
  auto* button = new wxButton(holder_, wxID_ANY, label);
  if (on_press) {
    button->Bind(wxEVT_BUTTON, [on_press = std::move(on_press)](wxCommandEvent&) { on_press(); });
  }
  row->Add(button, proportion, kRowFlags, 5);
  return button;
}

wxTextCtrl* Screen::add_text(wxSizer* row, const wxString& name, long style, wxSize size,
                             const wxString& value) {
  auto* text = new wxTextCtrl(holder_, wxID_ANY, value, wxDefaultPosition, size, style);
  ui::set_accessible_name(text, name);
  row->Add(text, 1, kRowFlags, 5);
  return text;
}
